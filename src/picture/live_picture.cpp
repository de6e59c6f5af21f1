/*
 * Tells which half of the blinking cycle a moment falls in, and draws the rendered text rows with
 * the caret on top. LivePicture is DrawLiveRows over every row, so whole and partial redraws share
 * one path.
 */
#include "picture/live_picture.h"

BlinkPhase BlinkClock::PhaseAt(Clock::time_point t) const {
  return ((t - start_) / kPhase) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

BlinkClock::Clock::time_point BlinkClock::NextPhaseChange(Clock::time_point t) const {
  // Integer division counts the whole phases gone by: 1200 ms after the start that is 2, so the
  // change is at 1500 ms. Exactly on a boundary the result is the following one.
  return start_ + ((t - start_) / kPhase + 1) * kPhase;
}

RgbImage LivePicture(const Screen& screen, const Font& font, BlinkPhase phase) {
  RgbImage image;
  DrawLiveRows(screen, font, phase, 1, Screen::kRows, image);
  return image;
}

template <int Channels>
void DrawLiveRows(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                  int last_row, PixelImage<Channels>& image) {
  // The rows must be fresh before the bar is drawn: inverting pixels that still held it would
  // erase it.
  RenderRows(screen, font, phase, first_row, last_row, image);
  if (!screen.caret_visible || screen.caret_row < first_row || screen.caret_row > last_row) return;
  const int left = 8 * (screen.caret_column - 1);
  const int top = 16 * (screen.caret_row - 1);
  if (screen.caret_in_composition) {
    // Inverted, so that it shows in the clause's reverse video too.
    for (int y = top; y < top + 16; ++y) {
      for (int x = left; x < left + 2; ++x) {
        const Rgb c = image.At(x, y);
        image.Set(x, y,
                  {static_cast<uint8_t>(255 - c.r), static_cast<uint8_t>(255 - c.g),
                   static_cast<uint8_t>(255 - c.b)});
      }
    }
  } else if (phase == BlinkPhase::Shown) {
    for (int y = top + 14; y < top + 16; ++y) {
      for (int x = left; x < left + 8; ++x) image.Set(x, y, TextColour(7));
    }
  }
}

template void DrawLiveRows(const Screen&, const Font&, BlinkPhase, int, int, RgbImage&);
template void DrawLiveRows(const Screen&, const Font&, BlinkPhase, int, int, RgbaImage&);
