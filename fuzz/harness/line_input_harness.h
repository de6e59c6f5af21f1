// fuzz/harness/line_input_harness.h — the item rules of line input on arbitrary bytes.
//
// The item of a line is a run of its own characters; an item without quotes holds no comma,
// neither starts with a blank nor ends with a space, and is its own item when typed again; a
// quoted item holds no quote; a line without comma and quote is never refused. A lead byte
// takes the byte after it as its second byte, so a comma or quote there is no delimiter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/cursor_walk.h"
#include "console/line_input.h"

namespace fuzz {

// An empty result when the rules hold; otherwise what was wrong.
inline std::string CheckLineInput(std::string_view bytes) {
  const SjisString typed{bytes.substr(0, SjisString::kMaxBytes)};
  const std::optional<SjisString> item = TakeInputItem(typed);
  const std::vector<std::string_view> characters = SplitCharacters(typed.View());
  const auto blank = [](std::string_view c) {
    return c == " " || c == "\t" || c == "\n" || c == "\x81\x40";
  };
  size_t first = 0;
  while (first < characters.size() && blank(characters[first])) ++first;
  const bool quoted = first < characters.size() && characters[first] == "\"";
  if (!item) {
    for (const std::string_view c : characters) {
      if (c == "," || c == "\"") return {};
    }
    return "a line without comma or quote was refused";
  }
  const std::string_view got = item->View();
  if (got.size() > typed.View().size()) return "the item is longer than the line";
  // Where the item lies: right after the blanks (and the opening quote).
  size_t start = 0;
  for (size_t k = 0; k < first + (quoted ? 1 : 0); ++k) start += characters[k].size();
  if (typed.View().substr(start, got.size()) != got) return "the item is not a run of the line";
  const std::vector<std::string_view> own = SplitCharacters(got);
  const auto holds = [&own](std::string_view wanted) {
    for (const std::string_view c : own) {
      if (c == wanted) return true;
    }
    return false;
  };
  if (quoted) return holds("\"") ? "a quoted item holds a quote" : "";
  if (holds(",")) return "an item without quotes holds a comma";
  if (!own.empty() && blank(own.front())) return "the item starts with a blank";
  if (!own.empty() && (own.back() == " " || own.back() == "\x81\x40")) {
    return "the item ends with a space";
  }
  const std::optional<SjisString> again = TakeInputItem(*item);
  if (!again || !(*again == *item)) return "the item is not its own item when typed again";
  return {};
}

}  // namespace fuzz
