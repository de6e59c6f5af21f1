// terminal/terminal_colours.h — the colours of the screen model as terminal colour numbers.
#pragma once

#include "terminal/terminal_frame.h"

// How many colours the terminal has, and so how the graphics plane is shown.
enum class ColourDepth {
  None,     // no colours: text only
  Eight,    // the eight text colours; the graphics are not shown
  Indexed,  // 256 colours: the graphics through the 6 × 6 × 6 cube and the grey ramp
  Direct,   // 24-bit colour numbers (red << 16 | green << 8 | blue)
};

// The depth for the terminal's number of colours (ncurses' COLORS).
ColourDepth ChooseColourDepth(int colours);

// The terminal colour number of a text colour code (its base colour 0–7: black, blue, green,
// cyan, red, magenta, yellow, white).
int TextColourNumber(ColourDepth depth, int colour_code);

// The terminal colour number nearest to `colour`; black with fewer than 256 colours.
int GraphicsColourNumber(ColourDepth depth, Rgb colour);
