/*
 * Checks that a status mark can be shown and erased without disturbing the dialogue. The cursor
 * must be where it was after both calls, and the text colour after the first. One state runs
 * through the test, so each step builds on the screen the step before left.
 */
#include "voice/status_mark.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/colour_codes.h"
#include "console/screen_rows.h"
#include "console/text_plane.h"
#include "record/dialogue_state.h"
#include "text/literal.h"

namespace {

TEST(StatusMarkTest, TheMarkBlinksAtTheTopRightWhileTheCursorStaysWhereTheDialogueIs) {
  auto state = std::make_unique<DialogueState>();
  SetTextWindow(state->Console, 7, 22);
  MoveCursor(state->Console, 12, 5);
  ShowStatusMark(*state, Sjis("【思考中‥‥】"));
  EXPECT_EQ(RowText(state->Console.model, 7, 62), "【思考中‥‥】");
  EXPECT_EQ(state->Console.model.At(7, 62).colour, kBlinkingWhite);
  EXPECT_EQ(CursorRow(state->Console), 12);
  EXPECT_EQ(CursorColumn(state->Console), 5);
  // What the dialogue prints next is white again, where it was.
  PrintText(state->Console, Sjis("x"));
  EXPECT_EQ(RowText(state->Console.model, 12), "    x");
  EXPECT_EQ(state->Console.model.At(12, 5).colour, kWhite);

  EraseStatusMark(*state);
  EXPECT_EQ(RowText(state->Console.model, 7, 62), "");
  EXPECT_EQ(CursorRow(state->Console), 12);
  // Column 6 and not 5, because the printed "x" moved the cursor on by one.
  EXPECT_EQ(CursorColumn(state->Console), 6);
}

}  // namespace
