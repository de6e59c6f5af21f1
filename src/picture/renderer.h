// picture/renderer.h — the screen model as a 640 × 400 RGB picture.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "picture/font.h"

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct RgbImage {
  static constexpr int kWidth = Screen::kWidth;
  static constexpr int kHeight = Screen::kHeight;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kWidth * kHeight * 3);  // R, G, B row by row

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
  }
  void Set(int x, int y, Rgb c) {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
    bytes[i] = c.r;
    bytes[i + 1] = c.g;
    bytes[i + 2] = c.b;
  }
};

// Which half of the blinking cycle a picture shows: blinking text seen or gone.
enum class BlinkPhase { Shown, Hidden };

// A palette entry (green << 8 | red << 4 | blue, 4 bits each) with each intensity v as v × 17.
Rgb PaletteColour(uint16_t entry);
// The base colour of a text colour code: black, blue, green, cyan, red, magenta, yellow, white.
Rgb TextColour(int colour_code);

// The graphics plane through the palette, the text plane over it.
RgbImage RenderScreen(const Screen& screen, const Font& font, BlinkPhase phase);
// The same for the text rows `first_row` to `last_row` (from 1) and their 16 lines of pixels each,
// drawn over what `image` holds there; the rest of `image` stays as it is.
void RenderRows(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                int last_row, RgbImage& image);
