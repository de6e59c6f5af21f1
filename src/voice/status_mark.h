// voice/status_mark.h — the blinking status mark at the top right of the window.
#pragma once

#include "text/sjis_string.h"

struct RunPart;

// Prints the text blinking at row 7, column 62, and puts the cursor back where it was.
void ShowStatusMark(RunPart& run, const SjisString& text);
// Blanks the mark's 14 cells and puts the cursor back where it was.
void EraseStatusMark(RunPart& run);
