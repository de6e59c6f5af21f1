// picture/live_picture.h — what a device that shows the picture draws while the run goes on:
// the blinking in its current phase, the caret, the text the input method composes.
#pragma once

#include <chrono>
#include <string_view>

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

// The screen in `phase`; where a line is being typed, the text being composed (UTF-8) at the
// caret, else the caret itself in the shown phase.
RgbImage LivePicture(const Screen& screen, const Font& font, BlinkPhase phase,
                     std::string_view composition);
