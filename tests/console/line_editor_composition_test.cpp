// The text an input method composes, inside the line being typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/screen_rows.h"
#include "support/scripted_device.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

using Kind = Key::Kind;

// A scripted keyboard that keeps the screen as it stood before each key was taken.
class SnapshotDevice : public ScriptedDevice {
 public:
  SnapshotDevice() : ScriptedDevice(Delivery::Keys) {}
  Key NextKey(Screen& screen) override {
    seen.push_back(screen);
    return ScriptedDevice::NextKey(screen);
  }
  SnapshotDevice& Compose(std::string_view utf8, size_t caret, size_t clause = 0,
                          size_t clause_end = 0) {
    Add(Key{Kind::Composing, {}, Composition{Sjis(utf8), caret, clause, clause_end}});
    return *this;
  }
  std::vector<Screen> seen;
};

// How the cells of a row look: typed ".", composed "p", the clause being converted "c".
std::string Looks(const Screen& screen, int row, int last) {
  std::string shown;
  for (int column = 1; column <= last; ++column) {
    const Cell& cell = screen.At(row, column);
    const char* mark = !cell.composing ? "." : (cell.colour & 8) ? "c" : "p";
    shown += mark;
  }
  return shown;
}

TEST(LineEditorComposition, StandsAtTheCaretAndPushesTheRestOfTheLineOn) {
  SnapshotDevice keys;
  keys.Type("すき").Press(Kind::Home);
  keys.Compose("かな", 1).Compose("かな", 2).Compose("", 0);
  keys.Paste("かな").Press(Kind::Enter);
  Console console;
  console.device = &keys;
  const auto line = EditLine(console);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(Cp932ToUtf8(line->Bytes()), "かなすき");
  // Before the second composition: かな composed in columns 1 to 4, すき after it, the caret
  // inside the composition after か.
  const Screen& composing = keys.seen[4];
  EXPECT_EQ(RowText(composing, 1), "かなすき");
  EXPECT_EQ(Looks(composing, 1, 9), "pppp.....");
  EXPECT_TRUE(composing.caret_in_composition);
  EXPECT_EQ(composing.caret_column, 3);
  EXPECT_EQ(keys.seen[5].caret_column, 5);
  // The composition gone: the line as it was, the caret at its start.
  const Screen& gone = keys.seen[6];
  EXPECT_EQ(RowText(gone, 1), "すき");
  EXPECT_EQ(Looks(gone, 1, 9), ".........");
  EXPECT_FALSE(gone.caret_in_composition);
  EXPECT_EQ(gone.caret_column, 1);
}

TEST(LineEditorComposition, TheClauseBeingConvertedIsInReverseVideo) {
  SnapshotDevice keys;
  keys.Type("a");
  keys.Compose("今日は雨", 0, 0, 3).Compose("今日は雨", 3, 3, 4).Compose("", 0);
  keys.Paste("今日は雨").Press(Kind::Enter);
  Console console;
  console.device = &keys;
  EditLine(console);
  EXPECT_EQ(RowText(keys.seen[2], 1), "a今日は雨");
  EXPECT_EQ(Looks(keys.seen[2], 1, 10), ".ccccccpp.");
  EXPECT_EQ(Looks(keys.seen[3], 1, 10), ".ppppppcc.");
  EXPECT_EQ(keys.seen[3].caret_column, 8);
}

// The limit counts what is typed: a composition shows whole at the end of a nearly full line,
// and only what it commits may be refused.
TEST(LineEditorComposition, TheLimitCountsTypedTextOnly) {
  SnapshotDevice keys;
  keys.Paste(std::string(254, 'x'));
  keys.Compose("あいう", 3).Compose("", 0);
  keys.Paste("あいう").Paste("b").Press(Kind::Enter);
  Console console;
  console.device = &keys;
  const auto line = EditLine(console);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->Bytes(), std::string(254, 'x') + "b");
  EXPECT_EQ(keys.bells, 1);
  // 254 bytes fill rows 1 to 3 and 14 cells of row 4; あいう follows them.
  EXPECT_EQ(RowText(keys.seen[2], 4), std::string(14, 'x') + "あいう");
}

// The end of input while composing ends the line with what was typed, the composition wiped.
TEST(LineEditorComposition, IsNoPartOfALineThatEnds) {
  SnapshotDevice keys;
  keys.Type("ab").Press(Kind::Left);
  keys.Compose("かな", 2);
  Console console;
  console.device = &keys;
  EXPECT_THROW(EditLine(console), InputEnded);
  EXPECT_EQ(RowText(console.model, 1), "ab");
  EXPECT_EQ(Looks(console.model, 1, 6), "......");
}

}  // namespace
