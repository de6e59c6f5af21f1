#include "picture/renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/text_plane.h"
#include "picture/font.h"
#include "picture/png_file.h"
#include "picture/png_writer.h"
#include "picture/screenshot.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCyan = 0x00FFFF;
constexpr uint32_t kBlack = 0x000000;

// Glyph rows of the Japanese unifont set, as its .hex file holds them.
constexpr const char* kGlyphA = "0000000018242442427E424242420000";  // U+0041, 8 × 16
constexpr const char* kGlyphB = "000000007C4242427C424242427C0000";  // U+0042, 8 × 16
constexpr const char* kGlyphHiraganaA =                              // U+3042, 16 × 16
    "00000100010001601F800200022003F806240A421282210222041C0800300000";

bool HexBit(const char* hex, int width, int x, int y) {
  const int digits = width / 4;
  const std::string row(hex + y * digits, static_cast<size_t>(digits));
  return (std::strtoul(row.c_str(), nullptr, 16) >> (width - 1 - x)) & 1;
}

bool HaveFont() { return !SystemFont().Empty(); }

// A screen with a picture behind the text: the palette's greys plus one colour with three
// different fields, and stripes of indices across the plane.
Screen PictureScreen() {
  Screen s;
  for (int g = 0; g < 16; ++g) s.palette[static_cast<size_t>(g)] = static_cast<uint16_t>(273 * g);
  s.palette[5] = 0x9A3;  // green 9, red 10, blue 3
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) s.Pixel(x, y) = static_cast<uint8_t>((x / 3 + y) % 16);
  }
  return s;
}

uint32_t PaletteRgb(const Screen& s, int x, int y) {
  const uint16_t c = s.palette[s.Pixel(x, y)];
  const uint32_t g = (c >> 8) & 15, r = (c >> 4) & 15, b = c & 15;
  return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

void Put(Screen& s, int row, int column, unsigned char byte, unsigned char colour) {
  s.At(row, column) = Cell{byte, colour};
}

// Every pixel of a cell run: the glyph's inked pixels in `ink`, the rest the picture beneath.
void ExpectGlyph(const DecodedPng& png, const Screen& s, int row, int column, const char* hex,
                 int width, uint32_t ink) {
  const int left = 8 * (column - 1);
  const int top = 16 * (row - 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t expected = HexBit(hex, width, x, y) ? ink : PaletteRgb(s, left + x, top + y);
      ASSERT_EQ(png.At(left + x, top + y), expected)
          << "cell " << row << "," << column << " pixel " << x << "," << y;
    }
  }
}

void ExpectPicture(const DecodedPng& png, const Screen& s, int row, int column, int cells) {
  for (int y = 16 * (row - 1); y < 16 * row; ++y) {
    for (int x = 8 * (column - 1); x < 8 * (column - 1 + cells); ++x) {
      ASSERT_EQ(png.At(x, y), PaletteRgb(s, x, y)) << x << "," << y;
    }
  }
}

TEST(Screenshot, PngShowsThePictureAndTheGlyphsInTheirColours) {
  if (!HaveFont()) GTEST_SKIP() << "unifont is not installed";
  Screen s = PictureScreen();
  Put(s, 2, 5, 0x82, 7);  // あ, full-width over columns 5 and 6
  Put(s, 2, 6, 0xA0, 7);
  Put(s, 2, 7, 'A', 7);
  Put(s, 2, 8, 'B', 3);
  Put(s, 2, 9, 0x00, 7);   // NUL: the picture shows through
  Put(s, 2, 10, 'B', 23);  // blinking: a screenshot shows it
  TempDir dir;
  const std::string path = dir.File("screen.png");
  ASSERT_TRUE(SaveScreenshot(s, path));

  const auto png = ReadPng(path);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 640);
  ASSERT_EQ(png->height, 400);
  ExpectGlyph(*png, s, 2, 5, kGlyphHiraganaA, 16, kWhite);
  ExpectGlyph(*png, s, 2, 7, kGlyphA, 8, kWhite);
  ExpectGlyph(*png, s, 2, 8, kGlyphB, 8, kCyan);
  ExpectPicture(*png, s, 2, 9, 1);
  ExpectGlyph(*png, s, 2, 10, kGlyphB, 8, kWhite);
  // Blank cells everywhere else: the picture through the palette, 4 bits to 8 as v × 17.
  ExpectPicture(*png, s, 1, 1, 80);
  ExpectPicture(*png, s, 25, 1, 80);
  // Pixel (15, 0) holds index 5 = 0x9A3: green 9, red 10, blue 3.
  ASSERT_EQ(s.Pixel(15, 0), 5);
  EXPECT_EQ(png->At(15, 0), 0xAA9933u);
}

