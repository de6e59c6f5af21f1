// console/line_keys.h — the Ctrl letters that edit a line: the same at the terminal, in the
// window and on the page (web/site/page.js, held to this table by a test).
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
