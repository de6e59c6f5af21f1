// console/screen.h — the model of the whole screen: text plane, graphics plane, palette,
// cursor, window and the flow of printed text. Devices draw it; nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/pixel_plane.h"

// One cell of the text plane: a byte and its colour code (base + 8 reverse + 16 blinking).
struct Cell {
  unsigned char byte = ' ';
  unsigned char colour = 7;
  bool lone_lead = false;  // a lead byte that ended its text: it pairs with no cell after it
  bool composing = false;  // the input method's text being composed: drawn with a line under it
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 400;

  std::array<std::array<Cell, kColumns>, kRows> cells{};  // cells[row − 1][column − 1]
  PixelPlane<kWidth * kHeight> pixels;  // palette index of (x, y) at y * kWidth + x
  std::array<uint16_t, 16> palette{};   // 12-bit colours: green << 8 | red << 4 | blue
  bool graphics_mode = false;           // SetGraphicsMode has run

  int window_top = 1;  // text window rows, inclusive
  int window_bottom = 25;
  int row = 1;  // where the next character goes
  int column = 1;
  bool past_end = false;  // a character was placed in column 80; the next one first moves on
  int colour = 7;         // current colour code, given to every cell printed

  // The flow: text printed while the cursor stood where the previous flow output left it,
  // kept for the plain device as CP932 with NUL as a blank and every line end as "\n". A lead
  // byte that ended its text is followed by a NUL, so that it pairs with no byte after it.
  // Output counts as flow while CursorRow/CursorColumn equal flow_row/flow_column.
  std::string flow;
  int flow_row = 1;
  int flow_column = 1;

  // The line editor's caret, for devices that show one while a line is typed.
  bool caret_visible = false;
  int caret_row = 1;
  int caret_column = 1;
  bool caret_in_composition = false;  // the caret stands inside the text being composed

  Cell& At(int r, int c) { return cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]; }
  const Cell& At(int r, int c) const {
    return cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
  }
  uint8_t& Pixel(int x, int y) {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }
  uint8_t Pixel(int x, int y) const {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }
};
