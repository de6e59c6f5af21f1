// console/cursor_walk.h — how a walk through a text moves the cursor over the cells of the rows;
// shared by printing and the echo of the line editor.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "text/sjis_string.h"

// What a character does when it is printed.
enum class CharacterEffect {
  Shown,    // fills one cell per byte (NUL and a lone lead byte included)
  LineEnd,  // CR or LF
  Bell,     // BEL: sounds, fills nothing
};

// Bytes of the character at byte i: a lead byte and the byte after it, or one byte (a lead
// byte that ends the text stands alone).
inline size_t CharacterLength(std::string_view text, size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Calls f on every character of a text, in order.
template <typename F>
void ForEachCharacter(std::string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharacterLength(text, i);
    f(text.substr(i, length));
    i += length;
  }
}

// The characters of a text, in order.
inline std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  ForEachCharacter(text, [&](std::string_view character) { characters.push_back(character); });
  return characters;
}

// A lead byte that ends its text stands alone as a character of one byte.
inline bool IsLoneLead(std::string_view character) {
  return character.size() == 1 && IsLeadByte(static_cast<unsigned char>(character[0]));
}

inline CharacterEffect EffectOf(std::string_view character) {
  if (character.size() == 1 && (character[0] == '\r' || character[0] == '\n')) {
    return CharacterEffect::LineEnd;
  }
  if (character.size() == 1 && character[0] == '\a') return CharacterEffect::Bell;
  return CharacterEffect::Shown;
}

// Whether a character `width` cells wide needs a line end before it: the cursor is past the
// end, or a two-byte character would start in the last column (it is never split).
inline bool NeedsMoveOn(int column, bool past_end, int width) {
  return past_end || column + width - 1 > Screen::kColumns;
}

// The cursor after a character `width` cells wide was placed at `column`.
inline void MovePast(int& column, bool& past_end, int width) {
  column += width;
  if (column > Screen::kColumns) {
    column = Screen::kColumns;
    past_end = true;
  }
}

// Where the next character appears: past the end of a row that is column 1 of the next row,
// of the same row on the window's bottom row.
inline int EffectiveRow(const Screen& s) {
  return s.past_end && s.row < s.window_bottom ? s.row + 1 : s.row;
}
inline int EffectiveColumn(const Screen& s) { return s.past_end ? 1 : s.column; }

// The window's rows move up by one: the top row is lost, the bottom row becomes blank.
void ScrollWindow(Screen& screen);
