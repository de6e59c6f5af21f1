/*
 * Prints CP932 text into the screen model and keeps its cursor, window and colour. Printed text
 * and line ends go through PrintCharacter, which places cells, moves the cursor and scrolls within
 * the window. It also extends the flow, the plain device's copy of the text, as long as the cursor
 * stands where the flow left it. Nothing here draws; the changes stay in the model until a device
 * shows it.
 */
#include "console/text_plane.h"

#include <string_view>

#include "console/bell_and_pause.h"
#include "console/cursor_walk.h"
#include "console/flow.h"
#include "console/graphics.h"
#include "text/run_stop.h"

namespace {

void BlankWindow(Screen& s) {
  for (int r = s.window_top; r <= s.window_bottom; ++r)
    s.cells[static_cast<size_t>(r - 1)].fill(Cell{});
}

void PlaceCursor(Screen& s, int row, int column) {
  s.row = row;
  s.column = column;
  s.past_end = false;
}

// The cursor to column 1 of the next row, scrolling on the window's bottom row.
void MoveToNextRow(Screen& s) {
  // Scrolling leaves the row number as it is: the bottom row has just been blanked and takes the
  // next text.
  if (s.row >= s.window_bottom) {
    ScrollWindow(s);
  } else {
    ++s.row;
  }
  s.column = 1;
  s.past_end = false;
}

void PrintCharacter(Console& console, std::string_view character) {
  Screen& s = console.model;
  // Asked before anything is printed, because printing moves the cursor away from the flow
  // position.
  const bool in_flow = AtFlowPosition(s);
  switch (EffectOf(character)) {
    case CharacterEffect::LineEnd:
      MoveToNextRow(s);
      break;
    case CharacterEffect::Bell:
      SoundBell(console);
      break;
    case CharacterEffect::Shown: {
      const int width = static_cast<int>(character.size());
      // The move to the next row is put off until a character needs it: after one in column 80 the
      // cursor waits with past_end set, so a full bottom row does not scroll by itself.
      if (NeedsMoveOn(s.column, s.past_end, width)) MoveToNextRow(s);
      for (int i = 0; i < width; ++i) {
        s.At(s.row, s.column + i) =
            Cell{static_cast<unsigned char>(character[static_cast<size_t>(i)]),
                 static_cast<unsigned char>(s.colour), IsLoneLead(character)};
      }
      MovePast(s.column, s.past_end, width);
      break;
    }
  }
  if (in_flow) {
    AppendToFlow(s, character);
    // Pinning the flow to the new cursor lets the next character count as flow too.
    PinFlowToCursor(s);
  }
}

}  // namespace

void ScrollWindow(Screen& s) {
  // Rows are copied from the top down, so each is read before it is overwritten. With a window of
  // 7 to 22, rows 8 to 22 move to 7 to 21 and row 22 is blanked; a window of one row is just
  // blanked.
  for (int r = s.window_top; r < s.window_bottom; ++r) {
    s.cells[static_cast<size_t>(r - 1)] = s.cells[static_cast<size_t>(r)];
  }
  s.cells[static_cast<size_t>(s.window_bottom - 1)].fill(Cell{});
}

void SetGraphicsMode(Console& console) { console.model.graphics_mode = true; }

void ClearScreen(Console& console) {
  if (PictureSeen(console)) console.model.pixels.fill(0);
  ClearTextWindow(console);
}

void ClearTextWindow(Console& console) {
  Screen& s = console.model;
  BlankWindow(s);
  PlaceCursor(s, s.window_top, 1);
  // The flow follows the cursor here, so text printed after clearing still reaches the plain
  // device.
  PinFlowToCursor(s);
}

void SetTextWindow(Console& console, int top, int bottom) {
  if (top < 1 || top > bottom || bottom > Screen::kRows) {
    StopRun(FatalCause::ArgumentOutOfRange, "SetTextWindow");
  }
  Screen& s = console.model;
  s.window_top = top;
  s.window_bottom = bottom;
  PlaceCursor(s, top, 1);
  PinFlowToCursor(s);
}

void ResetTextWindow(Console& console) { SetTextWindow(console, 1, Screen::kRows); }

void MoveCursor(Console& console, int row, int column) {
  Screen& s = console.model;
  if (row < s.window_top || row > s.window_bottom || column < 1 || column > Screen::kColumns) {
    StopRun(FatalCause::ArgumentOutOfRange, "MoveCursor");
  }
  // The flow is not pinned here, unlike in SetTextWindow: text printed at a position away from the
  // flow's stays out of it.
  PlaceCursor(s, row, column);
}

int CursorRow(const Console& console) { return EffectiveRow(console.model); }

int CursorColumn(const Console& console) { return EffectiveColumn(console.model); }

void SetColour(Console& console, int colour_code) {
  // The highest code is 7 + 8 + 16 = 31: the last base colour, reversed and blinking.
  if (colour_code < 0 || colour_code > 31) StopRun(FatalCause::ArgumentOutOfRange, "SetColour");
  console.model.colour = colour_code;
}

void PrintText(Console& console, const SjisString& text) {
  ForEachCharacter(text.View(),
                   [&](std::string_view character) { PrintCharacter(console, character); });
}

void PrintTextLine(Console& console, const SjisString& text) {
  PrintText(console, text);
  MakeLineEnd(console);
}

void PrintBlanks(Console& console, int n) {
  if (n < 0) StopRun(FatalCause::ArgumentOutOfRange, "PrintBlanks");
  PrintText(console, SjisString(std::string(static_cast<size_t>(n), ' ')));
}

void MakeLineEnd(Console& console) { PrintCharacter(console, "\n"); }
