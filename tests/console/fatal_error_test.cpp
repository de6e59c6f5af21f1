/*
 * The tests run FatalError with different stop causes and read the result from the console's rows,
 * or from the transcript when a device is attached. The report is a message, the place of the stop
 * and a request for a key, each on its own row. With a device the call also discards typed keys
 * and then waits for one.
 */
#include "console/fatal_error.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_rows.h"
#include "console/text_plane.h"
#include "support/scripted_device.h"
#include "text/literal.h"

namespace {

// No device is attached, so the call returns without a key. The cursor must end on row 4, below
// the three printed rows.
TEST(FatalError, MessagesOfTheCauses) {
  struct Case {
    RunStopped stop;
    std::string message;
  };
  // For a system failure the detail text itself is the message; the other causes have fixed texts.
  // What the screen's character set cannot hold becomes a single question mark, be it an emoji of
  // several bytes or one invalid byte.
  const Case cases[] = {
      {{FatalCause::ArgumentOutOfRange, "LeftPart", ""}, "引数が許される範囲ではありません(ERR=5)"},
      {{FatalCause::IndexOutOfRange, "Matches", ""}, "配列の添字が許される範囲にありません(ERR=9)"},
      {{FatalCause::NoRoomForTexts, "SjisString", ""}, "文字領域が足りません(ERR=14)"},
      {{FatalCause::SystemFailure, "AppendText", "書き込めません: No space left"},
       "書き込めません: No space left"},
      {{FatalCause::SystemFailure, "OpenKnowledgeFile", "開けません 😀!"}, "開けません ?!"},
      {{FatalCause::SystemFailure, "OpenKnowledgeFile", "bad \xff byte"}, "bad ? byte"},
  };
  for (const Case& c : cases) {
    Console console;
    FatalError(console, c.stop);
    EXPECT_EQ(RowText(console.model, 1), c.message);
    EXPECT_EQ(RowText(console.model, 2), "(stopped in " + c.stop.where + ")");
    EXPECT_EQ(RowText(console.model, 3), "何かキーを押してください");
    EXPECT_EQ(CursorRow(console), 4);
  }
}

// The case of 80 cells is the delicate one: the row is exactly full, and the message must go to
// row 2, not leave row 2 empty and start on row 3. At 0 cells the cursor already stands on a fresh
// row, so row 1 is used.
TEST(FatalError, StartsOnANewRowWithoutAnEmptyOne) {
  struct Case {
    int printed;  // cells printed before the stop
    int message_row;
  };
  for (const Case& c : {Case{0, 1}, Case{3, 2}, Case{80, 2}}) {
    Console console;
    PrintText(console, SjisString(std::string(static_cast<size_t>(c.printed), 'x')));
    FatalError(console, {FatalCause::ArgumentOutOfRange, "MiddlePart", ""});
    EXPECT_EQ(RowText(console.model, c.message_row), "引数が許される範囲ではありません(ERR=5)")
        << c.printed;
  }
}

TEST(FatalError, DiscardsTypedKeysAndWaitsForOne) {
  ScriptedDevice keys(ScriptedDevice::Delivery::Keys);
  keys.Press(Key::Kind::Other).Press(Key::Kind::Enter);
  Console console;
  console.device = &keys;
  FatalError(console, {FatalCause::IndexOutOfRange, "ChainTable", ""});
  EXPECT_EQ(keys.discards, 1);
  EXPECT_FALSE(keys.ScriptDone());  // one key taken, the next one left
  EXPECT_EQ(keys.Transcript(),
            "配列の添字が許される範囲にありません(ERR=9)\n(stopped in "
            "ChainTable)\n何かキーを押してください\n");
}

// Nothing is scripted, so the wait meets the end of input at once; the call must return, as an
// exception leaving it would fail the test.
TEST(FatalError, EndOfInputCountsAsTheKey) {
  ScriptedDevice lines;
  Console console;
  console.device = &lines;
  FatalError(console, {FatalCause::NoRoomForTexts, "SjisString", ""});
  EXPECT_EQ(lines.discards, 1);
}

}  // namespace
