#include "picture/live_picture.h"

BlinkPhase BlinkClock::PhaseAt(Clock::time_point t) const {
  return ((t - start_) / kPhase) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

BlinkClock::Clock::time_point BlinkClock::NextPhaseChange(Clock::time_point t) const {
  return start_ + ((t - start_) / kPhase + 1) * kPhase;
}

RgbImage LivePicture(const Screen& screen, const Font& font, BlinkPhase phase,
                     std::string_view composition) {
  RgbImage image = RenderScreen(screen, font, phase);
  if (!screen.caret_visible) return image;
  if (!composition.empty()) {
    DrawComposition(image, font, screen.caret_row, screen.caret_column, composition);
  } else if (phase == BlinkPhase::Shown) {
    const int left = 8 * (screen.caret_column - 1);
    const int top = 16 * (screen.caret_row - 1);
    for (int y = top + 14; y < top + 16; ++y) {
      for (int x = left; x < left + 8; ++x) image.Set(x, y, TextColour(7));
    }
  }
  return image;
}
