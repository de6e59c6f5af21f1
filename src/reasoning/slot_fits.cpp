#include "reasoning/slot_fits.h"

#include <algorithm>
#include <string_view>

#include "reasoning/wildcard.h"

namespace {

size_t CommonPrefix(std::string_view a, std::string_view b) {
  const size_t most = std::min(a.size(), b.size());
  size_t n = 0;
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

size_t CommonSuffix(std::string_view a, std::string_view b) {
  const size_t most = std::min(a.size(), b.size());
  size_t n = 0;
  while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

// The name-pair test of one word, for words with too many replacements to list: `text` must
// agree with the word before the replaced name and after it.
bool FitsThroughSomeNamePair(const KnowledgeIndex& index, std::string_view word,
                             std::string_view text) {
  const size_t prefix = CommonPrefix(word, text);
  const size_t suffix = CommonSuffix(word, text);
  for (const auto& [name, partner] : index.name_pairs) {
    if (text.size() + name.size() != word.size() + partner.size() || word.size() < name.size())
      continue;
    const size_t rest = word.size() - name.size();  // bytes of the word outside the name
    const size_t first = rest > suffix ? rest - suffix : 0;
    // Positions run from the first byte to the last one, never behind the word.
    const size_t last = std::min({prefix, rest, word.size() - 1});
    for (size_t at = first; at <= last && !word.empty(); ++at) {
      if (word.substr(at, name.size()) == name && text.substr(at, partner.size()) == partner)
        return true;
    }
  }
  return false;
}

}  // namespace

SentenceSet SentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                             const SjisString& query) {
  static const SjisString wildcard_slot("?");
  SentenceSet fitting(index.sentence_count);
  if (pattern.Empty()) {
    fitting.AddAll(index.sentence_count);
    return fitting;
  }
  const std::vector<std::vector<int>>& sentences_of = index.in_slot[static_cast<size_t>(slot - 1)];
  const auto add_word = [&](int word) {
    for (const int s : sentences_of[static_cast<size_t>(word)]) fitting.Add(s);
  };
  if (const int equal = index.WordNumber(pattern.View()); equal >= 0) add_word(equal);
  if (pattern == wildcard_slot) {
    for (const int word : index.slot_words[static_cast<size_t>(slot - 1)]) {
      if (FitsWildcard(query.View(), index.words[static_cast<size_t>(word)].View())) add_word(word);
    }
    return fitting;
  }
  if (index.name_pairs.empty()) return fitting;
  const uint64_t hash = HashText(pattern.View());
  auto it = std::lower_bound(index.variants.begin(), index.variants.end(), hash,
                             [](const NameVariant& v, uint64_t h) { return v.hash < h; });
  for (; it != index.variants.end() && it->hash == hash; ++it) {
    const std::string_view word = index.words[static_cast<size_t>(it->word)].View();
    if (ReplacementGives(index, word, it->pair_and_at & 255, it->pair_and_at >> 8,
                         pattern.View())) {
      add_word(it->word);
    }
  }
  for (const int word : index.crowded_words) {
    if (FitsThroughSomeNamePair(index, index.words[static_cast<size_t>(word)].View(),
                                pattern.View())) {
      add_word(word);
    }
  }
  return fitting;
}
