/*
 * Drives a Console through printing, cursor, window, colour and clearing calls, then checks the
 * cells, pixels and flags of its model. Rows and columns count from 1 in the calls and in At(),
 * while the raw cells array counts rows from 0. Contents are read either cell by cell or through
 * RowText; since RowText shows NUL as a blank and drops trailing blanks, tests that must tell NUL
 * from a blank look at the bytes. Each test, or each case of a loop, starts with a new Console, so
 * no cursor, window or colour carries over.
 */
#include "console/text_plane.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_rows.h"
#include "support/scripted_device.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

// Built from a count, because a string literal would end at its first NUL. Each NUL fills a cell
// with byte 0 and moves the cursor on, so these six take columns 1 to 6.
const SjisString kIndent(std::string(6, '\0'));

// The position as the console reports it, which can differ from the model's own row: once column
// 80 is filled, model.row is still 1 and past_end is set, yet the reported position is {2, 1}.
struct Cursor {
  int row;
  int column;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor CursorOf(const Console& console) { return {CursorRow(console), CursorColumn(console)}; }

// Every cell of the text plane gets a mark that tells its row; every pixel an index.
void FillScreen(Console& console) {
  // Row 1 gets 'A', row 22 gets 'V' and row 25 gets 'Y', so a row that moved can be told by its
  // letter.
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c)
      console.model.At(r, c).byte = static_cast<unsigned char>('A' + r - 1);
  }
  for (int i = 0; i < Screen::kWidth * Screen::kHeight; ++i)
    console.model.pixels[static_cast<size_t>(i)] = i % 16;
}

TEST(Printing, IndentThenPromptPutsPromptInColumnsSevenAndEight) {
  Console console;
  PrintText(console, kIndent + Sjis("＞"));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(console.model.At(1, c).byte, 0) << c;
  // The two bytes of "＞" in CP932 are 0x81 0x84, one to a cell.
  EXPECT_EQ(console.model.At(1, 7).byte, 0x81);
  EXPECT_EQ(console.model.At(1, 8).byte, 0x84);
  EXPECT_EQ(CursorOf(console), (Cursor{1, 9}));
}

TEST(Printing, TwoByteCharacterAtColumnEightyMovesToTheNextRowWhole) {
  Console console;
  // Written straight into the model, so the cursor stays where it is. The mark shows whether
  // printing touches the cell that is too narrow for both bytes.
  console.model.At(1, 80).byte = 'x';
  MoveCursor(console, 1, 80);
  PrintText(console, Sjis("あ"));
  EXPECT_EQ(console.model.At(1, 80).byte, 'x');  // column 80 keeps what it held
  EXPECT_EQ(RowText(console.model, 2), "あ");
  EXPECT_EQ(CursorOf(console), (Cursor{2, 3}));
}

TEST(Printing, TwoByteCharacterInColumnsSeventyNineAndEightyFits) {
  Console console;
  // 78 one-byte characters leave exactly columns 79 and 80 for the two bytes of the kana.
  PrintText(console, SjisString(std::string(78, 'a')) + Sjis("あ"));
  EXPECT_EQ(RowText(console.model, 1, 79), "あ");
  EXPECT_TRUE(console.model.past_end);
  EXPECT_EQ(CursorOf(console), (Cursor{2, 1}));
  // The pending move to row 2 is made once: "b" lands there, not on row 3.
  PrintText(console, Sjis("b"));
  EXPECT_EQ(RowText(console.model, 2), "b");
}

TEST(Printing, OneByteCharacterAfterColumnEightyGoesToTheNextRow) {
  Console console;
  PrintText(console, SjisString(std::string(80, 'a')));
  // Filling column 80 does not change the row yet; the move waits for the next character.
  EXPECT_EQ(console.model.row, 1);
  EXPECT_TRUE(console.model.past_end);
  PrintText(console, Sjis("b"));
  EXPECT_EQ(RowText(console.model, 1), std::string(80, 'a'));
  EXPECT_EQ(RowText(console.model, 2), "b");
}

