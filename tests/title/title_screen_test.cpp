/*
 * Checks the pixels, palette and text that the title screen leaves behind, and what it shows while
 * it is being drawn. The fixture draws the whole screen afresh for each test, and the expected
 * pixels come from the tile table and the box bounds written here. Later drawing covers earlier:
 * an outer panel fills the screen, and the middle panel and the bar lie over it with their
 * shadows, so the tests take the layers one by one. The animation test puts a recording device in
 * the console before drawing.
 */
#include "title/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/text_plane.h"
#include "title/title_texts.h"

namespace {

// The tile's rows as the picture shows them, leftmost pixel first: 1 the panel's colour, 0 black.
const std::array<const char*, 16> kTileRows = {
    "1111110000011111", "1111111001001111", "1111110011100111", "1111100111110011",
    "1111001111111001", "1110011111111100", "0100111111111110", "0001111111111100",
    "0011111111111000", "0111111111110010", "0011111111100111", "1001111111001111",
    "1100111110011111", "1110011100111111", "1111001001111111", "1111100000111111",
};

// The tile repeats every 16 pixels both ways. Neither coordinate may be negative, as its remainder
// would then index outside the table.
bool TileBit(int x, int y) { return kTileRows[static_cast<size_t>(y % 16)][x % 16] == '1'; }

// Both corners belong to the box.
bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// The pixels that the middle panel, the bar and their shadows lie on.
bool CoveredByLaterDrawing(int x, int y) {
  // Each shadow is its box moved 8 right and 7 down: the panel from (40, 88) to (599, 359) gives
  // (48, 95) to (607, 366).
  return Inside(x, y, 40, 88, 599, 359) || Inside(x, y, 48, 95, 607, 366) ||
         Inside(x, y, 100, 26, 540, 69) || Inside(x, y, 108, 33, 548, 76);
}

class TitleScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    SetGraphicsMode(console_);
    ClearScreen(console_);
    ShowTitleScreen(console_);
  }
  int At(int x, int y) const { return console_.model.Pixel(x, y); }

  Console console_;
};

TEST_F(TitleScreenTest, PaletteIsSixteenGreys) {
  // 273 is 0x111, so the product repeats g in all three hex digits: 273 * 8 is 0x888.
  for (int g = 0; g < 16; ++g) EXPECT_EQ(console_.model.palette[static_cast<size_t>(g)], 273 * g);
  EXPECT_EQ(console_.model.palette[0], 0x000);
  EXPECT_EQ(console_.model.palette[8], 0x888);
  EXPECT_EQ(console_.model.palette[15], 0xFFF);
}

TEST_F(TitleScreenTest, FirstTileRowRepeatsEverySixteenPixels) {
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(At(x, 0), 8) << x;
  for (int x = 6; x <= 10; ++x) EXPECT_EQ(At(x, 0), 0) << x;
  for (int x = 11; x <= 15; ++x) EXPECT_EQ(At(x, 0), 8) << x;
  for (int x = 16; x < 640; ++x) EXPECT_EQ(At(x, 0), At(x % 16, 0)) << x;
}

TEST_F(TitleScreenTest, UncoveredOuterPanelFollowsTheTile) {
  // Counted so that too wide an exclusion cannot pass unnoticed. The panel and its shadow are two
  // boxes of 560 by 272 less their overlap of 552 by 265: 2 * 152320 - 146280 = 158360.
  int checked = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (CoveredByLaterDrawing(x, y)) continue;
      ASSERT_EQ(At(x, y), TileBit(x, y) ? 8 : 0) << "(" << x << ", " << y << ")";
      ++checked;
    }
  }
  // The gaps beside the shadows belong to the outer panel too.
  EXPECT_EQ(At(600, 88), TileBit(600, 88) ? 8 : 0);
  EXPECT_EQ(At(47, 366), TileBit(47, 366) ? 8 : 0);
  // 256000 pixels less the middle panel with its shadow (158360) and the bar with its (22787).
  EXPECT_EQ(checked, 74853);
}

