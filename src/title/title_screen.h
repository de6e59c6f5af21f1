// title/title_screen.h — the animated title picture drawn at start-up.
#pragma once

#include "console/console.h"

// Draws the picture and the two title lines; leaves colour 7 and the cursor at row 5, column 1.
void ShowTitleScreen(Console& console);
void DrawPanel(Console& console, int colour, int x1, int y1, int x2, int y2);
