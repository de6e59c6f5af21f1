// console/line_keys.h — the Ctrl letters that edit a line and the keys that deliver nothing: the
// same at the terminal, in the window and on the page (web/site/page.js, held to these tables by
// a test).
#pragma once

#include <array>
#include <optional>

#include "console/device.h"

struct LineKey {
  char letter;     // Ctrl and this letter, upper case
  Key::Kind kind;  // the key it stands for
};

inline constexpr std::array<LineKey, 8> kLineKeys{{
    {'U', Key::Kind::ClearLine},
    {'A', Key::Kind::Home},
    {'E', Key::Kind::End},
    {'B', Key::Kind::Left},
    {'F', Key::Kind::Right},
    {'H', Key::Kind::Backspace},
    {'C', Key::Kind::EndOfInput},
    {'D', Key::Kind::EndOrDelete},
}};

// The keys that deliver nothing by themselves, by their role: they neither edit the line nor end
// a pause. Each device that is given such keys maps its own names of them to these roles (the
// window SDL's keysyms, the page the DOM's key names); a terminal is given none of them.
enum class SilentKey {
  Modifier,     // Shift, Ctrl, Alt, the logo key, AltGr: they change the key pressed with them
  Lock,         // Caps Lock, Num Lock
  InputMethod,  // the input method's own keys: what it makes comes as text
  Typing,       // a key whose character comes as text
  Focus,        // a key that moves the focus between the page's controls (Tab)
};

inline constexpr std::array<SilentKey, 5> kSilentKeys{{SilentKey::Modifier, SilentKey::Lock,
                                                       SilentKey::InputMethod, SilentKey::Typing,
                                                       SilentKey::Focus}};

// The key that Ctrl and `letter` (either case) stands for; nullopt for a letter that edits
// nothing.
[[nodiscard]] constexpr std::optional<Key::Kind> LineKeyOfLetter(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const LineKey& key : kLineKeys) {
    if (key.letter == upper) return key.kind;
  }
  return std::nullopt;
}
