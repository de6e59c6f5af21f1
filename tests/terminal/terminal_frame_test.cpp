#include "terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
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
  int cells;
  char32_t glyph;  // where ambiguous characters are narrow, then where they are wide
  char32_t tail;   // what follows a glyph one terminal column wide over two cells
  char32_t wide_glyph;
  char32_t wide_tail;
};

TEST_F(TerminalFrameTest, CharactersTakeTheirCellsAndNarrowSignsKeepTheirSecondCell) {
  const GlyphCase cases[] = {
      {"A", 1, U'A', 0, U'A', 0},
      {"\xB1", 1, U'\uFF71', 0, U'\uFF71', 0},            // half-width katakana a
      {"\x82\xA0", 2, U'\u3042', 0, U'\u3042', 0},        // あ
      {"\x81\x84", 2, U'\uFF1E', 0, U'\uFF1E', 0},        // ＞, the prompt
      {"\x81\x99", 2, U'\u2606', U' ', U'\u2729', U' '},  // ☆, wide: ✩
      {"\x81\x64", 2, U'\u2025', U' ', U'.', U'.'},       // ‥ of the status marks, wide: ..
      {"\x81\xA8", 2, U'\u2192', U' ', U'\uFFEB', U' '},  // →, wide: the half-width arrow
      {"\x84\x9F", 2, U'\u2500', U' ', U'\u3013', 0},     // ─, wide: the geta mark 〓
      {"\x83\xBF", 2, U'\u03B1', U' ', U'\u3013', 0},     // α
      {"\x80", 1, U'\uFFFD', 0, U'?', 0},                 // a byte without a character
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    screen_.cells = {};
    Put(5, 10, c.bytes);
    graphics_.Update(screen_);
    for (const AmbiguousWidth width : {AmbiguousWidth::Narrow, AmbiguousWidth::Wide}) {
      const bool wide = width == AmbiguousWidth::Wide;
      SCOPED_TRACE(wide ? "wide" : "narrow");
      const Frame frame = BuildFrame(screen_, &graphics_, width);
      const FrameCell& cell = frame[4][9];
      EXPECT_EQ(cell.glyph, wide ? c.wide_glyph : c.glyph);
      EXPECT_EQ(cell.tail, wide ? c.wide_tail : c.tail);
      EXPECT_EQ(cell.cells, c.cells);
      if (c.cells == 2) {
        EXPECT_EQ(frame[4][10].cells, 0);
      }
      EXPECT_EQ(frame[4][9 + c.cells].glyph, 0u) << "the cell after the character is blank";
    }
  }
}

// Unicode's East Asian Width of a few characters, as EastAsianWidth.txt lists them.
TEST(AmbiguousWidthTest, TheTableHoldsUnicodesAmbiguousCharacters) {
  const std::pair<char32_t, bool> cases[] = {
      {U'a', false},         {U'\u00A1', true},      {U'\u00D7', true},  {U'\u2025', true},
      {U'\u2500', true},     {U'\u2580', true},      {U'\u258F', true},  {U'\u2590', false},
      {U'\u2596', false},    {U'\u3013', false},     {U'\u3042', false}, {U'\uE000', true},
      {U'\uFF71', false},    {U'\uFFE8', false},     {U'\uFFFD', true},  {U'\U0001F100', true},
      {U'\U0010FFFD', true}, {U'\U0010FFFF', false},
  };
  for (const auto& [code, ambiguous] : cases) {
    EXPECT_EQ(IsAmbiguousWidth(code), ambiguous) << std::hex << static_cast<uint32_t>(code);
  }
}

