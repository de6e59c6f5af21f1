#include "title/title_screen.h"

#include <array>
#include <chrono>
#include <cstdint>

#include "console/bell_and_pause.h"
#include "console/colour_codes.h"
#include "console/graphics.h"
#include "console/text_plane.h"
#include "title/title_texts.h"

namespace {

// One style word per row of the 16 × 16 tile, most significant bit leftmost: 1 is the panel's
// colour, 0 black. The black pixels trace a diamond.
constexpr std::array<uint16_t, 16> kTileStyles = {
    0xFC1F, 0xFE4F, 0xFCE7, 0xF9F3, 0xF3F9, 0xE7FC, 0x4FFE, 0x1FFC,
    0x3FF8, 0x7FF2, 0x3FE7, 0x9FCF, 0xCF9F, 0xE73F, 0xF27F, 0xF83F,
};

// The 12-bit palette colour whose three 4-bit intensities are all `level` (0 black, 15 white):
// 0x111 × level.
constexpr int GreyOfLevel(int level) { return 0x111 * level; }

// The pause before each ring of the bar, so the bar visibly shrinks into place.
constexpr std::chrono::milliseconds kBarStepPause{45};

// The bar: rectangles 2 pixels inside each other, from grey 11 at the edge to grey 1 inside.
void DrawTitleBar(Console& console) {
  for (int b = 0; b <= 10; ++b) {
    Pace(console, kBarStepPause);
    FillBox(console, 100 + 2 * b, 26 + 2 * b, 540 - 2 * b, 69 - 2 * b, 11 - b);
  }
}

}  // namespace

void DrawPanel(Console& console, int colour, int x1, int y1, int x2, int y2) {
  // Each drawing below would do nothing; the thousand tiles are not even walked.
  if (!PictureSeen(console)) return;
  FillBox(console, x1, y1, x1 + 15, y1 + 15, 0);
  for (int k = 0; k < 16; ++k) {
    DrawLine(console, x1, y1 + k, x1 + 15, y1 + k, colour, kTileStyles[static_cast<size_t>(k)]);
  }
  const PixelBlock tile = CopyBlock(console, x1, y1, x1 + 15, y1 + 15);
  for (int x = x1; x <= x2; x += 16) {
    for (int y = y1; y <= y2; y += 16) PasteBlock(console, x, y, tile);
  }
}

void ShowTitleScreen(Console& console) {
  MoveCursor(console, 12, 10);
  SetColour(console, kBlinkingWhite);
  PrintTextLine(console, PresenterLine());
  for (int g = 0; g <= 15; ++g) SetPalette(console, g, GreyOfLevel(g));
  DrawPanel(console, 8, 0, 0, 639, 399);
  FillBox(console, 48, 95, 607, 366, 0);
  DrawPanel(console, 2, 40, 88, 590, 350);
  DrawBox(console, 40, 88, 599, 359, 11);
  FillBox(console, 108, 33, 548, 76, 0);
  DrawTitleBar(console);
  ClearTextWindow(console);
  SetColour(console, kWhite);
  MoveCursor(console, 3, 14);
  PrintTextLine(console, TitleLine());
  MoveCursor(console, 4, 14);
  PrintTextLine(console, CreditLine());
}
