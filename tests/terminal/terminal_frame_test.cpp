#include "terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "console/text_plane.h"

namespace {

class TerminalFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Glyph widths come from wcwidth, which needs a UTF-8 locale.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    screen_.graphics_mode = true;
    for (int g = 0; g < 16; ++g)
      screen_.palette[static_cast<size_t>(g)] = static_cast<uint16_t>(273 * g);
  }

  // Puts CP932 bytes into row r from column c on, all in one colour code.
  void Put(int r, int c, const std::string& bytes, int colour = 7) {
    for (const char b : bytes)
      screen_.At(r, c++) = Cell{static_cast<unsigned char>(b), static_cast<unsigned char>(colour)};
  }

  // Sets `count` pixels of a pixel row to index i, from x on.
  void Paint(int x, int y, int count, int i) {
    for (int k = 0; k < count; ++k) screen_.Pixel(x + k, y) = static_cast<uint8_t>(i);
  }

  Frame Build() {
    graphics_.Update(screen_);
    return BuildFrame(screen_, &graphics_);
  }

  Screen screen_;
  GraphicsBehind graphics_;
};

struct GlyphCase {
  const char* bytes;  // CP932
  char32_t glyph;
  int cells;
  bool pad;  // one terminal column over two cells
};

TEST_F(TerminalFrameTest, CharactersTakeTheirCellsAndNarrowSignsKeepTheirSecondCell) {
  const GlyphCase cases[] = {
      {"A", U'A', 1, false},
      {"\xB1", U'\uFF71', 1, false},      // half-width katakana a
      {"\x82\xA0", U'\u3042', 2, false},  // あ
      {"\x81\x84", U'\uFF1E', 2, false},  // ＞, the prompt
      {"\x81\x99", U'\u2606', 2, true},   // ☆, one column wide in the terminal
      {"\x81\x64", U'\u2025', 2, true},   // ‥
      {"\x80", U'\uFFFD', 1, false},      // a byte without a character
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    screen_.cells = {};
    Put(5, 10, c.bytes);
    const Frame frame = Build();
    const FrameCell& cell = frame[4][9];
    EXPECT_EQ(cell.glyph, c.glyph);
    EXPECT_EQ(cell.cells, c.cells);
    EXPECT_EQ(cell.pad, c.pad);
    if (c.cells == 2) {
      EXPECT_EQ(frame[4][10].cells, 0);
    }
    EXPECT_EQ(frame[4][9 + c.cells].glyph, 0u) << "the cell after the character is blank";
  }
}

TEST_F(TerminalFrameTest, BlankAndNulCellsShowTheGraphics) {
  Put(1, 1, std::string("\0 ", 2));
  const Frame frame = Build();
  EXPECT_EQ(frame[0][0].glyph, 0u);
  EXPECT_EQ(frame[0][1].glyph, 0u);
  EXPECT_EQ(frame[0][0].cells, 1);
}

TEST_F(TerminalFrameTest, ALeadByteWhoseSecondHalfWasOverwrittenStandsAlone) {
  // Text in colour 7 with あ in columns 61–62, then the blinking mark 【 printed from column 62.
  Put(7, 61, "\x82\xA0");
  Put(7, 62, "\x81\x79\x8F\x80", 23);  // 【準
  const Frame frame = Build();
  EXPECT_EQ(frame[6][60].glyph, U'\uFFFD');
  EXPECT_EQ(frame[6][60].cells, 1);
  EXPECT_EQ(frame[6][61].glyph, U'\u3010');
  EXPECT_EQ(frame[6][61].cells, 2);
  EXPECT_EQ(frame[6][63].glyph, U'\u6E96');
  EXPECT_EQ(frame[6][63].colour, 23);
}

TEST_F(TerminalFrameTest, ALeadByteInTheLastColumnStandsAlone) {
  Put(3, 80, "\x82");
  Put(4, 1, "\xA0");
  const Frame frame = Build();
  EXPECT_EQ(frame[2][79].glyph, U'\uFFFD');
  EXPECT_EQ(frame[2][79].cells, 1);
}

