/*
 * Passes bell, pauses and drawing on to the console's device; without one each call returns at
 * once, so nothing waits.
 */
#include "console/bell_and_pause.h"

#include "console/device.h"

void SoundBell(Console& console) {
  if (console.device) console.device->Bell();
}

void PauseSeconds(Console& console, int n) {
  if (!console.device) return;
  Show(console);
  const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(n);
  // Taking the key here keeps it out of the next line typed.
  if (console.device->WaitForKey(console.model, deadline)) console.device->NextKey(console.model);
}

void Pace(Console& console, std::chrono::milliseconds pause) {
  if (console.device) console.device->Pace(console.model, pause);
}

void Show(Console& console) {
  if (console.device) console.device->Show(console.model);
}