TEST(Renderer, BlinkingTextIsGoneInTheHiddenPhase) {
  if (!HaveFont()) GTEST_SKIP() << "unifont is not installed";
  Screen s = PictureScreen();
  Put(s, 7, 62, 'A', 23);
  Put(s, 7, 63, 'A', 7);
  const RgbImage shown = RenderScreen(s, SystemFont(), BlinkPhase::Shown);
  const RgbImage hidden = RenderScreen(s, SystemFont(), BlinkPhase::Hidden);
  // Row 6 of "A" inks pixels 2 and 5 of the cell.
  const int y = 16 * 6 + 6;
  EXPECT_EQ(shown.At(8 * 61 + 2, y), (Rgb{255, 255, 255}));
  EXPECT_EQ(hidden.At(8 * 61 + 2, y), PaletteColour(s.palette[s.Pixel(8 * 61 + 2, y)]));
  EXPECT_EQ(hidden.At(8 * 62 + 2, y), (Rgb{255, 255, 255}));  // steady text stays
}

TEST(Renderer, ReverseVideoCoversTheCell) {
  if (!HaveFont()) GTEST_SKIP() << "unifont is not installed";
  Screen s = PictureScreen();
  Put(s, 1, 1, 'A', 8 + 6);  // reverse yellow
  Put(s, 1, 2, ' ', 8 + 6);
  const RgbImage image = RenderScreen(s, SystemFont(), BlinkPhase::Shown);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Rgb expected = HexBit(kGlyphA, 8, x, y) ? Rgb{0, 0, 0} : Rgb{255, 255, 0};
      ASSERT_EQ(image.At(x, y), expected) << x << "," << y;
      ASSERT_EQ(image.At(8 + x, y), (Rgb{255, 255, 0})) << x << "," << y;
    }
  }
}

TEST(Renderer, CharactersWithoutAGlyphShowAsBoxes) {
  Screen s;                // black picture
  Put(s, 3, 80, 0x82, 7);  // a lone lead byte in the last column
  Put(s, 4, 1, 0x85, 7);   // 0x8540 has no character
  Put(s, 4, 2, 0x40, 7);
  std::string warning;
  const Font no_font = Font::Load("/nonexistent/font.hex", warning);
  EXPECT_TRUE(no_font.Empty());
  EXPECT_FALSE(warning.empty());
  Put(s, 5, 1, 'A', 7);

  const auto inked = [](const RgbImage& image, int row, int column, int cells) {
    int count = 0;
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
      for (int x = 8 * (column - 1); x < 8 * (column - 1 + cells); ++x) {
        count += image.At(x, y) == Rgb{255, 255, 255};
      }
    }
    return count;
  };
  for (const Font* font : {&SystemFont(), &no_font}) {
    const RgbImage image = RenderScreen(s, *font, BlinkPhase::Shown);
    EXPECT_GT(inked(image, 3, 80, 1), 0);
    EXPECT_GT(inked(image, 4, 1, 2), 0);
    // A box is an outline: the middle of its cells stays dark.
    EXPECT_EQ(image.At(8 * 79 + 4, 16 * 2 + 8), (Rgb{0, 0, 0}));
    EXPECT_EQ(image.At(8, 16 * 3 + 8), (Rgb{0, 0, 0}));
  }
  // Without a font even "A" is a box, and the same box as a lone lead byte's.
  const RgbImage boxes = RenderScreen(s, no_font, BlinkPhase::Shown);
  EXPECT_EQ(inked(boxes, 5, 1, 1), inked(boxes, 3, 80, 1));
}

