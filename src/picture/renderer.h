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

// The 640 × 400 picture, `Channels` bytes a pixel row by row: R, G, B (a PNG's and the window's
// texture's), or R, G, B and an opaque alpha (a web page's canvas).
template <int Channels>
struct PixelImage {
  static_assert(Channels == 3 || Channels == 4);
  static constexpr int kWidth = Screen::kWidth;
  static constexpr int kHeight = Screen::kHeight;
  static constexpr int kChannels = Channels;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kWidth * kHeight * Channels);

  uint8_t* Line(int y) { return bytes.data() + static_cast<size_t>(y) * kWidth * Channels; }
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * Channels;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
  }
  void Set(int x, int y, Rgb c) { Put(Line(y) + static_cast<size_t>(x) * Channels, c); }
  static void Put(uint8_t* pixel, Rgb c) {
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
    if constexpr (Channels == 4) pixel[3] = 255;
  }
};
using RgbImage = PixelImage<3>;
using RgbaImage = PixelImage<4>;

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
template <int Channels>
void RenderRows(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                int last_row, PixelImage<Channels>& image);
