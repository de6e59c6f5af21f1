#include "terminal/terminal_colours.h"

#include <array>
#include <cstdlib>

namespace {

// The same colours among the eight colours of a basic terminal (black, red, green, yellow,
// blue, magenta, cyan, white).
constexpr std::array<int, 8> kBasicNumbers{0, 4, 2, 6, 1, 5, 3, 7};

// The intensities of the six steps of the 256-colour cube.
constexpr std::array<int, 6> kCubeSteps{0, 95, 135, 175, 215, 255};

int Distance(Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

int NearestCubeStep(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeSteps[i] - value) < std::abs(kCubeSteps[best] - value)) best = i;
  }
  return best;
}

int NearestIndexed(Rgb c) {
  const int r = NearestCubeStep(c.r), g = NearestCubeStep(c.g), b = NearestCubeStep(c.b);
  int best = 16 + 36 * r + 6 * g + b;
  int best_distance = Distance(c, kCubeSteps[r], kCubeSteps[g], kCubeSteps[b]);
  // The grey ramp 232–255 runs from 8 to 238 in steps of 10.
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = Distance(c, level, level, level);
    if (d < best_distance) best = 232 + i, best_distance = d;
  }
  return best;
}

}  // namespace

ColourDepth ChooseColourDepth(int colours) {
  if (colours >= (1 << 24)) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Indexed;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

int TextColourNumber(ColourDepth depth, int colour_code) {
  const int base = colour_code & 7;
  switch (depth) {
    case ColourDepth::Direct:
    case ColourDepth::Indexed:
      return GraphicsColourNumber(depth, TextColour(base));
    case ColourDepth::Eight:
    case ColourDepth::None:
      break;
  }
  return kBasicNumbers[base];
}

int GraphicsColourNumber(ColourDepth depth, Rgb colour) {
  switch (depth) {
    case ColourDepth::Direct: {
      // Direct-colour terminals take numbers below 8 as their own eight colours.
      const int number = colour.r << 16 | colour.g << 8 | colour.b;
      return number > 0 && number < 8 ? 8 : number;
    }
    case ColourDepth::Indexed:
      return NearestIndexed(colour);
    case ColourDepth::Eight:
    case ColourDepth::None:
      break;
  }
  return 0;
}
