// console/text_plane.h — printing, the cursor and the text window.
#pragma once

#include "console/console.h"
#include "text/sjis_string.h"

void SetGraphicsMode(Console& console);
// Blanks the window's cells, sets every pixel to index 0, cursor to the window's top row.
void ClearScreen(Console& console);
// Blanks the window's cells only.
void ClearTextWindow(Console& console);
void SetTextWindow(Console& console, int top, int bottom);
void ResetTextWindow(Console& console);
void MoveCursor(Console& console, int row, int column);
int CursorRow(const Console& console);
int CursorColumn(const Console& console);
void SetColour(Console& console, int colour_code);
// The text walks by characters on its own: a lead byte that ends it stands alone.
void PrintText(Console& console, const SjisString& text);
// The pieces of a line, one PrintText each, with nothing between them.
template <typename... Texts>
void PrintPieces(Console& console, const Texts&... pieces) {
  (PrintText(console, pieces), ...);
}
void PrintTextLine(Console& console, const SjisString& text);
void PrintBlanks(Console& console, int n);
// One line end: column 1 of the next row, scrolling the window on its bottom row.
void MakeLineEnd(Console& console);
