#include "terminal/typed_bytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <vector>

#include "text/charset.h"

namespace {

// The bindings of a keypad terminal: cursor keys in application mode, Home in two forms, DEL
// as Backspace.
int Lookup(std::string_view sequence) {
  static const std::map<std::string, int> kBound = {
      {"\x1bOD", KEY_LEFT},  {"\x1bOC", KEY_RIGHT},   {"\x1b[H", KEY_HOME},
      {"\x1b[1~", KEY_HOME}, {"\x1b[24~", KEY_F(12)}, {"\x7f", KEY_BACKSPACE},
  };
  for (const auto& [bound, code] : kBound) {
    if (bound == sequence) return code;
    if (bound.starts_with(sequence)) return -1;
  }
  return 0;
}

// A key as the cases write it: its kind, and the text of a Text key in UTF-8.
std::string Describe(const TerminalInput& input) {
  switch (input.action) {
    case TerminalInput::Action::Refuse:
      return "refused";
    case TerminalInput::Action::Screenshot:
      return "F12";
    case TerminalInput::Action::Resize:
      return "resize";
    case TerminalInput::Action::Suspend:
      return "suspend";
    case TerminalInput::Action::Deliver:
      break;
  }
  switch (input.key.kind) {
    case Key::Kind::Text:
      return Cp932ToUtf8(input.key.text.Bytes());
    case Key::Kind::Enter:
      return "Enter";
    case Key::Kind::Backspace:
      return "Backspace";
    case Key::Kind::Left:
      return "Left";
    case Key::Kind::Right:
      return "Right";
    case Key::Kind::Home:
      return "Home";
    case Key::Kind::ClearLine:
      return "ClearLine";
    case Key::Kind::EndOfInput:
      return "EndOfInput";
    case Key::Kind::Other:
      return "Other";
    default:
      return "?";
  }
}

class TypedBytesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
};

TEST_F(TypedBytesTest, BlocksOfBytesBecomeTheKeysNcursesWouldGive) {
  struct Case {
    std::vector<std::string> blocks;      // as the reads bring them
    std::vector<std::string> keys;        // taken while more may come
    std::vector<std::string> at_the_end;  // taken once nothing more came
  };
  const Case cases[] = {
      {{"aあ b"}, {"a", "あ", " ", "b"}, {}},
      {{"\xE3\x81", "\x82z"}, {"あ", "z"}, {}},  // a character split between two reads
      {{"x\xE3\x81"}, {"x"}, {}},                // its last byte never came: nothing yet
      {{"ab\x1bOD"
        "c"},
       {"a", "b", "Left", "c"},
       {}},
      {{"\x1bO", "C"}, {"Right"}, {}},  // a sequence split between two reads
      {{"\x1bO"}, {}, {"Other", "O"}},  // a sequence that stopped: ESC, then its text
      {{"\x1b"
        "x"},
       {"Other", "x"},
       {}},  // no key begins so: ESC, then the text
      {{"\x1b[1~\x1b[H"}, {"Home", "Home"}, {}},
      {{"\x1b[24~"}, {"F12"}, {}},
      {{"\x1b[2"}, {}, {"Other", "[", "2"}},
      {{"a\x7f\r\x15\x03"}, {"a", "Backspace", "Enter", "ClearLine", "EndOfInput"}, {}},
      {{"\x01\x1f\x1a"}, {"Home", "Other", "suspend"}, {}},  // Ctrl-A; a control key without a use
      {{"\xFF"
        "a"},
       {"refused", "a"},
       {}},                              // not UTF-8
      {{"😀ぬ"}, {"refused", "ぬ"}, {}},  // no CP932 form
      {{std::string("a\0b", 3)}, {"a", "Other", "b"}, {}},
  };
  for (const Case& c : cases) {
    TypedBytes typed(Lookup);
    std::vector<std::string> keys;
    for (const std::string& block : c.blocks) {
      typed.Add(block);
      while (const auto input = typed.Next(false)) keys.push_back(Describe(*input));
    }
    EXPECT_EQ(keys, c.keys) << c.blocks[0];
    std::vector<std::string> at_the_end;
    while (const auto input = typed.Next(true)) at_the_end.push_back(Describe(*input));
    EXPECT_EQ(at_the_end, c.at_the_end) << c.blocks[0];
  }
}

TEST_F(TypedBytesTest, ClearDropsWhatWasNotTaken) {
  TypedBytes typed(Lookup);
  typed.Add("ab");
  ASSERT_TRUE(typed.Next(false));
  typed.Clear();
  EXPECT_TRUE(typed.Empty());
  EXPECT_FALSE(typed.Next(true));
  typed.Add("c");
  EXPECT_EQ(Describe(*typed.Next(false)), "c");
}

}  // namespace