// A line end right after a full row only completes the pending move. If it added one of its own,
// "next" would land on row 3. Forty kana of two bytes fill the same 80 cells as eighty one-byte
// letters.
TEST(Printing, LineOfExactlyEightyCellsLeavesNoEmptyRow) {
  std::string forty_kana;
  for (int i = 0; i < 40; ++i) forty_kana += "あ";
  for (const SjisString& text : {SjisString(std::string(80, 'a')), Sjis(forty_kana)}) {
    Console console;
    PrintTextLine(console, text);
    EXPECT_EQ(CursorOf(console), (Cursor{2, 1}));
    PrintTextLine(console, Sjis("next"));
    EXPECT_EQ(RowText(console.model, 2), "next");
    EXPECT_EQ(CursorOf(console), (Cursor{3, 1}));
  }
}

TEST(Printing, LineEndOnTheWindowsBottomRowScrollsOnlyTheWindow) {
  Console console;
  FillScreen(console);
  const Screen before = console.model;
  SetTextWindow(console, 7, 22);
  MoveCursor(console, 22, 1);
  PrintTextLine(console, Sjis("last"));
  const Screen& after = console.model;
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(after.cells[r - 1], before.cells[r - 1]) << r;
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(after.cells[r - 1], before.cells[r - 1]) << r;
  // After a scroll by one, row r holds what row r + 1 held; cells[r] is row r + 1 because the
  // array counts from 0. The loop ends at 20, as row 21 takes the old row 22, which "last" had
  // partly overwritten.
  for (int r = 7; r <= 20; ++r) EXPECT_EQ(after.cells[r - 1], before.cells[r]) << r;
  // Four cells of the old row 22 were overwritten, and its mark 'V' remains in the other 76.
  EXPECT_EQ(RowText(after, 21), "last" + std::string(76, 'V'));
  EXPECT_EQ(RowText(after, 22), "");
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_EQ(CursorOf(console), (Cursor{22, 1}));
}

// Four lines in a window of two rows scroll it twice, pushing out "one" and "two". No line end
// follows "four", so it stays on the bottom row.
TEST(Printing, TextLongerThanTheWindowScrollsItSeveralTimes) {
  Console console;
  SetTextWindow(console, 3, 4);
  PrintText(console, Sjis("one\ntwo\nthree\nfour"));
  EXPECT_EQ(RowText(console.model, 3), "three");
  EXPECT_EQ(RowText(console.model, 4), "four");
  EXPECT_EQ(RowText(console.model, 5), "");
}

TEST(Printing, ControlBytes) {
  ScriptedDevice device;
  Console console;
  console.device = &device;
  // The length 8 is given so that the string runs on past its NUL to the final 'd'. CR alone and
  // LF alone each end a line here, which puts "b" on row 2 and "c" on row 3.
  PrintText(console, SjisString(std::string("a\rb\nc\a\0d", 8)));
  EXPECT_EQ(RowText(console.model, 1), "a");
  EXPECT_EQ(RowText(console.model, 2), "b");
  EXPECT_EQ(console.model.At(3, 1).byte, 'c');  // the bell fills no cell
  EXPECT_EQ(console.model.At(3, 2).byte, 0);    // NUL fills one
  EXPECT_EQ(console.model.At(3, 3).byte, 'd');
  EXPECT_EQ(device.bells, 1);
}

// A lead byte with no second byte behind it is stored as it is and moves the cursor by one cell,
// from column 2 to 3.
TEST(Printing, LoneLeadByteAtTheEndFillsOneCell) {
  Console console;
  PrintText(console, SjisString("a\x82"));
  EXPECT_EQ(console.model.At(1, 2).byte, 0x82);
  EXPECT_EQ(CursorOf(console), (Cursor{1, 3}));
}

TEST(Printing, CellsTakeTheCurrentColourCode) {
  Console console;
  SetColour(console, 23);
  // The kana takes cells 1 and 2, and both halves must carry the colour. The later change to 7
  // leaves cells already printed as they were.
  PrintText(console, Sjis("あb"));
  SetColour(console, 7);
  PrintText(console, Sjis("c"));
  EXPECT_EQ(console.model.At(1, 1).colour, 23);
  EXPECT_EQ(console.model.At(1, 2).colour, 23);
  EXPECT_EQ(console.model.At(1, 3).colour, 23);
  EXPECT_EQ(console.model.At(1, 4).colour, 7);
}

TEST(Printing, BlanksMoveTheCursorLikeText) {
  Console console;
  PrintBlanks(console, 14);
  EXPECT_EQ(CursorOf(console), (Cursor{1, 15}));
  PrintBlanks(console, 0);
  EXPECT_EQ(CursorOf(console), (Cursor{1, 15}));
}

