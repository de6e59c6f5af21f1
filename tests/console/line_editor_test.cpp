/*
 * Runs EditLine over scripted keys and checks the line it returns, the echo in the screen model,
 * the cursor, and the carets, bells and shows the device recorded. The script, cursor, window and
 * colour are set before the call, because one call takes keys until Enter or the end of input.
 * Lines are compared as UTF-8 but held in CP932, where a kana is two bytes and fills two columns.
 * The last test swaps in a device that delivers whole lines.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "console/screen_rows.h"
#include "console/text_plane.h"
#include "support/scripted_device.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

using Kind = Key::Kind;
using Caret = std::pair<int, int>;

// The console points at the scripted device, so keys is declared first and is destroyed last.
class LineEditorTest : public ::testing::Test {
 protected:
  LineEditorTest() { console.device = &keys; }
  // Edits one line and returns it as UTF-8. A missing line is recorded as a failure but yields an
  // empty string, so the caller's remaining checks still run.
  std::string Edit() {
    const auto line = EditLine(console);
    EXPECT_TRUE(line.has_value());
    return line ? Cp932ToUtf8(line->Bytes()) : "";
  }
  ScriptedDevice keys{ScriptedDevice::Delivery::Keys};
  Console console;
};

// Each case gets its own device and console, so the echo starts at row 1, column 1 and no text or
// cursor position carries over from the case before.
TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;
    std::string line;
  };
  const Case cases[] = {
      {"insert in the middle", [](ScriptedDevice& d) { d.Type("ac").Press(Kind::Left).Type("b"); },
       "abc"},
      {"backspace over a two-byte character",
       [](ScriptedDevice& d) { d.Type("あい").Press(Kind::Backspace).Type("う"); }, "あう"},
      {"delete at the start",
       [](ScriptedDevice& d) { d.Type("abc").Press(Kind::Home).Press(Kind::Delete); }, "bc"},
      {"right after home",
       [](ScriptedDevice& d) { d.Type("abc").Press(Kind::Home).Press(Kind::Right).Type("x"); },
       "axbc"},
      {"end after left",
       [](ScriptedDevice& d) {
         d.Type("abc").Press(Kind::Left).Press(Kind::Left).Press(Kind::End).Type("d");
       },
       "abcd"},
      {"clear line", [](ScriptedDevice& d) { d.Type("abc").Press(Kind::ClearLine).Type("d"); },
       "d"},
      {"nothing to erase",
       [](ScriptedDevice& d) {
         // The second Backspace finds an empty line, and Delete and Right find the caret behind
         // "b", the last character. All three must leave the line alone.
         d.Type("a")
             .Press(Kind::Backspace)
             .Press(Kind::Backspace)
             .Type("b")
             .Press(Kind::Delete)
             .Press(Kind::Right);
       },
       "b"},
      {"a paste is many characters",
       [](ScriptedDevice& d) { d.Paste("あいう").Press(Kind::Left).Press(Kind::Backspace); },
       "あう"},
      {"other keys do nothing", [](ScriptedDevice& d) { d.Type("a").Press(Kind::Other).Type("b"); },
       "ab"},
      {"empty line", [](ScriptedDevice&) {}, ""},
  };
  for (const Case& c : cases) {
    ScriptedDevice device(ScriptedDevice::Delivery::Keys);
    c.script(device);
    device.Press(Kind::Enter);
    Console fresh;
    fresh.device = &device;
    const auto line = EditLine(fresh);
    ASSERT_TRUE(line.has_value()) << c.what;
    EXPECT_EQ(Cp932ToUtf8(line->Bytes()), c.line) << c.what;
    EXPECT_EQ(RowText(fresh.model, 1), c.line) << c.what;  // the echo shows the line, nothing more
    EXPECT_EQ(CursorRow(fresh), 2) << c.what;
    EXPECT_EQ(CursorColumn(fresh), 1) << c.what;
    EXPECT_FALSE(fresh.model.caret_visible) << c.what;
  }
}

// The limit counts bytes, not characters. After 254 bytes "あ" would make 256 and is refused whole,
// "b" still fits as byte 255, and "c" is refused again, which gives two bells.
TEST_F(LineEditorTest, AKeyThatWouldPass255BytesBeepsAndInsertsNothing) {
  keys.Paste(std::string(254, 'a')).Type("あ").Type("b").Type("c").Press(Kind::Enter);
  EXPECT_EQ(Edit(), std::string(254, 'a') + "b");
  EXPECT_EQ(keys.bells, 2);
}

// Keys that are already waiting are taken together and drawn once, yet each refused key still
// beeps. The final "z" shows where the burst left the caret.
TEST_F(LineEditorTest, ABurstOfKeysIsDrawnOnceWhenItHasAllBeenTaken) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> burst;
    std::string line;
    Caret caret;  // after the burst
    int bells;
    int shows;  // the empty echo, "q", the whole burst, "z" where it goes in, the line end
  };
  // In the first case "q" and 254 of the 2000 x's reach 255 bytes, so 1746 beep and "z" beeps too.
  // Those 255 columns fill three rows of 80 and 15 cells of the fourth, which puts the caret at
  // column 16. The refused "z" draws nothing, hence one show fewer than in the other cases.
  const Case cases[] = {
      {"a paste past the limit",
       [](ScriptedDevice& d) { d.Type(std::string(2000, 'x')); },
       "q" + std::string(254, 'x'),
       {4, 16},
       1747,  // the burst's 1746 and "z" beep
       4},
      {"editing keys in it",
       [](ScriptedDevice& d) { d.Type("abc").Press(Kind::Left).Type("x").Press(Kind::Home); },
       "zqabxc",
       {1, 1},
       0,
       5},
      {"ending in a key that changes nothing",
       [](ScriptedDevice& d) { d.Type("ab").Press(Kind::Other); },
       "qabz",
       {1, 4},
       0,
       5},
  };
  for (const Case& c : cases) {
    ScriptedDevice device(ScriptedDevice::Delivery::Keys);
    device.Type("q").Burst([&] { c.burst(device); }).Type("z").Press(Kind::Enter);
    Console fresh;
    fresh.device = &device;
    const auto line = EditLine(fresh);
    ASSERT_TRUE(line.has_value()) << c.what;
    EXPECT_EQ(Cp932ToUtf8(line->Bytes()), c.line) << c.what;
    EXPECT_EQ(device.shows, c.shows) << c.what;
    ASSERT_GE(device.carets.size(), 3u) << c.what;
    // Index 0 is the caret of the empty echo, 1 the caret after "q" and 2 the caret after the
    // whole burst.
    EXPECT_EQ(device.carets[2], c.caret) << c.what;
    EXPECT_EQ(device.bells, c.bells) << c.what;
  }
}

// Enter ends the line wherever the caret stands. Here it is between "x" and "c", and "c" must be
// neither cut off nor moved to the next row.
TEST_F(LineEditorTest, EnterInsideABurstEndsTheLineAsTyped) {
  keys.Burst([&] { keys.Type("abc").Press(Kind::Left).Type("x").Press(Kind::Enter); });
  EXPECT_EQ(Edit(), "abxc");
  EXPECT_EQ(RowText(console.model, 1), "abxc");
  EXPECT_EQ(CursorRow(console), 2);
  EXPECT_EQ(keys.shows, 2) << "the empty echo, then the whole line with its line end";
}

// "あ" moves the caret two columns, from 11 to 13, and Left steps back over both. Home returns to
// column 10, where the edit began, not to column 1.
TEST_F(LineEditorTest, CaretFollowsTheEditingPosition) {
  MoveCursor(console, 3, 10);
  keys.Type("aあ").Press(Kind::Left).Press(Kind::Home).Press(Kind::End).Press(Kind::Enter);
  Edit();
  const std::vector<Caret> expected = {{3, 10}, {3, 11}, {3, 13}, {3, 11}, {3, 10}, {3, 13}};
  EXPECT_EQ(keys.carets, expected);
}

TEST_F(LineEditorTest, EchoWrapsAndScrollsInsideTheWindow) {
  SetTextWindow(console, 7, 22);
  // Row 21 lies in the window and must scroll with the echo. Rows 6 and 23 border the window and
  // must stay put.
  for (const int r : {6, 21, 23}) console.model.At(r, 1).byte = 'M';
  MoveCursor(console, 22, 75);
  keys.Type("abcdefghij").Press(Kind::Enter);
  EXPECT_EQ(Edit(), "abcdefghij");
  // Once "f" filled column 80 the caret's row came into the window, then Enter scrolled again.
  ASSERT_EQ(keys.carets.size(), 11u);
  // The first caret is that of the empty echo, so index 5 follows "e": column 75 plus 5 is 80.
  EXPECT_EQ(keys.carets[5], (Caret{22, 80}));
  EXPECT_EQ(keys.carets[6], (Caret{22, 1}));
  EXPECT_EQ(keys.carets[10], (Caret{22, 5}));
  EXPECT_EQ(RowText(console.model, 19), "M");  // the row above the echo went up with it
  EXPECT_EQ(RowText(console.model, 20, 75), "abcdef");
  EXPECT_EQ(RowText(console.model, 21), "ghij");
  EXPECT_EQ(RowText(console.model, 22), "");
  EXPECT_EQ(RowText(console.model, 6), "M");
  EXPECT_EQ(RowText(console.model, 23), "M");
  EXPECT_EQ(CursorRow(console), 22);
  EXPECT_EQ(CursorColumn(console), 1);
}

// From column 75 the echo puts "abcdef" on row 1 and "ghij" on row 2. Five deletions pull the rest
// back to columns 75 to 79, so row 2 has to be blanked.
TEST_F(LineEditorTest, DeletingFromAWrappedLineBlanksWhatItLeft) {
  MoveCursor(console, 1, 75);
  keys.Type("abcdefghij").Press(Kind::Home);
  for (int i = 0; i < 5; ++i) keys.Press(Kind::Delete);
  keys.Press(Kind::Enter);
  EXPECT_EQ(Edit(), "fghij");
  EXPECT_EQ(RowText(console.model, 1, 75), "fghij");
  EXPECT_EQ(RowText(console.model, 2), "");
  EXPECT_EQ(CursorRow(console), 2);
}

// The two kana first fill columns 77 to 80. With "x" in front, "あ" moves to 78 and 79, and "い" no
// longer fits in column 80 alone, so it goes to row 2 undivided.
TEST_F(LineEditorTest, TwoByteCharacterPushedOverColumn80MovesWhole) {
  MoveCursor(console, 1, 77);
  keys.Type("あい").Press(Kind::Home).Type("x").Press(Kind::Enter);
  EXPECT_EQ(Edit(), "xあい");
  EXPECT_EQ(RowText(console.model, 1, 77), "xあ");
  EXPECT_EQ(console.model.At(1, 80).byte, ' ');  // no longer the second byte of い
  EXPECT_EQ(RowText(console.model, 2), "い");
  EXPECT_EQ(CursorRow(console), 3);
}

// "a" takes column 79 and "あ" goes straight to row 2, so the echo never fills column 80. Only
// cells the echo itself filled may be blanked when the line shrinks.
TEST_F(LineEditorTest, ColumnEightySkippedByTheEchoKeepsWhatItHeld) {
  console.model.At(1, 80).byte = 'Z';
  MoveCursor(console, 1, 79);
  keys.Type("aあ").Press(Kind::Backspace).Press(Kind::Enter);
  EXPECT_EQ(Edit(), "a");
  EXPECT_EQ(RowText(console.model, 1, 79), "aZ");
  EXPECT_EQ(RowText(console.model, 2), "");
}

TEST_F(LineEditorTest, EchoTakesTheCurrentColour) {
  SetColour(console, 5);
  keys.Type("ab").Press(Kind::Enter);
  Edit();
  EXPECT_EQ(console.model.At(1, 1).colour, 5);
  EXPECT_EQ(console.model.At(1, 2).colour, 5);
}

// The echo starts where the printed text ended, so the transcript takes in both the typed line and
// its line end.
TEST_F(LineEditorTest, EchoAtTheFlowPositionJoinsTheFlow) {
  PrintText(console, Sjis("＞"));
  keys.Type("abc").Press(Kind::Enter);
  Edit();
  EXPECT_EQ(keys.Transcript(), "＞abc\n");
}

// The cursor was moved away from the end of the printed text, so neither the echo nor its line end
// may reach the transcript.
TEST_F(LineEditorTest, EchoElsewhereStaysOutOfTheFlow) {
  PrintText(console, Sjis("x"));
  MoveCursor(console, 5, 1);
  keys.Type("abc").Press(Kind::Enter);
  Edit();
  EXPECT_EQ(keys.Transcript(), "x");
}

// The typed "ab" is not returned, but the screen is left as after Enter: echo kept, cursor at the
// start of a new row, caret hidden.
TEST_F(LineEditorTest, EndOfInputEndsTheLineAndThrows) {
  keys.Type("ab").Press(Kind::EndOfInput);
  EXPECT_THROW(EditLine(console), InputEnded);
  EXPECT_EQ(RowText(console.model, 1), "ab");
  EXPECT_EQ(CursorRow(console), 2);
  EXPECT_EQ(CursorColumn(console), 1);
  EXPECT_FALSE(console.model.caret_visible);
}

TEST_F(LineEditorTest, CtrlDDeletesInALineAndEndsAnEmptyOne) {
  keys.Type("abc").Press(Kind::Home).Press(Kind::EndOrDelete).Press(Kind::Enter);
  EXPECT_EQ(Edit(), "bc");
  // Emptiness is judged by what the line holds now: once "x" is erased, the same key that deleted
  // "a" above ends the input.
  keys.Type("x").Press(Kind::Backspace).Press(Kind::EndOrDelete);
  EXPECT_THROW(EditLine(console), InputEnded);
}

// "abc" fills columns 78 to 80 of the only row, so a fresh row can come only from scrolling the
// echo out of the window. The line is still returned whole.
TEST_F(LineEditorTest, OneRowWindowStillEndsOnAFreshRow) {
  for (const int r : {4, 6}) console.model.At(r, 1).byte = 'M';
  SetTextWindow(console, 5, 5);
  MoveCursor(console, 5, 78);
  keys.Type("abc").Press(Kind::Enter);
  EXPECT_EQ(Edit(), "abc");
  EXPECT_EQ(RowText(console.model, 4), "M");
  EXPECT_EQ(RowText(console.model, 5), "");
  EXPECT_EQ(RowText(console.model, 6), "M");
  EXPECT_EQ(CursorColumn(console), 1);
}

// EditLine has three outcomes here: a line, nullopt for a line the device refused, and InputEnded
// once the script has run out. Each one moves the cursor down a row.
TEST(LineDevice, LinesAreEchoedAsTheyCame) {
  ScriptedDevice lines;
  lines.TypeLine("あ,b").RefuseLine();
  Console console;
  console.device = &lines;
  EXPECT_EQ(EditLine(console), Sjis("あ,b"));
  EXPECT_EQ(RowText(console.model, 1), "あ,b");
  EXPECT_EQ(EditLine(console), std::nullopt);
  EXPECT_EQ(RowText(console.model, 2), "");
  EXPECT_EQ(CursorRow(console), 3);
  EXPECT_THROW(EditLine(console), InputEnded);
  EXPECT_EQ(CursorRow(console), 4);
}

}  // namespace