// Every character CP932 has, drawn where ambiguous characters are wide: nothing ambiguous is
// left, and what stands in each cell fills exactly its cells, as ncurses counts them (wcwidth)
// and as the terminal draws them.
TEST_F(TerminalFrameTest, WhereAmbiguousCharactersAreWideNoneIsDrawnAndEveryCellKeepsItsWidth) {
  std::vector<std::string> characters;
  for (int byte = 0x21; byte <= 0xFF; ++byte)
    characters.push_back(std::string(1, static_cast<char>(byte)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      characters.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  const auto columns = [](char32_t c) { return c == 0 ? 0 : ::wcwidth(static_cast<wchar_t>(c)); };
  size_t next = 0;
  int ambiguous_seen = 0;
  while (next < characters.size()) {
    // A row of characters with a blank between them, as many as fit.
    screen_.cells = {};
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; next < characters.size() && c + 2 <= Screen::kColumns; c += 3)
        Put(r, c, characters[next++]);
    }
    graphics_.Update(screen_);
    const Frame narrow = BuildFrame(screen_, &graphics_, AmbiguousWidth::Narrow);
    const Frame wide = BuildFrame(screen_, &graphics_, AmbiguousWidth::Wide);
    for (int r = 0; r < Screen::kRows; ++r) {
      for (int c = 0; c < Screen::kColumns; ++c) {
        const FrameCell& cell = wide[r][c];
        if (cell.cells == 0 || cell.glyph == 0) continue;
        SCOPED_TRACE(testing::Message() << "row " << r << " column " << c << " U+" << std::hex
                                        << static_cast<uint32_t>(narrow[r][c].glyph));
        if (IsAmbiguousWidth(narrow[r][c].glyph)) ++ambiguous_seen;
        EXPECT_FALSE(IsAmbiguousWidth(cell.glyph));
        EXPECT_FALSE(IsAmbiguousWidth(cell.tail));
        EXPECT_EQ(columns(cell.glyph) + columns(cell.tail), cell.cells);
        EXPECT_EQ(narrow[r][c].cells, cell.cells);
      }
    }
  }
  EXPECT_GT(ambiguous_seen, 0) << "CP932 holds ambiguous characters";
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
  EXPECT_EQ(frame[0][0].fore, (Rgb{255, 255, 255}));
  EXPECT_EQ(frame[0][0].back, (Rgb{64, 64, 64}));  // 15 × 16 / 64 = 3.75 intensity, × 17 = 63.75
  EXPECT_EQ(frame[0][1].fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(frame[0][1].back, (Rgb{255, 0, 0}));
  EXPECT_EQ(frame[0][2].fore, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, WhereAmbiguousCharactersAreWideABlankCellShowsItsLeftAndRightHalves) {
  // Cell (1, 1): its right 4 × 16 pixels white, its left half black but for 16 white pixels.
  for (int y = 0; y < 16; ++y) Paint(4, y, 4, 15);
  for (int y = 0; y < 4; ++y) Paint(0, y, 4, 15);
  graphics_.Update(screen_);
  const FrameCell cell = BuildFrame(screen_, &graphics_, AmbiguousWidth::Wide)[0][0];
  EXPECT_EQ(cell.glyph, 0u);
  EXPECT_EQ(cell.fore, (Rgb{255, 255, 255}));
  EXPECT_EQ(cell.back, (Rgb{64, 64, 64}));                    // 15 × 8 / 32 = 3.75 intensity
  EXPECT_EQ(HalfBlockOf(AmbiguousWidth::Wide), U'\u2590');    // ▐, of narrow width everywhere
  EXPECT_EQ(HalfBlockOf(AmbiguousWidth::Narrow), U'\u2580');  // ▀
  EXPECT_FALSE(IsAmbiguousWidth(HalfBlockOf(AmbiguousWidth::Wide)));
}

TEST_F(TerminalFrameTest, AGlyphStandsOnTheMeanOfAllTheCellsItCovers) {
  // あ over cells (2, 1) and (2, 2): only the upper half of cell (2, 1) is white, 64 of 256.
  for (int y = 16; y < 24; ++y) Paint(0, y, 8, 15);
  Put(2, 1, "\x82\xA0");
  Put(2, 3, "A");
  const Frame frame = Build();
  EXPECT_EQ(frame[1][0].fore, (Rgb{64, 64, 64}));
  EXPECT_EQ(frame[1][0].back, (Rgb{64, 64, 64}));
  EXPECT_EQ(frame[1][2].fore, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, TheSumsFollowAChangedPictureAndPalette) {
  EXPECT_EQ(Build()[0][0].fore, (Rgb{0, 0, 0}));
  for (int y = 0; y < 8; ++y) Paint(0, y, 8, 15);
  EXPECT_EQ(Build()[0][0].fore, (Rgb{255, 255, 255}));
  screen_.palette[15] = 0x808;  // green 8, blue 8
  EXPECT_EQ(Build()[0][0].fore, (Rgb{0, 136, 136}));
}

TEST_F(TerminalFrameTest, WithoutGraphicsEverythingStandsOnBlack) {
  for (int y = 0; y < 16; ++y) Paint(0, y, 8, 15);
  EXPECT_EQ(BuildFrame(screen_, nullptr)[0][0].fore, (Rgb{0, 0, 0}));
  screen_.graphics_mode = false;
  EXPECT_EQ(Build()[0][0].back, (Rgb{0, 0, 0}));
}

TEST_F(TerminalFrameTest, TheTextLeftAfterTheRunKeepsItsRowsAndColumns) {
  Put(2, 1, "\x82\x6F\x82\x6E Wobblequill");  // ＰＯ Wobblequill
  Put(4, 3, std::string("\x81\x99x\0y", 5));  // ☆x, a NUL, y
  screen_.At(4, 10) = Cell{' ', 7};
  EXPECT_EQ(FrameText(Build()), "ＰＯ Wobblequill\n\n  ☆ x y\n");
  EXPECT_EQ(FrameText(BuildFrame(Screen{}, nullptr)), "");
  // Where ambiguous characters are wide, the text has their stand-ins.
  Put(4, 11, "\x81\x64\x81\x64");  // ‥‥
  EXPECT_EQ(FrameText(BuildFrame(screen_, nullptr, AmbiguousWidth::Wide)),
            "ＰＯ Wobblequill\n\n  ✩ x y   ....\n");
}

}  // namespace
