/*
 * The flow is the running text collected in the model beside the screen's cells, and these tests
 * compare it with what was printed. Text joins the flow only when the cursor stands where the flow
 * left off; output elsewhere reaches the screen alone. Moving back to that place resumes the flow,
 * while setting a window or clearing starts it anew at the new cursor.
 */
#include "console/flow.h"

#include <gtest/gtest.h>

#include <string>

#include "console/text_plane.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

// Six zero bytes, given by count because a literal would end at the first one. They show as blanks
// in the flow.
const SjisString kIndent(std::string(6, '\0'));

std::string FlowOf(const Console& console) { return Cp932ToUtf8(console.model.flow); }

// What the dialogue does around its status mark: a detour to row 7, column 62 and back.
void StatusMark(Console& console, const char* mark) {
  // The position is read before the detour, since printing the mark moves the cursor too.
  const int row = CursorRow(console);
  const int column = CursorColumn(console);
  MoveCursor(console, 7, 62);
  SetColour(console, 23);
  PrintTextLine(console, Sjis(mark));
  SetColour(console, 7);
  MoveCursor(console, row, column);
}

TEST(Flow, SaidLinesShowTheIndentAsBlanks) {
  Console console;
  SetTextWindow(console, 7, 22);
  PrintText(console, kIndent);
  PrintTextLine(console, Sjis("＞おーい！　ぽにるーん！"));
  PrintText(console, kIndent + Sjis("＞"));
  EXPECT_EQ(FlowOf(console), "      ＞おーい！　ぽにるーん！\n      ＞");
}

// The flow holds logical lines: a wrap at column 80 adds no line end.
TEST(Flow, ControlBytesAndWraps) {
  struct Case {
    SjisString printed;
    bool with_line_end;
    std::string flow;
  };
  // Strings with control bytes carry an explicit length, without which the one holding a zero byte
  // would stop at "a". CR and LF each end a line, the bell vanishes and the zero byte becomes a
  // blank. Eighty cells followed by a line end give one "\n", not two; after 79 cells あ no longer
  // fits the row, yet the flow shows no break before it.
  const Case cases[] = {
      {SjisString(std::string("a\rb\nc", 5)), false, "a\nb\nc"},
      {SjisString(std::string("a\ab", 3)), false, "ab"},
      {SjisString(std::string("a\0b", 3)), false, "a b"},
      {SjisString(std::string(85, 'x')), false, std::string(85, 'x')},
      {SjisString(std::string(80, 'x')), true, std::string(80, 'x') + "\n"},
      {SjisString(std::string(79, 'x')) + Sjis("あ"), true, std::string(79, 'x') + "あ\n"},
  };
  for (const Case& c : cases) {
    Console console;
    c.with_line_end ? PrintTextLine(console, c.printed) : PrintText(console, c.printed);
    EXPECT_EQ(FlowOf(console), c.flow) << c.flow;
  }
}

TEST(Flow, StatusMarkDetourIsLeftOutAndTheFlowResumes) {
  Console console;
  SetTextWindow(console, 7, 22);
  PrintTextLine(console, Sjis("first"));
  PrintText(console, kIndent);
  StatusMark(console, "【思考中‥‥】");
  PrintTextLine(console, Sjis("second"));
  EXPECT_EQ(FlowOf(console), "first\n      second\n");
  EXPECT_EQ(console.model.At(7, 63).colour, 23);  // the mark is on the screen all the same
}

// Eighty cells leave the cursor past the end of the window's bottom row. The detour has to save
// and restore just that state, or the y would no longer continue the flow.
TEST(Flow, ResumesAfterADetourFromPastTheEndOfTheBottomRow) {
  Console console;
  SetTextWindow(console, 7, 22);
  MoveCursor(console, 22, 1);
  // Moving to row 22 by itself leaves the flow behind; pinning it here makes the x's part of it.
  PinFlowToCursor(console.model);
  PrintText(console, SjisString(std::string(80, 'x')));
  StatusMark(console, "【準備中‥‥】");
  PrintText(console, Sjis("y"));
  EXPECT_EQ(FlowOf(console), std::string(80, 'x') + "y");
}

// After "ab" the flow waits at row 1, column 3, so moving there is what lets "c" join it.
TEST(Flow, OutputAwayFromTheFlowWaitsUntilTheCursorComesBack) {
  Console console;
  PrintText(console, Sjis("ab"));
  MoveCursor(console, 5, 1);
  PrintText(console, Sjis("elsewhere"));
  MoveCursor(console, 1, 3);
  PrintText(console, Sjis("c"));
  EXPECT_EQ(FlowOf(console), "abc");
}

// The title is printed away from the flow and stays out of it. Each start then ties the flow to
// wherever the cursor is, so y is appended straight after the x already collected, with no line
// end between.
TEST(Flow, WindowAndClearingStartANewFlowAtTheNewCursor) {
  struct Case {
    const char* what;
    void (*start)(Console&);
  };
  const Case cases[] = {
      {"SetTextWindow", [](Console& c) { SetTextWindow(c, 7, 22); }},
      {"ResetTextWindow", [](Console& c) { ResetTextWindow(c); }},
      {"ClearScreen", [](Console& c) { ClearScreen(c); }},
      {"ClearTextWindow", [](Console& c) { ClearTextWindow(c); }},
  };
  for (const Case& c : cases) {
    Console console;
    PrintText(console, Sjis("x"));
    MoveCursor(console, 3, 14);
    PrintTextLine(console, Sjis("title"));
    c.start(console);
    PrintText(console, Sjis("y"));
    EXPECT_EQ(FlowOf(console), "xy") << c.what;
  }
}

}  // namespace
