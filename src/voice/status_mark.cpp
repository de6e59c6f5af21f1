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

void ShowStatusMark(RunPart& run, const SjisString& text) {
  const SavedCursor saved = SaveCursor(run.Console);
  MoveCursor(run.Console, kMarkRow, kMarkColumn);
  SetColour(run.Console, kBlinkingWhite);
  PrintTextLine(run.Console, text);
  SetColour(run.Console, kWhite);
  MoveCursor(run.Console, saved.row, saved.column);
}

void EraseStatusMark(RunPart& run) {
  const SavedCursor saved = SaveCursor(run.Console);
  MoveCursor(run.Console, kMarkRow, kMarkColumn);
  PrintBlanks(run.Console, kMarkCells);
  MoveCursor(run.Console, saved.row, saved.column);
}
