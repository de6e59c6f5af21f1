// console/bell_and_pause.h — the bell, pauses and the title's pacing.
#pragma once

#include <chrono>

#include "console/console.h"

void SoundBell(Console& console);
// Waits n seconds or until a key is pressed (the key is taken).
void PauseSeconds(Console& console, int n);
// A short pause between animation steps; no pause on a stream device.
void Pace(Console& console, std::chrono::milliseconds pause);
// Hands the model to the device to be drawn.
void Show(Console& console);
