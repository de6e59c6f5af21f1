/*
 * Turns a slot pattern into the ordered list of sentences whose word in that slot fits it. It
 * first gathers the fitting words, by equality, wildcard comparison or one name replacement, then
 * joins the sentence lists the index holds for them. The answer for a plain stored word depends on
 * the index alone and is kept there, while other patterns that need a new list get it in the
 * caller's deque. The returned spans view these lists and own nothing.
 */
#include "reasoning/slot_fits.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>
#include <string_view>

#include "reasoning/name_replacement.h"
#include "reasoning/wildcard.h"
#include "text/shared_texts.h"

namespace {

// Calls f(word) for the stored words, each once, that fit a non-empty `pattern` in slot k + 1;
// `equal` is the stored word that is `pattern`, if any.
template <typename F>
void ForEachFittingWord(const KnowledgeIndex& index, size_t k, const SjisString& pattern, int equal,
                        uint64_t hash, const SjisString& query, F&& f) {
  // The equal word is reported before the pattern's kind is known, so the wildcard loop has to
  // skip it.
  if (equal >= 0) f(equal);
  if (pattern == WildcardSlotKey()) {
    for (const int word : index.slot_words[k]) {
      if (word != equal &&
          FitsWildcard(query.View(), index.words[static_cast<size_t>(word)].View()))
        f(word);
    }
  } else if (!index.name_pairs.empty()) {
    // The binary search relies on the variants being sorted by hash; equal hashes then lie side by
    // side.
    auto it = std::lower_bound(index.variants.begin(), index.variants.end(), hash,
                               [](const NameVariant& v, uint64_t h) { return v.hash < h; });
    for (; it != index.variants.end() && it->hash == hash; ++it) {
      const std::string_view word = index.words[static_cast<size_t>(it->word)].View();
      // The low eight bits are the pair's row and the rest is the byte position: 770 = 3 × 256 + 2
      // means pair 2 at byte 3.
      const auto& [name, partner] = index.name_pairs[static_cast<size_t>(it->pair_and_at & 255)];
      // Different texts can share a hash, so the replacement is confirmed byte by byte.
      if (ReplacementGives(word, static_cast<size_t>(it->pair_and_at >> 8), name, partner,
                           pattern.View())) {
        f(it->word);
      }
    }
    // Crowded words are tried against every pair and position, without using the hash.
    for (const int word : index.crowded_words) {
      const auto pair_at = [&](int r) -> const auto& {
        return index.name_pairs[static_cast<size_t>(r)];
      };
      if (SomeReplacementGives(static_cast<int>(index.name_pairs.size()), pair_at,
                               index.words[static_cast<size_t>(word)].View(), pattern.View())) {
        f(word);
      }
    }
  }
}

// The fitting words of a non-empty pattern in slot k + 1, mostly one or two, kept on the stack.
class FittingWords {
 public:
  FittingWords(const KnowledgeIndex& index, size_t k, const SjisString& pattern, int equal,
               uint64_t hash, const SjisString& query) {
    ForEachFittingWord(index, k, pattern, equal, hash, query, [&](int word) {
      // The ninth word moves the list to the heap: the eight in few_ are copied first, so many_
      // then holds all nine in order.
      if (count_ < few_.size()) {
        few_[count_] = word;
      } else {
        if (many_.empty()) many_.assign(few_.begin(), few_.end());
        many_.push_back(word);
      }
      ++count_;
      // The sum only sizes the reservation in MergeSentences.
      sentences_ += index.in_slot[k][word].size();
    });
  }
  std::span<const int> Words() const {
    return many_.empty() ? std::span<const int>(few_.data(), count_) : std::span<const int>(many_);
  }
  size_t Sentences() const { return sentences_; }  // with repeats

