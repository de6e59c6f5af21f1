/*
 * The tests draw into a console's plane of palette indices and read the pixels back, mostly as the
 * set of points holding one index. Comparing whole sets catches stray pixels as well as missing
 * ones. Each case takes a fresh console, whose plane is all index 0, so drawing uses other indices
 * to stand out. The last tests cover when drawing is skipped and how palette entries are stored.
 */
#include "console/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/scripted_device.h"

namespace {

using Point = std::pair<int, int>;

// The pixels of the plane that hold `index`.
std::set<Point> PixelsOf(const Console& console, int index) {
  std::set<Point> points;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      if (console.model.Pixel(x, y) == index) points.insert({x, y});
    }
  }
  return points;
}

// The 16 style bits are used from the highest down, one per pixel counted from (x1, y1), and start
// over after 16. The drawn set is therefore tied to the direction of the line.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  uint16_t style;
  std::set<Point> drawn;
};

// In the upward case 0xA000 has its first and third bits set, which gives y = 30 and 28, then 16
// pixels further on 14 and 12; the line ends at 10. In the steep case x is y / 3 rounded to the
// nearest whole: 0, 0, 1, 1, 1, 2, 2.
const LineCase kLineCases[] = {
    {"solid run of four", 2, 5, 5, 5, 0xFFFF, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
    {"style starts at the most significant bit", 0, 0, 15, 0, 0x8001, {{0, 0}, {15, 0}}},
    {"style repeats every 16 pixels", 10, 1, 41, 1, 0xC000, {{10, 1}, {11, 1}, {26, 1}, {27, 1}}},
    {"right to left starts at the first point", 20, 2, 5, 2, 0x8000, {{20, 2}}},
    {"upwards starts at the first point",
     3,
     30,
     3,
     10,
     0xA000,
     {{3, 30}, {3, 28}, {3, 14}, {3, 12}}},
    {"diagonal", 0, 0, 4, 4, 0xFFFF, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {"steep: one pixel a row",
     0,
     0,
     2,
     6,
     0xFFFF,
     {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
    {"single point", 7, 7, 7, 7, 0x8000, {{7, 7}}},
    {"zero style draws nothing", 0, 0, 100, 0, 0x0000, {}},
};

TEST(DrawLine, FollowsTheStyleFromTheFirstPoint) {
  for (const LineCase& c : kLineCases) {
    Console console;
    DrawLine(console, c.x1, c.y1, c.x2, c.y2, 9, c.style);
    EXPECT_EQ(PixelsOf(console, 9), c.drawn) << c.name;
  }
}

// 0x0F0F alternates four clear and four set bits, so pixels 0 to 3 keep the box's 4, pixels 4 to 7
// become 9, and so on.
TEST(DrawLine, ZeroBitsLeaveThePixelAsItWas) {
  Console console;
  FillBox(console, 0, 0, 15, 0, 4);
  DrawLine(console, 0, 0, 15, 0, 9, 0x0F0F);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(console.model.Pixel(x, 0), (x / 4) % 2 ? 9 : 4) << x;
}

// Corners are inclusive and may come in any order: columns 10 to 13 and rows 10 to 12 give ten
// outline pixels, with (11, 11) and (12, 11) left empty.
TEST(Boxes, OutlineAndFillCoverTheirCornersInEitherOrder) {
  Console console;
  DrawBox(console, 13, 12, 10, 10, 5);
  const std::set<Point> outline = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11},
                                   {13, 11}, {10, 12}, {11, 12}, {12, 12}, {13, 12}};
  EXPECT_EQ(PixelsOf(console, 5), outline);

  // This box ends in the plane's last pixel, (639, 399); 632 to 639 by 396 to 399 is 8 by 4.
  FillBox(console, 632, 399, 639, 396, 6);
  EXPECT_EQ(PixelsOf(console, 6).size(), 8u * 4u);
  EXPECT_EQ(console.model.Pixel(631, 399), 0);
  EXPECT_EQ(console.model.Pixel(632, 395), 0);
  EXPECT_EQ(console.model.Pixel(639, 399), 6);
}

// Index 0 is copied like any other and is not transparent: the block's empty pixels must replace
// the 12 beneath them. Pixels lie row by row, so the last of 16 by 16 is at 15 * 16 + 15.
TEST(Blocks, CopyAndPasteCarryEveryPixelAndReplaceWhatWasThere) {
  Console console;
  DrawLine(console, 0, 0, 15, 0, 3, 0xF0F0);
  DrawLine(console, 0, 15, 15, 15, 7, 0x8001);
  const PixelBlock block = CopyBlock(console, 0, 0, 15, 15);
  ASSERT_EQ(block.width, 16);
  ASSERT_EQ(block.height, 16);
  EXPECT_EQ(block.pixels[0], 3);
  EXPECT_EQ(block.pixels[4], 0);
  EXPECT_EQ(block.pixels[15 * 16 + 15], 7);

  FillBox(console, 100, 200, 131, 231, 12);
  PasteBlock(console, 100, 200, block);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(console.model.Pixel(100 + x, 200 + y), console.model.Pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(console.model.Pixel(116, 200), 12);  // beside the block: untouched
  EXPECT_EQ(console.model.Pixel(100, 216), 12);
}

TEST(Blocks, APasteOverAnEdgeSetsOnlyThePixelsOnThePlane) {
  PixelBlock block{4, 3, {}};
  // The values 1 to 12 are all different and none is the blank 0, so a pixel shows which cell of
  // the block it came from.
  for (int i = 0; i < 12; ++i) block.pixels.push_back(static_cast<uint8_t>(1 + i));
  // At (-2, -1) only columns 2 and 3 of rows 1 and 2 land on the plane, and (0, 0) gets 1 + 1 * 4
  // + 2 = 7. The last three positions are wholly outside and must draw nothing.
  const struct {
    int x, y;
  } kCorners[] = {{-2, -1}, {638, -2}, {-3, 398}, {637, 399}, {-4, 0}, {640, 10}, {0, 400}};
  for (const auto& at : kCorners) {
    Console console;
    PasteBlock(console, at.x, at.y, block);
    std::set<Point> expected;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        const int x = at.x + column;
        const int y = at.y + row;
        if (x < 0 || x >= Screen::kWidth || y < 0 || y >= Screen::kHeight) continue;
        expected.insert({x, y});
        EXPECT_EQ(console.model.Pixel(x, y), 1 + row * 4 + column) << at.x << "," << at.y;
      }
    }
    std::set<Point> drawn;
    for (int index = 1; index <= 12; ++index) drawn.merge(PixelsOf(console, index));
    EXPECT_EQ(drawn, expected) << at.x << "," << at.y;
  }
}

// When the device shows no picture and none is kept, the drawing calls leave the plane at 0 and a
// copy comes back with no pixels, so code using a block cannot count on width times height of
// them.
TEST(Drawing, IsSparedWhenNoDeviceOrScreenshotWillShowIt) {
  ScriptedDevice device;
  device.shows_picture = false;
  Console console;
  console.device = &device;
  FillBox(console, 0, 0, 9, 9, 5);
  DrawLine(console, 0, 20, 9, 20, 6, 0xFFFF);
  PasteBlock(console, 30, 30, PixelBlock{1, 1, {7}});
  EXPECT_TRUE(CopyBlock(console, 0, 0, 9, 9).pixels.empty());
  EXPECT_TRUE(PixelsOf(console, 0).size() == static_cast<size_t>(Screen::kWidth * Screen::kHeight));

  console.picture_kept = true;  // the picture will be saved: it is drawn
  FillBox(console, 0, 0, 9, 9, 5);
  EXPECT_EQ(PixelsOf(console, 5).size(), 100u);
}

TEST(SetPalette, StoresTheTwelveBitColour) {
  Console console;
  SetPalette(console, 15, 0xFFF);
  SetPalette(console, 3, 0x4A2);
  EXPECT_EQ(console.model.palette[15], 0xFFF);
  EXPECT_EQ(console.model.palette[3], 0x4A2);
  EXPECT_EQ(console.model.palette[0], 0);
}

}  // namespace
