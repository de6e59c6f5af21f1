/*
 * Shows a blinking text at a fixed place on the screen and blanks it again, each time returning
 * the cursor to where it stood.
 */
#include "record/status_mark.h"

#include "console/colour_codes.h"
#include "console/text_plane.h"
#include "record/dialogue_state.h"

namespace {
constexpr int kMarkRow = 7;  // the top row of the text window
constexpr int kMarkColumn = 62;
// Erasing blanks columns 62 to 75, so a wider text would leave its tail behind.
constexpr int kMarkCells = 14;

void SaveCursor(DialogueState& state) {
  state.SavedColumn = CursorColumn(state.Console);
  state.SavedRow = CursorRow(state.Console);
}
}  // namespace

void ShowStatusMark(DialogueState& state, const SjisString& text) {
  SaveCursor(state);
  MoveCursor(state.Console, kMarkRow, kMarkColumn);
  SetColour(state.Console, kBlinkingWhite);
  PrintTextLine(state.Console, text);
  // The earlier colour is not saved: later text prints white whatever was set before.
  SetColour(state.Console, kWhite);
  MoveCursor(state.Console, state.SavedRow, state.SavedColumn);
}

void EraseStatusMark(DialogueState& state) {
  SaveCursor(state);
  MoveCursor(state.Console, kMarkRow, kMarkColumn);
  PrintBlanks(state.Console, kMarkCells);
  MoveCursor(state.Console, state.SavedRow, state.SavedColumn);
}