TEST_F(TitleScreenTest, MiddlePanelIsTiledInColourTwoWithAnOutline) {
  EXPECT_EQ(At(41, 89), 2);
  for (int y = 89; y <= 358; ++y) {
    for (int x = 41; x <= 598; ++x) {
      // The tile is laid from the panel's own corner, not the screen's: (41, 89) is tile pixel (1,
      // 1), while the outer panel would have (9, 9) there.
      ASSERT_EQ(At(x, y), TileBit(x - 40, y - 88) ? 2 : 0) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(At(40, 200), 11);
  EXPECT_EQ(At(599, 359), 11);
  for (int x = 40; x <= 599; ++x) {
    EXPECT_EQ(At(x, 88), 11) << x;
    EXPECT_EQ(At(x, 359), 11) << x;
  }
  for (int y = 88; y <= 359; ++y) {
    EXPECT_EQ(At(40, y), 11) << y;
    EXPECT_EQ(At(599, y), 11) << y;
  }
}

// Only the strips that the boxes leave uncovered can be seen, 8 pixels wide at the right and 7
// high below.
TEST_F(TitleScreenTest, ShadowsShowBesideAndBelow) {
  for (int y = 95; y <= 366; ++y) {
    for (int x = 600; x <= 607; ++x) ASSERT_EQ(At(x, y), 0) << "(" << x << ", " << y << ")";
  }
  for (int y = 360; y <= 366; ++y) {
    for (int x = 48; x <= 607; ++x) ASSERT_EQ(At(x, y), 0) << "(" << x << ", " << y << ")";
  }
  for (int y = 33; y <= 76; ++y) {
    for (int x = 541; x <= 548; ++x) ASSERT_EQ(At(x, y), 0) << "(" << x << ", " << y << ")";
  }
  for (int y = 70; y <= 76; ++y) {
    for (int x = 108; x <= 548; ++x) ASSERT_EQ(At(x, y), 0) << "(" << x << ", " << y << ")";
  }
}

TEST_F(TitleScreenTest, BarIsRingsTwoPixelsWideDarkeningInwards) {
  EXPECT_EQ(At(100, 26), 11);
  EXPECT_EQ(At(102, 28), 10);
  EXPECT_EQ(At(120, 46), 1);
  EXPECT_EQ(At(520, 49), 1);
  for (int y = 26; y <= 69; ++y) {
    for (int x = 100; x <= 540; ++x) {
      // The distance to the nearest edge, halved, numbers the ring. At (120, 46) it is 20, so ring
      // 10 and colour 1. With 44 rows the distance is at most 21, so no ring passes 10.
      const int ring = std::min({x - 100, 540 - x, y - 26, 69 - y}) / 2;
      ASSERT_EQ(At(x, y), 11 - std::min(ring, 10)) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(TitleScreenTest, TextPlaneHoldsOnlyTheTwoTitleLines) {
  const Screen& s = console_.model;
  const auto row_text = [&](int row, int from, int count) {
    std::string bytes;
    for (int c = from; c < from + count; ++c) bytes += static_cast<char>(s.At(row, c).byte);
    return bytes;
  };
  EXPECT_EQ(row_text(3, 14, ByteLength(TitleLine())), TitleLine().Bytes());
  EXPECT_EQ(row_text(4, 14, ByteLength(CreditLine())), CreditLine().Bytes());
  // Row 12, where the animation test finds the presenter line, must be blank again by now.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = s.At(row, column);
      const bool title = row == 3 && column >= 14 && column < 14 + ByteLength(TitleLine());
      const bool credit = row == 4 && column >= 14 && column < 14 + ByteLength(CreditLine());
      if (title || credit) {
        EXPECT_EQ(cell.colour, 7) << row << "," << column;
      } else {
        EXPECT_EQ(cell.byte, ' ') << row << "," << column;
      }
    }
  }
  EXPECT_EQ(CursorRow(console_), 5);
  EXPECT_EQ(CursorColumn(console_), 1);
  EXPECT_EQ(s.colour, 7);
}

// A device that records what the screen showed at each pause of the animation.
class PaceRecorder : public Device {
 public:
  struct Step {
    std::chrono::milliseconds pause;
    int bar_corner;        // pixel where the next ring of the bar begins
    int presenter_colour;  // colour of the presenter line's first cell
    unsigned char presenter_byte;
  };
  void Show(Screen&) override {}
  Key NextKey(Screen&) override { return {}; }
  bool WaitForKey(Screen&, Deadline) override { return false; }
  bool WaitForEnd(Screen&, Deadline) override { return false; }
  void DiscardPendingKeys() override {}
  void Bell() override {}
  void Pace(Screen& screen, std::chrono::milliseconds pause) override {
    // The size before the push is the number of this pause, so pause b samples the corner where
    // ring b will begin. The values are copied because the drawing goes on afterwards.
    const int b = static_cast<int>(steps.size());
    steps.push_back({pause, screen.Pixel(100 + 2 * b, 26 + 2 * b), screen.At(12, 10).colour,
                     screen.At(12, 10).byte});
  }
  bool DeliversLines() const override { return false; }

  std::vector<Step> steps;
};

TEST(TitleAnimation, EachRingOfTheBarFollowsAPauseWhileThePresenterLineBlinks) {
  Console console;
  PaceRecorder recorder;
  console.device = &recorder;
  SetGraphicsMode(console);
  ClearScreen(console);
  ShowTitleScreen(console);

  ASSERT_EQ(recorder.steps.size(), 11u);
  for (int b = 0; b < 11; ++b) {
    const auto& step = recorder.steps[static_cast<size_t>(b)];
    EXPECT_EQ(step.pause, std::chrono::milliseconds(45));
    EXPECT_EQ(step.presenter_colour, 23);
    EXPECT_EQ(step.presenter_byte, PresenterLine().At(1));
    // Before ring b its corner still shows ring b − 1; before the first, the outer panel.
    if (b > 0) {
      // Ring b - 1 has colour 11 - (b - 1), so pause 3 sees 9. A ring must therefore also fill the
      // place of the rings inside it.
      EXPECT_EQ(step.bar_corner, 12 - b) << b;
    }
  }
  // Nothing of the bar is drawn yet; (100, 26) is tile pixel (4, 10), which is set, so 8 is
  // expected.
  EXPECT_EQ(recorder.steps[0].bar_corner, TileBit(100, 26) ? 8 : 0);
}

}  // namespace
