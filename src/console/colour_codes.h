// console/colour_codes.h — the colour codes the program prints in (SetColour): a base colour,
// plus 8 for reverse video, plus 16 for blinking.
#pragma once

constexpr int kCyan = 3;            // the program's name in the farewell banner
constexpr int kWhite = 7;           // all ordinary text
constexpr int kBlinkingWhite = 23;  // the status mark and the presenter line
