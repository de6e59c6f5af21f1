/*
 * Turns what ncurses reads into actions for the terminal device. Key codes go through one switch,
 * while characters pass the checks for control keys first and only then become CP932 text.
 * Decoding keeps no state between calls. DefineExtraKeys changes the key table of ncurses itself,
 * so ncurses must be initialised before it runs.
 */
#include "terminal/terminal_keys.h"

#include <climits>
#include <cwchar>
#include <string>

#include "console/line_keys.h"
#include "text/charset.h"

namespace {

constexpr wint_t Control(char letter) { return static_cast<wint_t>(letter - 'A' + 1); }

TerminalInput Deliver(Key::Kind kind) { return {TerminalInput::Action::Deliver, Key{kind, {}}}; }

TerminalInput DecodeKeyCode(wint_t code) {
  switch (code) {
    case KEY_ENTER:
      return Deliver(Key::Kind::Enter);
    case KEY_BACKSPACE:
      return Deliver(Key::Kind::Backspace);
    case KEY_DC:
      return Deliver(Key::Kind::Delete);
    case KEY_LEFT:
      return Deliver(Key::Kind::Left);
    case KEY_RIGHT:
      return Deliver(Key::Kind::Right);
    case KEY_HOME:
      return Deliver(Key::Kind::Home);
    case KEY_END:
      return Deliver(Key::Kind::End);
    case KEY_RESIZE:
      return {TerminalInput::Action::Resize, {}};
    case KEY_F(12):
      return {TerminalInput::Action::Screenshot, {}};
    default:
      return Deliver(Key::Kind::Other);
  }
}

// The order of the checks matters: carriage return and line feed are also Ctrl-M and Ctrl-J, so
// they must be taken as Enter before the letter lookup sees them.
TerminalInput DecodeCharacter(wint_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return Deliver(Key::Kind::Enter);
    case 0x7F:
      return Deliver(Key::Kind::Backspace);
    case Control('Z'):
      return {TerminalInput::Action::Suspend, {}};
    default:
      break;
  }
  if (ch >= Control('A') && ch <= Control('Z')) {
    // Turns the code back into its letter: 5 gives 'A' + (5 - 1) = 'E'. A letter without a line
    // key falls through and ends as Other.
    if (const auto kind = LineKeyOfLetter(static_cast<char>('A' + (ch - Control('A')))))
      return Deliver(*kind);
  }
  if (ch < 0x20 || (ch >= 0x80 && ch < 0xA0)) return Deliver(Key::Kind::Other);
  // ASCII stands for itself in CP932; a paste is mostly ASCII.
  if (ch < 0x7F) {
    return {TerminalInput::Action::Deliver,
            Key{Key::Kind::Text, SjisString(std::string(1, static_cast<char>(ch)))}};
  }
  char utf8[MB_LEN_MAX];
  std::mbstate_t state{};
  // wcrtomb writes the encoding of the locale and the next step reads UTF-8, so this needs a UTF-8
  // locale.
  const size_t length = std::wcrtomb(utf8, static_cast<wchar_t>(ch), &state);
  if (length == static_cast<size_t>(-1)) return {TerminalInput::Action::Refuse, {}};
  const auto cp932 = Utf8ToCp932(std::string_view(utf8, length));
  if (!cp932) return {TerminalInput::Action::Refuse, {}};
  return {TerminalInput::Action::Deliver, Key{Key::Kind::Text, SjisString(*cp932)}};
}

}  // namespace

TerminalInput DecodeTerminalKey(int status, wint_t ch) {
  return status == KEY_CODE_YES ? DecodeKeyCode(ch) : DecodeCharacter(ch);
}

void DefineExtraKeys() {
  struct Sequence {
    const char* bytes;
    int code;
  };
  // vt220 and rxvt style Home and End, and the cursor-mode forms.
  static constexpr Sequence kSequences[] = {
      {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
      {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
  };
  for (const auto& s : kSequences) {
    // Only 0 means unbound: a positive code is an existing binding and -1 a prefix of longer ones,
    // and both stay as they are.
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.code);
  }
}