 private:
  std::array<int, 8> few_;
  std::vector<int> many_;
  size_t count_ = 0;
  size_t sentences_ = 0;
};

// The sentences of `words` in slot k + 1, in text order and each once, into `sentences`.
void MergeSentences(const KnowledgeIndex& index, size_t k, const FittingWords& words,
                    std::vector<int>& sentences) {
  sentences.reserve(words.Sentences());
  for (const int word : words.Words()) {
    const std::span<const int> of_word = index.in_slot[k][word];
    sentences.insert(sentences.end(), of_word.begin(), of_word.end());
  }
  std::sort(sentences.begin(), sentences.end());
  sentences.erase(std::unique(sentences.begin(), sentences.end()), sentences.end());
}

// The sentences of a non-empty pattern's fitting words in slot k + 1, in text order and each
// once: the one word's own list, or a merged list kept at the end of `merged`.
std::span<const int> FittingSentences(const KnowledgeIndex& index, size_t k,
                                      const SjisString& pattern, int equal, uint64_t hash,
                                      const SjisString& query,
                                      std::deque<std::vector<int>>& merged) {
  const FittingWords words(index, k, pattern, equal, hash, query);
  if (words.Words().empty()) return {};
  // A single word's list is already ordered in the index, so it is viewed without a copy.
  if (words.Words().size() == 1) return index.in_slot[k][words.Words()[0]];
  // Growing a deque at its end leaves its earlier lists in place, so spans already handed out stay
  // valid.
  std::vector<int>& sentences = merged.emplace_back();
  MergeSentences(index, k, words, sentences);
  return sentences;
}

}  // namespace

std::span<const int> SentencesFitting(const KnowledgeIndex& index, int slot,
                                      const SjisString& pattern, int equal, const SjisString& query,
                                      std::deque<std::vector<int>>& worked_out) {
  assert(slot >= 1 && slot <= 3);
  assert(equal == index.WordNumber(pattern.View()));
  const size_t k = static_cast<size_t>(slot - 1);
  // An empty pattern needs no word lookup: with three sentences the list is 0, 1, 2.
  if (pattern.Empty()) {
    std::vector<int>& every = worked_out.emplace_back(static_cast<size_t>(index.sentence_count));
    std::iota(every.begin(), every.end(), 0);
    return every;
  }
  // The wildcard key is kept out of the stored answers because its fits change with the query.
  if (equal >= 0 && pattern != WildcardSlotKey()) return SentencesFittingWord(index, slot, equal);
  return FittingSentences(index, k, pattern, equal, HashText(pattern.View()), query, worked_out);
}

// The fits depend on the index alone.
std::span<const int> WorkOutFitOfWord(const KnowledgeIndex& index, int slot, int number) {
  const size_t k = static_cast<size_t>(slot - 1);
  const SjisString& word = index.words[static_cast<size_t>(number)];
  using Fits = KnowledgeIndex::FitsOfWords;
  Fits& fits = index.fits_of_words[k];
  // Entries start as not made, and each word is worked out when first asked for.
  if (fits.sole.size() < index.words.size()) {
    fits.sole.resize(index.words.size(), Fits::kNotMade);
    fits.merged_of.resize(index.words.size(), -1);
  }
  const size_t w = static_cast<size_t>(number);
  if (fits.sole[w] == Fits::kNotMade) {
    // The empty query is never read, since the caller passes no wildcard key here.
    const FittingWords words(index, k, word, number, HashText(word.View()), SjisString());
    const std::span<const int> fitting = words.Words();
    fits.merged_of[w] = -1;
    if (fitting.size() == 1) {
      // This keeps the number of the one fitting word, not its sentences; they are read from
      // in_slot.
      fits.sole[w] = fitting[0];
    } else {
      fits.sole[w] = Fits::kNone;
      // The position is taken before the list is appended: with two lists kept, the new one gets
      // 2.
      fits.merged_of[w] = static_cast<int>(fits.merged.size());
      MergeSentences(index, k, words, fits.merged.emplace_back());
      fits.merged_words.emplace_back(fitting.begin(), fitting.end());
    }
  }
  if (fits.sole[w] >= 0) return index.in_slot[k][fits.sole[w]];
  return fits.merged[static_cast<size_t>(fits.merged_of[w])];
}
