#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalColoursTest, TheDepthFollowsTheNumberOfColours) {
  EXPECT_EQ(ChooseColourDepth(0), ColourDepth::None);
  EXPECT_EQ(ChooseColourDepth(8), ColourDepth::Eight);
  EXPECT_EQ(ChooseColourDepth(88), ColourDepth::Eight);
  EXPECT_EQ(ChooseColourDepth(256), ColourDepth::Indexed);
  EXPECT_EQ(ChooseColourDepth(1 << 24), ColourDepth::Direct);
}

struct IndexedCase {
  Rgb colour;
  int number;
};

TEST(TerminalColoursTest, IndexedColoursTakeTheNearestOfTheCubeAndTheGreyRamp) {
  const IndexedCase cases[] = {
      {{0, 0, 0}, 16},         // the cube's black
      {{255, 255, 255}, 231},  // the cube's white
      {{100, 100, 100}, 241},  // ramp step 9 is 98; the cube's nearest grey is 95
      {{25, 25, 25}, 234},     // ramp step 2 is 28
      {{136, 136, 136}, 102},  // the cube's grey 135 is nearer than the ramp's 138
      {{255, 0, 0}, 196},     {{0, 0, 255}, 21}, {{0, 255, 255}, 51},
  };
  for (const IndexedCase& c : cases) {
    EXPECT_EQ(GraphicsColourNumber(ColourDepth::Indexed, c.colour), c.number)
        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
  }
}

TEST(TerminalColoursTest, DirectColoursAreTheirOwnNumbersAboveTheEightOfTheTerminal) {
  EXPECT_EQ(GraphicsColourNumber(ColourDepth::Direct, {0x12, 0x34, 0x56}), 0x123456);
  EXPECT_EQ(GraphicsColourNumber(ColourDepth::Direct, {0, 0, 0}), 0);
  EXPECT_EQ(GraphicsColourNumber(ColourDepth::Direct, {0, 0, 5}), 8);
}

TEST(TerminalColoursTest, WithFewColoursThereAreNoGraphics) {
  EXPECT_EQ(GraphicsColourNumber(ColourDepth::Eight, {200, 200, 200}), 0);
  EXPECT_EQ(GraphicsColourNumber(ColourDepth::None, {200, 200, 200}), 0);
}

TEST(TerminalColoursTest, TextColoursByTheirBaseColour) {
  // Codes 1 blue, 3 cyan, 4 red, 7 white; reverse and blinking codes keep their base colour.
  EXPECT_EQ(TextColourNumber(ColourDepth::Eight, 1), 4);   // the terminal's blue
  EXPECT_EQ(TextColourNumber(ColourDepth::Eight, 3), 6);   // cyan
  EXPECT_EQ(TextColourNumber(ColourDepth::Eight, 4), 1);   // red
  EXPECT_EQ(TextColourNumber(ColourDepth::Eight, 23), 7);  // blinking white
  EXPECT_EQ(TextColourNumber(ColourDepth::Indexed, 7), 231);
  EXPECT_EQ(TextColourNumber(ColourDepth::Indexed, 3), 51);
  EXPECT_EQ(TextColourNumber(ColourDepth::Indexed, 0), 16);
  EXPECT_EQ(TextColourNumber(ColourDepth::Direct, 6), 0xFFFF00);
}

}  // namespace
