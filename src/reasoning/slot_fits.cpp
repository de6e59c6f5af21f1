#include "reasoning/slot_fits.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "reasoning/name_replacement.h"
#include "reasoning/wildcard.h"
#include "text/shared_texts.h"

void AppendSentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                            uint64_t hash, const SjisString& query, std::vector<int>& sentences) {
  assert(slot >= 1 && slot <= 3);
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
      const auto& [name, partner] = index.name_pairs[static_cast<size_t>(it->pair_and_at & 255)];
      if (ReplacementGives(word, static_cast<size_t>(it->pair_and_at >> 8), name, partner,
                           pattern.View())) {
        add_word(it->word);
      }
    }
    for (const int word : index.crowded_words) {
      const auto pair_at = [&](int r) -> const auto& {
        return index.name_pairs[static_cast<size_t>(r)];
      };
      if (SomeReplacementGives(static_cast<int>(index.name_pairs.size()), pair_at,
                               index.words[static_cast<size_t>(word)].View(), pattern.View())) {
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
