#include "picture/live_picture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A picture of stripes behind every kind of cell: single-byte characters, two-byte ones,
// reverse video, blinking, the input method's clause, a lone lead byte, a code without a
// character; the caret where the clause is typed.
Screen BusyScreen() {
  Screen s;
  for (int g = 0; g < 16; ++g) s.palette[static_cast<size_t>(g)] = static_cast<uint16_t>(0x123 * g);
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) s.Pixel(x, y) = static_cast<uint8_t>((x / 5 + y) % 16);
  }
  for (int column = 1; column <= Screen::kColumns; ++column) {
    s.At(8, column) = Cell{static_cast<uint8_t>(0x20 + column), static_cast<uint8_t>(column % 8)};
    s.At(13, column) = Cell{static_cast<uint8_t>(0xA0 + column % 0x40), 7};
  }
  for (int column = 1; column < Screen::kColumns; column += 2) {
    const auto colour = static_cast<uint8_t>(column % 32);  // with reverse video and blinking
    s.At(9, column) = Cell{0x82, colour};
    s.At(9, column + 1) = Cell{static_cast<uint8_t>(0x9F + column), colour};
    s.At(10, column) = Cell{0x88, static_cast<uint8_t>(colour ^ 8)};
    s.At(10, column + 1) =
        Cell{static_cast<uint8_t>(0x9F + column), static_cast<uint8_t>(colour ^ 8)};
  }
  for (int column = 1; column <= 6; ++column) {
    s.At(11, column) =
        Cell{static_cast<uint8_t>('a' + column), static_cast<uint8_t>(column < 4 ? 7 : 15)};
    s.At(11, column).composing = true;
  }
  s.At(12, 80) = Cell{0x82, 7};  // a lone lead byte in the last column
  s.At(12, 1) = Cell{0x85, 7};   // 0x8540 has no character
  s.At(12, 2) = Cell{0x40, 7};
  s.caret_visible = true;
  s.caret_row = 11;
  s.caret_column = 3;
  s.caret_in_composition = true;
  return s;
}

void ExpectSameRows(const RgbImage& rgb, const RgbaImage& rgba, int first_row, int last_row) {
  for (int y = 16 * (first_row - 1); y < 16 * last_row; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      ASSERT_EQ(rgba.At(x, y), rgb.At(x, y)) << x << "," << y;
      ASSERT_EQ(
          rgba.bytes[4 * (static_cast<size_t>(y) * Screen::kWidth + static_cast<size_t>(x)) + 3],
          255)
          << x << "," << y;
    }
  }
}

// The page's canvas takes the picture as RGBA: the same pixels as the window's and the
// screenshot's RGB, opaque, in both phases of the blinking and with either caret.
TEST(LivePicture, TheRgbaPictureHasThePixelsOfTheRgbOneAndIsOpaque) {
  Screen s = BusyScreen();
  for (const bool in_composition : {true, false}) {
    s.caret_in_composition = in_composition;
    for (const BlinkPhase phase : {BlinkPhase::Shown, BlinkPhase::Hidden}) {
      RgbaImage rgba;
      DrawLiveRows(s, SystemFont(), phase, 1, Screen::kRows, rgba);
      ExpectSameRows(LivePicture(s, SystemFont(), phase), rgba, 1, Screen::kRows);
    }
  }
}

// A drawing of some rows puts those rows over what the picture held and leaves the others.
TEST(LivePicture, RowsDrawnAloneChangeOnlyTheirLines) {
  const Screen before;  // black, no text
  const Screen after = BusyScreen();
  RgbaImage rgba;
  DrawLiveRows(before, SystemFont(), BlinkPhase::Shown, 1, Screen::kRows, rgba);
  DrawLiveRows(after, SystemFont(), BlinkPhase::Shown, 9, 11, rgba);
  const RgbImage old_picture = LivePicture(before, SystemFont(), BlinkPhase::Shown);
  const RgbImage new_picture = LivePicture(after, SystemFont(), BlinkPhase::Shown);
  ExpectSameRows(old_picture, rgba, 1, 8);
  ExpectSameRows(new_picture, rgba, 9, 11);
  ExpectSameRows(old_picture, rgba, 12, Screen::kRows);
}

}  // namespace
