// terminal/terminal_frame.h — what the terminal shows of the screen model, cell by cell:
// the characters of the text plane and the mean colours of the graphics behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "picture/renderer.h"
#include "terminal/ambiguous_width.h"

// One cell as the terminal draws it. A character of two cells sits in its first cell; the
// second cell is its continuation.
struct FrameCell {
  char32_t glyph = 0;  // 0: blank, the graphics show as a half-block (HalfBlockOf)
  int cells = 1;       // 1 or 2; 0 for the continuation cell of a two-cell character
  char32_t tail = 0;   // the glyph is one terminal column wide over two cells: this follows
  int colour = 7;      // the cell's colour code (base + 8 reverse + 16 blinking)
  // Blank: the mean colours of the half the block covers and of the other half; glyph: both
  // the mean colour of all it covers.
  Rgb fore;
  Rgb back;
  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

// The half-block of blank cells: the upper half, or where ambiguous characters are drawn wide
// (as that one is) the right half, whose width no terminal doubts.
char32_t HalfBlockOf(AmbiguousWidth width);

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

// The graphics behind the text plane, summed over the four quarters of every cell. Summing
// reads every pixel, so the device keeps the sums while the picture stays.
class GraphicsBehind {
 public:
  // Sums the screen's graphics anew unless its pixels and palette are the ones summed last.
  void Update(const Screen& screen);
  // The 4 × 8 pixels of quarter q of the cell (row, column), both 0-based: 0 upper left,
  // 1 upper right, 2 lower left, 3 lower right.
  const ColourSum& Quarter(int row, int column, int q) const {
    return quarters_[static_cast<size_t>((row * Screen::kColumns + column) * 4 + q)];
  }

 private:
  std::array<ColourSum, Screen::kRows * Screen::kColumns * 4> quarters_{};
  PixelPlane<Screen::kWidth * Screen::kHeight> pixels_;
  std::array<uint16_t, 16> palette_{};
  bool summed_ = false;
};

// The frame of the screen over `graphics`; without graphics (nullptr) every colour behind
// the text is black. Glyph widths come from wcwidth, so the process needs a UTF-8 locale.
// Where the terminal draws ambiguous characters wide, the frame holds none: each has a
// stand-in of the cells it takes, so that the terminal and ncurses agree on every column.
Frame BuildFrame(const Screen& screen, const GraphicsBehind* graphics,
                 AmbiguousWidth width = AmbiguousWidth::Narrow);

// The rows of the frame that hold text, from the first to the last, as UTF-8 lines without
// trailing blanks: what stays readable after the terminal is given back.
std::string FrameText(const Frame& frame);
