// reasoning/name_replacement.h — a word with the name of a name pair replaced by its partner.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Whether `name` stands at 0-based byte `at` of `word` and replacing it there by `partner`
// gives `text`.
inline bool ReplacementGives(std::string_view word, size_t at, std::string_view name,
                             std::string_view partner, std::string_view text) {
  if (at > word.size() || !word.substr(at).starts_with(name)) return false;
  const size_t rest = word.size() - at - name.size();
  return text.size() == at + partner.size() + rest && text.substr(0, at) == word.substr(0, at) &&
         text.substr(at, partner.size()) == partner &&
         text.substr(at + partner.size()) == word.substr(at + name.size());
}

// Whether replacing one occurrence of the name of some pair, at a byte of `word`, by its partner
// gives `text`. `pair_at(r)` gives row r, 0 to `rows` − 1, as a {name, partner} pair of texts.
template <typename PairAt>
bool SomeReplacementGives(int rows, PairAt&& pair_at, std::string_view word,
                          std::string_view text) {
  if (word.empty()) return false;
  size_t prefix = 0;  // bytes `word` and `text` agree on at their start
  size_t suffix = 0;  // and at their end
  const size_t shorter = std::min(word.size(), text.size());
  while (prefix < shorter && word[prefix] == text[prefix]) ++prefix;
  while (suffix < shorter && word[word.size() - 1 - suffix] == text[text.size() - 1 - suffix])
    ++suffix;
  for (int r = 0; r < rows; ++r) {
    const auto [name, partner] = pair_at(r);
    if (text.size() + name.size() != word.size() + partner.size() || word.size() < name.size())
      continue;
    // The text agrees with the word before the name and after it; the name stands at a byte of
    // the word, never behind it.
    const size_t rest = word.size() - name.size();
    const size_t first = rest > suffix ? rest - suffix : 0;
    const size_t last = std::min({prefix, rest, word.size() - 1});
    for (size_t at = first; at <= last; ++at) {
      if (ReplacementGives(word, at, name, partner, text)) return true;
    }
  }
  return false;
}
