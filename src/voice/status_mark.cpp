#include "voice/status_mark.h"

#include "console/colour_codes.h"
#include "console/text_plane.h"
#include "record/dialogue_state.h"

namespace {
constexpr int kMarkRow = 7;  // the top row of the text window
constexpr int kMarkColumn = 62;
constexpr int kMarkCells = 14;

// The cursor of the dialogue, kept while the mark is drawn.
struct SavedCursor {
  int row;
  int column;
};

SavedCursor SaveCursor(const Console& console) {
  return {CursorRow(console), CursorColumn(console)};
}
}  // namespace

void ShowStatusMark(DialogueState& state, const SjisString& text) {
  const SavedCursor saved = SaveCursor(state.Console);
  MoveCursor(state.Console, kMarkRow, kMarkColumn);
  SetColour(state.Console, kBlinkingWhite);
  PrintTextLine(state.Console, text);
  SetColour(state.Console, kWhite);
  MoveCursor(state.Console, saved.row, saved.column);
}

void EraseStatusMark(DialogueState& state) {
  const SavedCursor saved = SaveCursor(state.Console);
  MoveCursor(state.Console, kMarkRow, kMarkColumn);
  PrintBlanks(state.Console, kMarkCells);
  MoveCursor(state.Console, saved.row, saved.column);
}