TEST_F(TerminalFrameTest, ALeadByteThatEndsAPrintedTextShowsAsABlankCell) {
  // Behind column 2 of row 1 the upper half is white and the lower half black.
  for (int y = 0; y < 8; ++y) Paint(8, y, 8, 15);
  struct Case {
    std::vector<std::string> texts;               // printed one after another from column 1
    std::vector<std::pair<char32_t, int>> shown;  // glyph (0: blank) and cells, from column 1 on
  };
  const Case cases[] = {
      {{"X\x81", "\x81\x41"}, {{U'X', 1}, {0, 1}, {U'\u3001', 2}}},  // X, blank, 、
      {{"X\x81"}, {{U'X', 1}, {0, 1}}},                              // X, blank
      {{"X\x81\x81\x41"}, {{U'X', 1}, {U'\uFF1D', 2}, {U'A', 1}}},   // one text: X＝A
  };
  screen_.cells = {};
  Put(1, 2, " ");
  const FrameCell blank = Build()[0][1];
  for (const Case& c : cases) {
    Console console;
    for (const std::string& text : c.texts) PrintText(console, SjisString(text));
    screen_.cells = console.model.cells;
    const Frame frame = Build();
    size_t column = 0;
    for (const auto& [glyph, cells] : c.shown) {
      EXPECT_EQ(frame[0][column].glyph, glyph) << column;
      EXPECT_EQ(frame[0][column].cells, cells) << column;
      // A blank cell shows the graphics behind it, half by half, as a printed blank does.
      if (glyph == 0) {
        EXPECT_EQ(frame[0][column], blank) << column;
      }
      column += static_cast<size_t>(cells);
    }
  }
  // The plain text of the frame keeps the blank inside the row.
  Console console;
  PrintText(console, SjisString("X\x81"));
  PrintText(console, SjisString("Y"));
  screen_.cells = console.model.cells;
  EXPECT_EQ(FrameText(Build()), "X Y\n");
}

TEST_F(TerminalFrameTest, ABlankCellShowsTheMeansOfItsUpperAndLowerHalves) {
  // Cell (1, 1): its upper 8 × 8 pixels white; in the lower half 16 of 64 pixels white.
  for (int y = 0; y < 8; ++y) Paint(0, y, 8, 15);
  for (int y = 8; y < 12; ++y) Paint(0, y, 4, 15);
  // Cell (1, 2): palette entry 1 holds red 15 only (green << 8 | red << 4 | blue).
  screen_.palette[1] = 0x0F0;
  for (int y = 0; y < 16; ++y) Paint(8, y, 8, 1);
  const Frame frame = Build();
  EXPECT_EQ(frame[0][0].upper, (Rgb{255, 255, 255}));
  EXPECT_EQ(frame[0][0].lower, (Rgb{64, 64, 64}));  // 15 × 16 / 64 = 3.75 intensity, × 17 = 63.75
  EXPECT_EQ(frame[0][1].upper, (Rgb{255, 0, 0}));
  EXPECT_EQ(frame[0][1].lower, (Rgb{255, 0, 0}));
  EXPECT_EQ(frame[0][2].upper, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, AGlyphStandsOnTheMeanOfAllTheCellsItCovers) {
  // あ over cells (2, 1) and (2, 2): only the upper half of cell (2, 1) is white, 64 of 256.
  for (int y = 16; y < 24; ++y) Paint(0, y, 8, 15);
  Put(2, 1, "\x82\xA0");
  Put(2, 3, "A");
  const Frame frame = Build();
  EXPECT_EQ(frame[1][0].upper, (Rgb{64, 64, 64}));
  EXPECT_EQ(frame[1][0].lower, (Rgb{64, 64, 64}));
  EXPECT_EQ(frame[1][2].upper, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, TheSumsFollowAChangedPictureAndPalette) {
  EXPECT_EQ(Build()[0][0].upper, (Rgb{0, 0, 0}));
  for (int y = 0; y < 8; ++y) Paint(0, y, 8, 15);
  EXPECT_EQ(Build()[0][0].upper, (Rgb{255, 255, 255}));
  screen_.palette[15] = 0x808;  // green 8, blue 8
  EXPECT_EQ(Build()[0][0].upper, (Rgb{0, 136, 136}));
}

TEST_F(TerminalFrameTest, WithoutGraphicsEverythingStandsOnBlack) {
  for (int y = 0; y < 16; ++y) Paint(0, y, 8, 15);
  EXPECT_EQ(BuildFrame(screen_, nullptr)[0][0].upper, (Rgb{0, 0, 0}));
  screen_.graphics_mode = false;
  EXPECT_EQ(Build()[0][0].lower, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, TheTextLeftAfterTheRunKeepsItsRowsAndColumns) {
  Put(2, 1, "\x82\x6F\x82\x6E Wobblequill");  // ＰＯ Wobblequill
  Put(4, 3, std::string("\x81\x99x\0y", 5));  // ☆x, a NUL, y
  screen_.At(4, 10) = Cell{' ', 7};
  EXPECT_EQ(FrameText(Build()), "ＰＯ Wobblequill\n\n  ☆ x y\n");
  EXPECT_EQ(FrameText(BuildFrame(Screen{}, nullptr)), "");
}

}  // namespace
