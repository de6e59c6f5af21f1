/*
 * Draws into the model's plane of palette indices and never to the device, which is only asked
 * whether it shows the picture. Shapes may lie partly or wholly off the plane: lines test each
 * pixel, while fills and pastes cut their ranges beforehand. Indices are reduced to 4 bits on
 * writing. The palette is set even when the picture goes unseen.
 */
#include "console/graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "console/device.h"

namespace {

bool OnPlane(int x, int y) { return x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight; }

void SetPixel(Screen& screen, int x, int y, int i) {
  if (OnPlane(x, y)) screen.Pixel(x, y) = static_cast<uint8_t>(i & 15);
}

// The rectangle with these corners, left-top first, cut to the plane.
struct Rect {
  int left, top, right, bottom;
};

// The corners may come in any order. A rectangle wholly off the plane gives an empty range: x from
// -9 to -2 becomes left 0, right -2, so a loop over it never runs.
Rect Clipped(int x1, int y1, int x2, int y2) {
  return {std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
          std::min(std::max(x1, x2), Screen::kWidth - 1),
          std::min(std::max(y1, y2), Screen::kHeight - 1)};
}

}  // namespace

bool PictureSeen(const Console& console) {
  return console.device == nullptr || console.device->ShowsPicture() ||
         console.picture_kept;
}

void SetPalette(Console& console, int index, int colour) {
  // Index 17 wraps to entry 1; only the low 12 bits of the colour are kept.
  console.model.palette[static_cast<size_t>(index & 15)] = static_cast<uint16_t>(colour & 0xFFF);
}

void DrawLine(Console& console, int x1, int y1, int x2, int y2, int i, uint16_t style) {
  if (!PictureSeen(console)) return;
  // Bresenham from (x1, y1): the k-th pixel of the line takes style bit 15 − (k mod 16).
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  // From (0, 0) to (3, 1) the error starts at 3 - 1 = 2, and the pixels are (0, 0), (1, 0), (2,
  // 1), (3, 1).
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (int k = 0;; ++k) {
    if (style & (0x8000u >> (k % 16))) SetPixel(console.model, x, y, i);
    // Tested after the pixel is set, so the end point belongs to the line and equal ends still
    // give one pixel.
    if (x == x2 && y == y2) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void DrawBox(Console& console, int x1, int y1, int x2, int y2, int i) {
  DrawLine(console, x1, y1, x2, y1, i, 0xFFFF);
  DrawLine(console, x2, y1, x2, y2, i, 0xFFFF);
  DrawLine(console, x2, y2, x1, y2, i, 0xFFFF);
  DrawLine(console, x1, y2, x1, y1, i, 0xFFFF);
}

void FillBox(Console& console, int x1, int y1, int x2, int y2, int i) {
  if (!PictureSeen(console)) return;
  const Rect r = Clipped(x1, y1, x2, y2);
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x)
      console.model.Pixel(x, y) = static_cast<uint8_t>(i & 15);
  }
}

PixelBlock CopyBlock(const Console& console, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  PixelBlock block;
  // The block stays 0 by 0, which PasteBlock draws as nothing.
  if (!PictureSeen(console)) return block;
  block.width = x2 - x1 + 1;
  block.height = y2 - y1 + 1;
  block.pixels.reserve(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      // Pixels beyond the plane's edge read as index 0.
      block.pixels.push_back(OnPlane(x, y) ? console.model.Pixel(x, y) : 0);
    }
  }
  return block;
}

void PasteBlock(Console& console, int x, int y, const PixelBlock& block) {
  if (!PictureSeen(console)) return;
  // Row by row: the part of a block row that lies on the plane is one run of pixels.
  const int left = std::max(x, 0);
  const int right = std::min(x + block.width, Screen::kWidth);
  if (left >= right) return;
  const int last_row = std::min(block.height, Screen::kHeight - y);
  for (int row = std::max(0, -y); row < last_row; ++row) {
    // Skips the columns cut off at the left: with x = -3 and width 10, left is 0 and right 7, so
    // each row starts at its pixel 3 and gives 7.
    const auto from =
        block.pixels.begin() + static_cast<std::ptrdiff_t>(row) * block.width + (left - x);
    // Writes on from one pixel's address, so the pixels of a plane row must lie next to each other
    // in memory.
    std::transform(from, from + (right - left), &console.model.Pixel(left, y + row),
                   [](uint8_t pixel) { return static_cast<uint8_t>(pixel & 15); });
  }
}