TEST(Cursor, PositionPastTheEndOfARow) {
  struct Case {
    int row;
    Cursor expected;
  };
  // With the window at rows 7 to 22, a character in column 80 moves the reported position to the
  // next row, except on row 22, where it stays on the window's bottom row at column 1.
  for (const Case& c : {Case{7, {8, 1}}, Case{21, {22, 1}}, Case{22, {22, 1}}}) {
    Console console;
    SetTextWindow(console, 7, 22);
    MoveCursor(console, c.row, 80);
    PrintText(console, Sjis("z"));
    EXPECT_EQ(CursorOf(console), c.expected) << c.row;
  }
}

TEST(Cursor, WindowOperationsPlaceTheCursor) {
  Console console;
  SetTextWindow(console, 7, 22);
  EXPECT_EQ(CursorOf(console), (Cursor{7, 1}));
  MoveCursor(console, 15, 40);
  EXPECT_EQ(CursorOf(console), (Cursor{15, 40}));
  ResetTextWindow(console);
  EXPECT_EQ(CursorOf(console), (Cursor{1, 1}));
  EXPECT_EQ(console.model.window_top, 1);
  EXPECT_EQ(console.model.window_bottom, 25);
  // A window of a single row is valid, since top and bottom may be equal.
  SetTextWindow(console, 25, 25);
  EXPECT_EQ(CursorOf(console), (Cursor{25, 1}));
}

TEST(Cursor, ArgumentsOutsideTheirRangeStopTheRunWithErr5) {
  struct Case {
    const char* what;
    void (*call)(Console&);
    const char* where;
  };
  // The window is rows 7 to 22 for each case, so rows 6 and 23 are on the screen but still
  // refused. The column cases use row 10, inside the window, so that only the column is out of
  // range.
  const Case cases[] = {
      {"row above the window", [](Console& c) { MoveCursor(c, 6, 1); }, "MoveCursor"},
      {"row below the window", [](Console& c) { MoveCursor(c, 23, 1); }, "MoveCursor"},
      {"column 0", [](Console& c) { MoveCursor(c, 10, 0); }, "MoveCursor"},
      {"column 81", [](Console& c) { MoveCursor(c, 10, 81); }, "MoveCursor"},
      {"top row 0", [](Console& c) { SetTextWindow(c, 0, 5); }, "SetTextWindow"},
      {"bottom row 26", [](Console& c) { SetTextWindow(c, 1, 26); }, "SetTextWindow"},
      {"top below bottom", [](Console& c) { SetTextWindow(c, 5, 4); }, "SetTextWindow"},
      {"colour 32", [](Console& c) { SetColour(c, 32); }, "SetColour"},
      {"colour -1", [](Console& c) { SetColour(c, -1); }, "SetColour"},
  };
  for (const Case& c : cases) {
    Console console;
    SetTextWindow(console, 7, 22);
    try {
      c.call(console);
      // Reached only when the call returns without throwing.
      ADD_FAILURE() << c.what << ": no stop";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.cause, FatalCause::ArgumentOutOfRange) << c.what;
      EXPECT_EQ(stop.where, c.where) << c.what;
    }
  }
}

TEST(Clearing, TextWindowOnlyAndWholeScreen) {
  for (const bool whole : {false, true}) {
    Console console;
    FillScreen(console);
    const Screen before = console.model;
    SetTextWindow(console, 7, 22);
    // Moved away from the window's top left, so that the check for {7, 1} shows that clearing
    // brings the cursor back.
    MoveCursor(console, 12, 30);
    whole ? ClearScreen(console) : ClearTextWindow(console);
    for (int r = 1; r <= 25; ++r) {
      // Holds for both calls: ClearScreen too blanks only the window's rows of text and leaves
      // rows 1 to 6 and 23 to 25. What it does beyond ClearTextWindow is set the pixels to 0.
      const bool inside = r >= 7 && r <= 22;
      EXPECT_EQ(RowText(console.model, r),
                inside ? "" : std::string(80, static_cast<char>('A' + r - 1)))
          << r;
    }
    EXPECT_EQ(CursorOf(console), (Cursor{7, 1}));
    if (whole) {
      for (const uint8_t p : console.model.pixels) ASSERT_EQ(p, 0);
    } else {
      EXPECT_EQ(console.model.pixels, before.pixels);
    }
  }
}

TEST(GraphicsMode, IsRecorded) {
  Console console;
  SetGraphicsMode(console);
  EXPECT_TRUE(console.model.graphics_mode);
}

}  // namespace
