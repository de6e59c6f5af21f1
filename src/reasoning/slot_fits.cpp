#include "reasoning/slot_fits.h"

#include <algorithm>
#include <string_view>

#include "reasoning/wildcard.h"
#include "text/shared_texts.h"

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

void AppendSentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                            uint64_t hash, const SjisString& query, std::vector<int>& sentences) {
  if (pattern.Empty()) {
    for (int s = 0; s < index.sentence_count; ++s) sentences.push_back(s);
    return;
  }
  const size_t k = static_cast<size_t>(slot - 1);
  const size_t first = sentences.size();
  int fitting_words = 0;
  const auto add_word = [&](int word) {
    const std::span<const int> of_word = index.in_slot[k][word];
    sentences.insert(sentences.end(), of_word.begin(), of_word.end());
    ++fitting_words;
  };
  const int equal = index.WordNumber(pattern.View(), hash);
  if (equal >= 0) add_word(equal);
  if (pattern == WildcardSlotKey()) {
    for (const int word : index.slot_words[k]) {
      if (word != equal &&
          FitsWildcard(query.View(), index.words[static_cast<size_t>(word)].View()))
        add_word(word);
    }
  } else if (!index.name_pairs.empty()) {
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
  }
  if (fitting_words > 1) {
    std::sort(sentences.begin() + static_cast<std::ptrdiff_t>(first), sentences.end());
    sentences.erase(
        std::unique(sentences.begin() + static_cast<std::ptrdiff_t>(first), sentences.end()),
        sentences.end());
  }
}
