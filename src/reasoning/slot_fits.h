// reasoning/slot_fits.h — which stored sentences fit one slot of a pattern.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "reasoning/knowledge_index.h"
#include "text/sjis_string.h"

// The sentences, in text order and each once, whose word in `slot` (1 to 3) fits `pattern` as
// MatchSlot decides it: an empty pattern fits every word, "?" compares with the wildcard pattern
// `query`, any other text fits its equal and, through one name-pair replacement, the words that
// become it. `equal` is the number of the stored word that is `pattern`, −1 for none
// (index.WordNumber). What the index holds is viewed where it is; what it does not is worked
// out into a new list at the end of `worked_out`.
std::span<const int> SentencesFitting(const KnowledgeIndex& index, int slot,
                                      const SjisString& pattern, int equal, const SjisString& query,
                                      std::deque<std::vector<int>>& worked_out);

// The sentences that fit stored word `number`, when it is no "?", as the pattern of `slot`: as
// SentencesFitting finds them, from what the index keeps, worked out the first time asked.
std::span<const int> WorkOutFitOfWord(const KnowledgeIndex& index, int slot, int number);
inline std::span<const int> SentencesFittingWord(const KnowledgeIndex& index, int slot,
                                                 int number) {
  using Fits = KnowledgeIndex::FitsOfWords;
  const size_t k = static_cast<size_t>(slot - 1);
  const Fits& fits = index.fits_of_words[k];
  const size_t w = static_cast<size_t>(number);
  if (w < fits.sole.size()) {
    const int sole = fits.sole[w];
    if (sole >= 0) return index.in_slot[k][sole];
    if (sole == Fits::kNone) return fits.merged[static_cast<size_t>(fits.merged_of[w])];
  }
  return WorkOutFitOfWord(index, slot, number);
}
