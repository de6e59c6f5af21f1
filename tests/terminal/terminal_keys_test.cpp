/*
 * Checks how a curses read result, a status paired with a wide character, is turned into an action
 * and an editor key. A table lists one input per row with the expected outcome, and a single loop
 * passes each row to DecodeTerminalKey. The fixture sets a UTF-8 locale before the test body runs.
 */
#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using Action = TerminalInput::Action;
using Kind = Key::Kind;

struct KeyCase {
  const char* name;
  int status;  // OK: a character; KEY_CODE_YES: a key code
  // Read together with the status: the same number can be a typed character under OK and a
  // function key under KEY_CODE_YES.
  wint_t ch;
  Action action;
  // Compared only when the action is Deliver; rows with another action carry Kind::Other as a
  // filler.
  Kind kind;
  const char* text;  // CP932 bytes of a Text key
};

class TerminalKeysTest : public ::testing::Test {
 protected:
  // The locale is process-wide. If the system lacks this one, setlocale returns null and the fatal
  // assertion keeps the test body from running.
  void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
};

TEST_F(TerminalKeysTest, KeysBecomeTheKeysOfTheLineEditor) {
  // Text rows expect CP932 bytes: U+3042 becomes 82 A0. U+301C must give 81 60, the code CP932
  // usually pairs with U+FF5E. The emoji and é have no CP932 form, so they are refused.
  const KeyCase cases[] = {
      {"Return", OK, '\r', Action::Deliver, Kind::Enter, ""},
      {"line feed", OK, '\n', Action::Deliver, Kind::Enter, ""},
      {"keypad Enter", KEY_CODE_YES, KEY_ENTER, Action::Deliver, Kind::Enter, ""},
      {"DEL", OK, 0x7F, Action::Deliver, Kind::Backspace, ""},
      {"Ctrl-H", OK, 8, Action::Deliver, Kind::Backspace, ""},
      {"Backspace key", KEY_CODE_YES, KEY_BACKSPACE, Action::Deliver, Kind::Backspace, ""},
      {"Delete", KEY_CODE_YES, KEY_DC, Action::Deliver, Kind::Delete, ""},
      {"Left", KEY_CODE_YES, KEY_LEFT, Action::Deliver, Kind::Left, ""},
      {"Right", KEY_CODE_YES, KEY_RIGHT, Action::Deliver, Kind::Right, ""},
      {"Home", KEY_CODE_YES, KEY_HOME, Action::Deliver, Kind::Home, ""},
      {"End", KEY_CODE_YES, KEY_END, Action::Deliver, Kind::End, ""},
      {"Ctrl-A", OK, 1, Action::Deliver, Kind::Home, ""},
      {"Ctrl-E", OK, 5, Action::Deliver, Kind::End, ""},
      {"Ctrl-B", OK, 2, Action::Deliver, Kind::Left, ""},
      {"Ctrl-F", OK, 6, Action::Deliver, Kind::Right, ""},
      {"Ctrl-U", OK, 21, Action::Deliver, Kind::ClearLine, ""},
      {"Ctrl-C", OK, 3, Action::Deliver, Kind::EndOfInput, ""},
      {"Ctrl-D", OK, 4, Action::Deliver, Kind::EndOrDelete, ""},
      {"Ctrl-Z", OK, 26, Action::Suspend, Kind::Other, ""},
      {"resize", KEY_CODE_YES, KEY_RESIZE, Action::Resize, Kind::Other, ""},
      {"F12", KEY_CODE_YES, KEY_F(12), Action::Screenshot, Kind::Other, ""},
      {"F1", KEY_CODE_YES, KEY_F(1), Action::Deliver, Kind::Other, ""},
      {"Tab", OK, '\t', Action::Deliver, Kind::Other, ""},
      {"Escape", OK, 27, Action::Deliver, Kind::Other, ""},
      {"a", OK, 'a', Action::Deliver, Kind::Text, "a"},
      {"blank", OK, ' ', Action::Deliver, Kind::Text, " "},
      {"あ", OK, 0x3042, Action::Deliver, Kind::Text, "\x82\xA0"},
      {"full-width space", OK, 0x3000, Action::Deliver, Kind::Text, "\x81\x40"},
      {"half-width katakana", OK, 0xFF71, Action::Deliver, Kind::Text, "\xB1"},
      {"wave dash, normalised", OK, 0x301C, Action::Deliver, Kind::Text, "\x81\x60"},
      {"minus sign, normalised", OK, 0x2212, Action::Deliver, Kind::Text, "\x81\x7C"},
      {"emoji", OK, 0x1F600, Action::Refuse, Kind::Other, ""},
      {"é", OK, 0xE9, Action::Refuse, Kind::Other, ""},
  };
  for (const KeyCase& c : cases) {
    // Failed expectations don't stop the loop, so the trace tells which row each failure belongs
    // to.
    SCOPED_TRACE(c.name);
    const TerminalInput input = DecodeTerminalKey(c.status, c.ch);
    EXPECT_EQ(input.action, c.action);
    if (input.action != Action::Deliver) continue;
    EXPECT_EQ(input.key.kind, c.kind);
    EXPECT_EQ(input.key.text.Bytes(), c.text);
  }
}

}  // namespace
