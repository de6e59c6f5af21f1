// terminal/terminal_frame.h — what the terminal shows of the screen model, cell by cell:
// the characters of the text plane and the mean colours of the graphics behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "picture/renderer.h"

// One cell as the terminal draws it. A character of two cells sits in its first cell; the
// second cell is its continuation.
struct FrameCell {
  char32_t glyph = 0;  // 0: blank, the graphics show as a half-block
  int cells = 1;       // 1 or 2; 0 for the continuation cell of a two-cell character
  bool pad = false;    // the glyph is one terminal column wide over two cells: a blank follows
  int colour = 7;      // the cell's colour code (base + 8 reverse + 16 blinking)
  Rgb upper;           // blank: mean colour of the upper 8 × 8 pixels; glyph: of all it covers
  Rgb lower;           // blank: mean colour of the lower 8 × 8 pixels; glyph: same as upper
  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

using Frame = std::array<std::array<FrameCell, Screen::kColumns>, Screen::kRows>;

// Sums of the three 4-bit intensities over some pixels, and how many pixels they cover.
struct ColourSum {
  int r = 0;
  int g = 0;
  int b = 0;
  int pixels = 0;
  ColourSum& operator+=(const ColourSum& o) {
    r += o.r, g += o.g, b += o.b, pixels += o.pixels;
    return *this;
  }
};

// The graphics behind the text plane, summed over the upper and lower half of every cell.
// Summing reads every pixel, so the device keeps the sums while the picture stays.
class GraphicsBehind {
 public:
  // Sums the screen's graphics anew unless its pixels and palette are the ones summed last.
  void Update(const Screen& screen);
  // Half 0 is the upper 8 × 8 pixels of the cell (row, column), both 0-based; half 1 the lower.
  const ColourSum& Half(int row, int column, int half) const {
    return halves_[static_cast<size_t>((row * Screen::kColumns + column) * 2 + half)];
  }

 private:
  std::array<ColourSum, Screen::kRows * Screen::kColumns * 2> halves_{};
  std::array<uint8_t, Screen::kWidth * Screen::kHeight> pixels_{};
  std::array<uint16_t, 16> palette_{};
  bool summed_ = false;
};

// The frame of the screen over `graphics`; without graphics (nullptr) every colour behind
// the text is black. Glyph widths come from wcwidth, so the process needs a UTF-8 locale.
Frame BuildFrame(const Screen& screen, const GraphicsBehind* graphics);

// The rows of the frame that hold text, from the first to the last, as UTF-8 lines without
// trailing blanks: what stays readable after the terminal is given back.
std::string FrameText(const Frame& frame);
