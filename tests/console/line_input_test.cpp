/*
 * Checks how a typed line becomes an input item, first with TakeInputItem on plain strings and
 * then through ReadLine with a prompt and a scripted device. ReadLine asks again until a line is
 * accepted, and throws InputEnded when there is no more input. Most of its tests call Show before
 * they compare the transcript.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/bell_and_pause.h"
#include "console/screen_rows.h"
#include "console/text_plane.h"
#include "support/scripted_device.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

// Six NUL bytes, which the transcripts below show as six blanks. The count is needed because a
// string literal would end at its first NUL.
const SjisString kIndent(std::string(6, '\0'));

// Spaces of both widths are trimmed at the ends but kept inside quotes. A half-width comma outside
// quotes, or text after the closing quote, refuses the line, while an unclosed quote runs to the
// end. Full-width commas and quotes are ordinary characters.
TEST(TakeInputItem, ItemRules) {
  struct Case {
    std::string typed;                // UTF-8
    std::optional<std::string> item;  // nullopt: refused
  };
  const Case cases[] = {
      {"　あなた　は　だれ　", "あなた　は　だれ"},
      {"  abc  ", "abc"},
      {"ａ，ｂ", "ａ，ｂ"},
      {"", ""},
      {"   ", ""},
      {"　　", ""},
      {"\t\n x", "x"},
      {"a b", "a b"},
      {"\"a, b\"", "a, b"},
      {"\"  a  \"", "  a  "},
      {"  \"quoted\"  　", "quoted"},
      {"\"open to the end, still", "open to the end, still"},
      {"\"\"", ""},
      {"”あ，い”", "”あ，い”"},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {",", std::nullopt},
      {"\"a\"b", std::nullopt},
      {"\"a\",b", std::nullopt},
      {"x\t", "x\t"},  // a tab is skipped in front only
  };
  for (const Case& c : cases) {
    const auto item = TakeInputItem(Sjis(c.typed));
    // An empty item is not a refusal: a blank line gives "", and only nullopt makes the line
    // invalid.
    if (c.item) {
      ASSERT_TRUE(item.has_value()) << c.typed;
      EXPECT_EQ(*item, Sjis(*c.item)) << c.typed;
    } else {
      EXPECT_FALSE(item.has_value()) << c.typed;
    }
  }
}

// A trim that looked only at the last two bytes of "ａ@" would find 0x81 0x40, the full-width
// space, and leave half a character behind.
TEST(TakeInputItem, WalksTwoByteCharactersWhole) {
  // ａ is 0x82 0x81: its second byte followed by "@" must not read as a full-width space.
  EXPECT_EQ(TakeInputItem(Sjis("ａ@")), Sjis("ａ@"));
  // A trailing full-width space after a two-byte character is removed.
  EXPECT_EQ(TakeInputItem(Sjis("ソ　")), Sjis("ソ"));
}

// Trimming affects only the returned item. The echo and the transcript keep the full-width spaces
// as typed.
TEST(ReadLine, ReturnsTheItemAndEchoesTheLineInTheFlow) {
  ScriptedDevice device;
  device.TypeLine("　たろう　");
  Console console;
  console.device = &device;
  SetTextWindow(console, 7, 22);
  PrintText(console, kIndent);
  EXPECT_EQ(ReadLine(console, Sjis("＞")), Sjis("たろう"));
  Show(console);
  EXPECT_EQ(device.Transcript(), "      ＞　たろう　\n");
  EXPECT_EQ(RowText(console.model, 7), "      ＞　たろう　");
  EXPECT_EQ(CursorRow(console), 8);
  EXPECT_EQ(CursorColumn(console), 1);
}

// The first line is refused for its comma, the second by the device, and both lead to the same
// message. The indent was printed by the caller, so only the prompt comes back.
TEST(ReadLine, RefusedLinesAreAskedAgainFromThePrompt) {
  ScriptedDevice device;
  device.TypeLine("a,b").RefuseLine().TypeLine("abc");
  Console console;
  console.device = &device;
  PrintText(console, kIndent);
  EXPECT_EQ(ReadLine(console, Sjis("＞")), Sjis("abc"));
  Show(console);
  EXPECT_EQ(device.Transcript(),
            "      ＞a,b\n"
            "\n"
            "再入力してください\n"
            "＞\n"
            "\n"
            "再入力してください\n"
            "＞abc\n");
}

TEST(ReadLine, EmptyPromptAddsNothing) {
  ScriptedDevice device;
  device.TypeLine("x,y").TypeLine("y");
  Console console;
  console.device = &device;
  EXPECT_EQ(ReadLine(console, SjisString()), Sjis("y"));
  Show(console);
  EXPECT_EQ(device.Transcript(), "x,y\n\n再入力してください\ny\n");
}

// The script is empty, so input ends right after the prompt, which still gets its line end.
TEST(ReadLine, EndOfInputMakesALineEndAndThrows) {
  ScriptedDevice device;
  Console console;
  console.device = &device;
  EXPECT_THROW(ReadLine(console, Sjis("＞")), InputEnded);
  Show(console);
  EXPECT_EQ(device.Transcript(), "＞\n");
}

TEST(ReadLine, WithoutADeviceInputHasEnded) {
  Console console;
  EXPECT_THROW(ReadLine(console, Sjis("＞")), InputEnded);
}

// The same retry over single keys. Row 4 keeps the leading space that the returned item has lost.
TEST(ReadLine, KeyDeviceRunsTheLineEditor) {
  ScriptedDevice device(ScriptedDevice::Delivery::Keys);
  device.TypeLine("a,b").TypeLine(" ok ");
  Console console;
  console.device = &device;
  EXPECT_EQ(ReadLine(console, Sjis("＞")), Sjis("ok"));
  EXPECT_EQ(RowText(console.model, 1), "＞a,b");
  EXPECT_EQ(RowText(console.model, 2), "");
  EXPECT_EQ(RowText(console.model, 3), "再入力してください");
  EXPECT_EQ(RowText(console.model, 4), "＞ ok");
  EXPECT_EQ(CursorRow(console), 5);
}

}  // namespace
