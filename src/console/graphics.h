// console/graphics.h — drawing on the graphics plane.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console.h"

struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

// Whether anyone will see the graphics plane: its device, a screenshot, or a test without a
// device. The drawing operations below do nothing when no one will.
bool PictureSeen(const Console& console);

void SetPalette(Console& console, int index, int colour);
// Pixels of the line from (x1, y1) to (x2, y2) in order; the k-th follows bit 15 − (k mod 16)
// of the style (most significant bit first): 1 sets index i, 0 leaves the pixel.
void DrawLine(Console& console, int x1, int y1, int x2, int y2, int i, uint16_t style);
void DrawBox(Console& console, int x1, int y1, int x2, int y2, int i);
void FillBox(Console& console, int x1, int y1, int x2, int y2, int i);
PixelBlock CopyBlock(const Console& console, int x1, int y1, int x2, int y2);
void PasteBlock(Console& console, int x, int y, const PixelBlock& block);