TEST(Renderer, ALeadByteThatEndsAPrintedTextShowsAsABlankCell) {
  // Screens of printed texts over a picture, each text from the column given in row 1 (a
  // cursor move starts the next), in colour code 7 or, for reverse video, 15.
  const auto printed = [](std::vector<std::pair<int, std::string>> texts, int colour = 7) {
    Console console;
    const Screen picture = PictureScreen();
    console.model.pixels = picture.pixels;
    console.model.palette = picture.palette;
    SetColour(console, colour);
    for (const auto& [column, text] : texts) {
      MoveCursor(console, 1, column);
      PrintText(console, SjisString(text));
    }
    return RenderScreen(console.model, SystemFont(), BlinkPhase::Shown);
  };
  const auto same_cells = [](const RgbImage& a, const RgbImage& b, int first, int last) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 8 * (first - 1); x < 8 * last; ++x) {
        if (!(a.At(x, y) == b.At(x, y))) return false;
      }
    }
    return true;
  };
  // X and 0x81 as one text, then 、 (0x81 0x41) as the next.
  const RgbImage pieces = printed({{1, "X\x81"}, {3, "\x81\x41"}});
  EXPECT_TRUE(same_cells(pieces, printed({{1, "X"}}), 1, 2));  // the lead byte's cell is blank
  EXPECT_TRUE(same_cells(pieces, printed({{3, "\x81\x41"}}), 3, 4));  // 、 as it is alone
  // In reverse video the blank covers its cell as a printed blank does.
  EXPECT_TRUE(same_cells(printed({{1, "X\x81"}}, 15), printed({{1, "X "}}, 15), 1, 2));
  EXPECT_FALSE(same_cells(printed({{1, "X\x81"}}, 15), printed({{1, "X"}}, 15), 1, 2));
  // Inside one text the same bytes are X, ＝ and A.
  const RgbImage one_text = printed({{1, "X\x81\x81\x41"}});
  EXPECT_TRUE(same_cells(one_text, printed({{2, "\x81\x81"}}), 2, 3));
  EXPECT_FALSE(same_cells(pieces, one_text, 2, 4));
}

// Cells the input method composes have a line under them over the picture; its clause in
// reverse video has the line in the reverse ink.
TEST(Renderer, ComposedCellsHaveALineUnder) {
  if (!HaveFont()) GTEST_SKIP() << "unifont is not installed";
  Screen s = PictureScreen();
  Put(s, 10, 79, 'A', 7);
  Put(s, 10, 80, ' ', 7);
  Put(s, 11, 1, 0x82, 15);  // あ in reverse video
  Put(s, 11, 2, 0xA0, 15);
  for (const auto& [row, column] : {std::pair{10, 79}, {10, 80}, {11, 1}, {11, 2}}) {
    s.At(row, column).composing = true;
  }
  const RgbImage image = RenderScreen(s, SystemFont(), BlinkPhase::Shown);
  const auto rgb = [](Rgb c) { return static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b); };
  for (int y = 0; y < 16; ++y) {
    const int top = 16 * 9;
    for (int x = 0; x < 16; ++x) {
      // A, then the blank: ink or the line in white, else the picture.
      const bool ink = (x < 8 && HexBit(kGlyphA, 8, x, y)) || y == 15;
      ASSERT_EQ(rgb(image.At(8 * 78 + x, top + y)),
                ink ? 0xFFFFFFu : PaletteRgb(s, 8 * 78 + x, top + y))
          << x << "," << y;
      const bool reverse_ink = HexBit(kGlyphHiraganaA, 16, x, y) || y == 15;
      ASSERT_EQ(image.At(x, top + 16 + y), (reverse_ink ? Rgb{0, 0, 0} : Rgb{255, 255, 255}))
          << x << "," << y;
    }
  }
}

TEST(PngWriter, UnwritablePathFailsWithAMessage) {
  std::string error;
  EXPECT_FALSE(WriteScreenshot(Screen{}, "/nonexistent/dir/x.png", -1, error));
  EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos) << error;
}

// The picture is never written over the file it is told to keep, by any name, and never
// through a last link that leads to no file; a link to another file is written through.
TEST(PngWriter, TheKeptFileAndDanglingLinksAreNotWritten) {
  TempDir dir;
  namespace fs = std::filesystem;
  const std::string kept = dir.File("K.DTA");
  const std::string other = dir.File("other.png");
  WriteBytes(kept, "knowledge");
  WriteBytes(other, "old");
  fs::create_symlink(kept, dir.File("to_kept.png"));
  fs::create_hard_link(kept, dir.File("hard.png"));
  fs::create_symlink(dir.File("missing.dta"), dir.File("dangling.png"));
  fs::create_symlink(other, dir.File("to_other.png"));
  const int kept_fd = open(kept.c_str(), O_RDWR);
  ASSERT_GE(kept_fd, 0);
  struct Case {
    const char* name;
    bool written;
  };
  const Case cases[] = {{"K.DTA", false},        {"to_kept.png", false}, {"hard.png", false},
                        {"dangling.png", false}, {"to_other.png", true}, {"new.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(WriteScreenshot(Screen{}, dir.File(c.name), kept_fd, error), c.written) << error;
    EXPECT_EQ(error.empty(), c.written) << error;
  }
  close(kept_fd);
  EXPECT_EQ(ReadBytes(kept), "knowledge");
  EXPECT_FALSE(fs::exists(dir.File("missing.dta")));
  EXPECT_TRUE(ReadBytes(other).starts_with("\x89PNG"));
  EXPECT_TRUE(ReadBytes(dir.File("new.png")).starts_with("\x89PNG"));
}

}  // namespace
