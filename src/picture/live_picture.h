// picture/live_picture.h — what a device that shows the picture draws while the run goes on:
// the blinking in its current phase and the caret.
#pragma once

#include <chrono>

#include "console/screen.h"
#include "picture/font.h"
#include "picture/renderer.h"

// The blinking cycle of a device, counted from the moment it was made.
class BlinkClock {
 public:
  using Clock = std::chrono::steady_clock;
  // Each half of the cycle.
  static constexpr std::chrono::milliseconds kPhase{500};

  BlinkPhase PhaseAt(Clock::time_point t) const;
  Clock::time_point NextPhaseChange(Clock::time_point t) const;

 private:
  Clock::time_point start_ = Clock::now();
};

// The screen in `phase` with the caret where a line is being typed: a line under its cell in the
// shown phase, or, inside the text the input method composes, a bar before its cell that stays.
RgbImage LivePicture(const Screen& screen, const Font& font, BlinkPhase phase);
// The same for the text rows `first_row` to `last_row` (from 1), over what `image` holds there.
template <int Channels>
void DrawLiveRows(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                  int last_row, PixelImage<Channels>& image);
