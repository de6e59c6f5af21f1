// platform/terminal_frame.h — what the terminal shows of the screen model, cell by cell:
// the characters of the text plane and the mean colours of the graphics behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "platform/renderer.h"

// One cell as the terminal draws it. A character of two cells sits in its first cell; the
// second cell is its continuation.
struct FrameCell {
  char32_t glyph = 0;     // 0: blank, the graphics show as a half-block
  int cells = 1;          // 1 or 2; 0 for the continuation cell of a two-cell character
  bool pad = false;       // the glyph is one terminal column wide over two cells: a blank follows
  int colour = 7;         // the cell's colour code (base + 8 reverse + 16 blinking)
  Rgb upper;              // blank: mean colour of the upper 8 × 8 pixels; glyph: of all it covers
  Rgb lower;              // blank: mean colour of the lower 8 × 8 pixels; glyph: same as upper
  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

using Frame = std::array<std::array<FrameCell, Screen::kColumns>, Screen::kRows>;

// The frame of the screen; without graphics (`with_graphics` false, or before the graphics
// mode) every colour behind the text is black. Glyph widths come from wcwidth, so the
// process needs a UTF-8 locale.
Frame BuildFrame(const Screen& screen, bool with_graphics);

// The rows of the frame that hold text, from the first to the last, as UTF-8 lines without
// trailing blanks: what stays readable after the terminal is given back.
std::string FrameText(const Frame& frame);
