#include "reasoning/slot_fits.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <string_view>

#include "reasoning/name_replacement.h"
#include "reasoning/wildcard.h"
#include "text/shared_texts.h"

namespace {

// Appends the sentences that fit a non-empty `pattern` whose stored word, if any, is `equal`.
void AppendFittingOfPattern(const KnowledgeIndex& index, size_t k, const SjisString& pattern,
                            int equal, uint64_t hash, const SjisString& query,
                            std::vector<int>& sentences) {
  const size_t first = sentences.size();
  int fitting_words = 0;
  const auto add_word = [&](int word) {
    const std::span<const int> of_word = index.in_slot[k][word];
    sentences.insert(sentences.end(), of_word.begin(), of_word.end());
    ++fitting_words;
  };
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

// The sentences that fit stored word `word`, no "?", as the pattern of slot k + 1: what the
// index remembers, worked out the first time. They depend on the index alone.
std::span<const int> FittingOfWord(const KnowledgeIndex& index, size_t k, const SjisString& word,
                                   int number, uint64_t hash) {
  KnowledgeIndex::FitsOfWords& fits = index.fits_of_words[k];
  if (fits.begin.size() < index.words.size()) {
    fits.begin.resize(index.words.size(), -1);
    fits.end.resize(index.words.size(), -1);
  }
  const size_t w = static_cast<size_t>(number);
  if (fits.begin[w] < 0) {
    fits.begin[w] = static_cast<int>(fits.items.size());
    AppendFittingOfPattern(index, k, word, number, hash, SjisString(), fits.items);
    fits.end[w] = static_cast<int>(fits.items.size());
  }
  return std::span<const int>(fits.items)
      .subspan(static_cast<size_t>(fits.begin[w]),
               static_cast<size_t>(fits.end[w] - fits.begin[w]));
}

}  // namespace

void AppendSentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                            uint64_t hash, int equal, const SjisString& query,
                            std::vector<int>& sentences) {
  assert(slot >= 1 && slot <= 3);
  if (pattern.Empty()) {
    for (int s = 0; s < index.sentence_count; ++s) sentences.push_back(s);
    return;
  }
  const size_t k = static_cast<size_t>(slot - 1);
  assert(equal == index.WordNumber(pattern.View(), hash));
  if (equal >= 0 && pattern != WildcardSlotKey()) {
    const std::span<const int> fitting = FittingOfWord(index, k, pattern, equal, hash);
    sentences.insert(sentences.end(), fitting.begin(), fitting.end());
    return;
  }
  AppendFittingOfPattern(index, k, pattern, equal, hash, query, sentences);
}
