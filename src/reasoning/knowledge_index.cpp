/*
 * Turns the stored text into a numbered form that searches can look words up in, and keeps it in
 * step with the text through CurrentKnowledgeIndex. A build copies the text and name pairs, splits
 * the text into sentences while numbering their words, lists the sentences by word, and last
 * hashes what each name pair makes of each word. When only lines were added, the same steps run
 * from the first new sentence and word, after which the cached fits that the new lines may change
 * are dropped. Reading must come first, since the lists and variants are built on the word numbers
 * it gives out. Extending never renumbers a sentence or a word, so older lists stay valid.
 */
#include "reasoning/knowledge_index.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#include "knowledge/sentence_reader.h"
#include "reasoning/name_replacement.h"
#include "record/dialogue_state.h"
#include "text/shared_texts.h"

namespace {

constexpr uint64_t kHashBase = 0x100000001B3;  // odd, so that its powers never vanish
// A word with more name-pair replacements than this is compared one query at a time instead.
constexpr size_t kMostVariantsPerWord = 64;

// Powers of the hash base, as far as a word and a partner need them.
class HashPowers {
 public:
  // Fills the table up to n on demand, so power(0) is 1 and a later, smaller n costs one lookup.
  // The products wrap modulo 2^64 exactly as the hashes do, which keeps the arithmetic on them
  // consistent.
  uint64_t operator()(size_t n) {
    while (powers_.size() <= n) powers_.push_back(powers_.back() * kHashBase);
    return powers_[n];
  }

 private:
  std::vector<uint64_t> powers_{1};
};

bool SameNamePairs(const KnowledgeIndex& index, const KnowledgePart& state) {
  // LastNamePair is the number of the last row, so −1 stands for no pairs and matches an empty
  // list.
  if (index.name_pairs.size() != static_cast<size_t>(state.Names->LastNamePair + 1)) return false;
  // The rows must agree in order too, because the variants refer to a pair by its row.
  for (int r = 0; r <= state.Names->LastNamePair; ++r) {
    const auto& [name, partner] = index.name_pairs[static_cast<size_t>(r)];
    if (state.Names->NamePairs(r, 0).Bytes() != name ||
        state.Names->NamePairs(r, 1).Bytes() != partner)
      return false;
  }
  return true;
}

// Whether the state's text begins with the index's.
bool TextBeginsWithIndexed(const KnowledgeIndex& index, const KnowledgePart& state) {
  const size_t length = index.text.size();
  // The length is tested before the bytes, so memcmp never runs past the end of the state's text.
  return static_cast<size_t>(state.Text->TextLength) >= length &&
         (length == 0 || std::memcmp(&state.Text->TextBuffer[0], index.text.data(), length) == 0);
}

// A common beginning with equal lengths means equal texts, so this is a full comparison of text
// and pairs.
bool BuiltFrom(const KnowledgeIndex& index, const KnowledgePart& state) {
  return index.text.size() == static_cast<size_t>(state.Text->TextLength) &&
         TextBeginsWithIndexed(index, state) && SameNamePairs(index, state);
}

// Whether the state's text is the index's with lines behind it that the reader reads alone: the
// old last line ended by CR LF, which is no part of what follows.
bool GrownByLines(const KnowledgeIndex& index, const KnowledgePart& state) {
  const bool complete =
      index.text.empty() || (index.last_line_ended && index.text.ends_with("\r\n"));
  // The comparison is strict: a text of the same length is left to BuiltFrom.
  return complete && index.text.size() < static_cast<size_t>(state.Text->TextLength) &&
         TextBeginsWithIndexed(index, state) && SameNamePairs(index, state);
}

// Returns the number of the word, adding it if it is new. A number is also the word's position in
// `words`, so `words` and `word_numbers` have to grow together.
int Intern(KnowledgeIndex& index, std::string_view word) {
  const uint64_t hash = HashText(word);
  if (const int known = index.WordNumber(word, hash); known >= 0) return known;
  index.words.emplace_back(word);
  return index.word_numbers.Add(hash);
}

// The sentences from `pos` on as the reader delivers them, behind those the index holds; the
// reader's fields are not touched.
void ReadSentencesFrom(KnowledgeIndex& index, const KnowledgePart& state, int pos) {
  SentenceSpans sentence;
  for (; pos < state.Text->TextLength; pos = sentence.next_pos) {
    sentence = SplitSentenceAt(state, pos);
    std::array<int, 3> numbers{};
    // The reader's slots count from 1, the stored numbers from 0: slot 2, the verb, lands in
    // numbers[1].
    for (size_t k = 1; k <= 3; ++k) numbers[k - 1] = Intern(index, sentence.words[k]);
    index.sentence_words.push_back(numbers);
  }
  index.sentence_count = static_cast<int>(index.sentence_words.size());
  // The closing fields describe the last sentence split by this call, so an extension replaces
  // those of the former last sentence. The position is where the next extension resumes.
  index.end_pos = index.sentence_count > 0 ? sentence.next_pos : 0;
  for (size_t k = 1; k <= 5; ++k) index.last_words[k] = SjisString(sentence.words[k]);
  index.last_word_count = sentence.word_count;
  index.last_line_ended = sentence.line_ended;
}

// Makes the lists for a fresh index. The pairs are collected in sentence order and Gather keeps
// that order, so each word's sentences come out ascending.
void ListSentencesOfWords(KnowledgeIndex& index) {
  const int word_count = static_cast<int>(index.words.size());
  // This is −1 when no sentence holds the verb; as no word has that number, no sentence is then
  // marked.
  const int verb_is = index.WordNumber(VerbIs().View());
  index.is_sentence.assign(static_cast<size_t>(index.sentence_count), 0);
  std::array<std::vector<std::pair<int, int>>, 3> in_slot, is_in_slot;
  for (int s = 0; s < index.sentence_count; ++s) {
    const std::array<int, 3>& numbers = index.sentence_words[static_cast<size_t>(s)];
    const bool is_sentence = numbers[1] == verb_is;
    index.is_sentence[static_cast<size_t>(s)] = is_sentence;
    for (size_t k = 0; k < 3; ++k) {
      in_slot[k].emplace_back(numbers[k], s);
      if (is_sentence) is_in_slot[k].emplace_back(numbers[k], s);
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    index.in_slot[k] = ListsByKey::Gather(word_count, in_slot[k]);
    index.is_in_slot[k] = ListsByKey::Gather(word_count, is_in_slot[k]);
    for (int w = 0; w < word_count; ++w) {
      // Words are visited in ascending order, which leaves slot_words sorted; ListNewSentences
      // relies on that for its binary search.
      if (!index.in_slot[k][w].empty()) index.slot_words[k].push_back(w);
    }
  }
}

// The name-pair rows whose name could stand at a byte: by the name's first two bytes, or its
// only byte; empty names stand everywhere.
class NameLookup {
 public:
  explicit NameLookup(const KnowledgeIndex& index) : index_(index) {
    for (size_t r = 0; r < index.name_pairs.size(); ++r) {
      const std::string& name = index.name_pairs[r].first;
      const int row = static_cast<int>(r);
      if (name.empty()) {
        empty_.push_back(row);
      } else if (name.size() == 1) {
        by_byte_[static_cast<unsigned char>(name[0])].push_back(row);
      } else {
        const uint16_t key = Key(name[0], name[1]);
        by_two_bytes_.emplace_back(key, row);
        // The 16-bit key is split into a cell and a bit: bytes 0x82 0x40 give key 33344, which is
        // cell 521, bit 0. A clear bit later rules out a position without a search.
        first_two_bytes_[key >> 6] |= uint64_t{1} << (key & 63);
      }
    }
    std::sort(by_two_bytes_.begin(), by_two_bytes_.end());
  }
  // Calls f(row) for every row whose name stands at byte `at` of `word`.
  template <typename F>
  void ForEachNameAt(std::string_view word, size_t at, F&& f) const {
    // `at` must lie inside the word, since its byte is read right after this.
    for (const int row : empty_) f(row);
    for (const int row : by_byte_[static_cast<unsigned char>(word[at])]) f(row);
    if (at + 1 >= word.size()) return;
    const uint16_t key = Key(word[at], word[at + 1]);
    if (((first_two_bytes_[key >> 6] >> (key & 63)) & 1) == 0) return;
    // Row 0 is the lowest a pair can hold, so the search lands on the first entry of this key.
    auto it = std::lower_bound(by_two_bytes_.begin(), by_two_bytes_.end(),
                               std::pair<uint16_t, int>(key, 0));
    for (; it != by_two_bytes_.end() && it->first == key; ++it) {
      // The key covers two bytes only; the whole name is compared here, and one that runs past the
      // end of the word fails.
      if (word.substr(at).starts_with(index_.name_pairs[static_cast<size_t>(it->second)].first))
        f(it->second);
    }
  }

 private:
  // The casts to unsigned char matter: a signed byte from 0x80 up would otherwise spread its sign
  // over the upper half of the key.
  static uint16_t Key(char a, char b) {
    return static_cast<uint16_t>(static_cast<unsigned char>(a) << 8 |
                                 static_cast<unsigned char>(b));
  }
  const KnowledgeIndex& index_;
  std::vector<int> empty_;
  std::array<std::vector<int>, 256> by_byte_;
  std::vector<std::pair<uint16_t, int>> by_two_bytes_;  // sorted
  std::array<uint64_t, 1024> first_two_bytes_{};        // one bit per key that some name has
};

// The variants of the words from `first_word` on, merged into the sorted ones of the others.
void ListNameVariants(KnowledgeIndex& index, size_t first_word) {
  assert(index.name_pairs.size() <= 256);  // a variant keeps its pair's row in eight bits
  if (index.name_pairs.empty()) return;
  const NameLookup lookup(index);
  HashPowers power;
  std::vector<uint64_t> partner_hashes;
  for (const auto& pair : index.name_pairs) partner_hashes.push_back(HashText(pair.second));
  std::vector<uint64_t> prefix;
  std::vector<NameVariant> of_word;
  const size_t old_variants = index.variants.size();
  for (size_t w = first_word; w < index.words.size(); ++w) {
    const std::string_view word = index.words[w].View();
    const size_t n = word.size();
    // prefix[i] becomes the hash of the word's first i bytes, by the same rule as HashText.
    prefix.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
      prefix[i + 1] = prefix[i] * kHashBase + static_cast<unsigned char>(word[i]);
    of_word.clear();
    bool crowded = false;
    for (size_t at = 0; at < n && !crowded; ++at) {
      lookup.ForEachNameAt(word, at, [&](int row) {
        // The lookup cannot be stopped from inside, so the remaining rows of this position are
        // passed over here.
        if (crowded) return;
        const auto& [name, partner] = index.name_pairs[static_cast<size_t>(row)];
        const size_t rest = n - at - name.size();
        // Taking the shifted hash of everything up to the name's end from the whole word's hash
        // leaves the hash of the bytes behind the name.
        const uint64_t tail = prefix[n] - prefix[at + name.size()] * power(rest);
        // Joins three hashes without building the text. With "bc" replaced by "xyz" in "abcd",
        // rest is 1: the hash of "a" moves up 4 bytes, that of "xyz" 1 byte, and "d" is the tail,
        // which gives HashText("axyzd").
        const uint64_t hash = prefix[at] * power(partner.size() + rest) +
                              partner_hashes[static_cast<size_t>(row)] * power(rest) + tail;
        // Row 3 at byte 2 is packed as 3 + 512 = 515; KeepFitsOfWords unpacks it with & 255 and >>
        // 8.
        of_word.push_back({hash, static_cast<int>(w), row + 256 * static_cast<int>(at)});
        crowded = of_word.size() > kMostVariantsPerWord;
      });
    }
    // The 65th variant makes a word crowded. None of its variants are stored then, so a reader of
    // `variants` must also go through crowded_words.
    if (crowded) {
      index.crowded_words.push_back(static_cast<int>(w));
    } else {
      index.variants.insert(index.variants.end(), of_word.begin(), of_word.end());
    }
  }
  const auto by_hash = [](const NameVariant& a, const NameVariant& b) { return a.hash < b.hash; };
  // Taken after the insertions, which may have moved the vector's storage. The part before it is
  // already sorted, so sorting the tail and merging is enough.
  const auto new_variants = index.variants.begin() + static_cast<std::ptrdiff_t>(old_variants);
  std::sort(new_variants, index.variants.end(), by_hash);
  std::inplace_merge(index.variants.begin(), new_variants, index.variants.end(), by_hash);
}

// The sentences from `first_sentence` on, put into the lists of their words.
void ListNewSentences(KnowledgeIndex& index, int first_sentence) {
  // Looked up again because the new lines may be the first to use the verb; the older sentences
  // then lack it and their marks stay right.
  const int verb_is = index.WordNumber(VerbIs().View());
  for (int s = first_sentence; s < index.sentence_count; ++s) {
    const std::array<int, 3>& numbers = index.sentence_words[static_cast<size_t>(s)];
    const bool is_sentence = numbers[1] == verb_is;
    index.is_sentence.push_back(is_sentence);
    for (size_t k = 0; k < 3; ++k) {
      const int word = numbers[k];
      // Must be tested before Append, which would make the list non-empty. A word is entered in
      // slot_words only at its first sentence in this slot, at its sorted place.
      if (static_cast<size_t>(word) + 1 >= index.in_slot[k].start.size() ||
          index.in_slot[k][word].empty()) {
        std::vector<int>& words = index.slot_words[k];
        words.insert(std::lower_bound(words.begin(), words.end(), word), word);
      }
      index.in_slot[k].Append(word, s);
      if (is_sentence) index.is_in_slot[k].Append(word, s);
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    // A new word may occur in one slot only; it still needs an empty list in the others, as
    // operator[] does no bounds check.
    index.in_slot[k].Cover(static_cast<int>(index.words.size()));
    index.is_in_slot[k].Cover(static_cast<int>(index.words.size()));
  }
}

// What the fits of the stored words keep when the sentences from `first_sentence` on, and the
// words from `first_word` on, are new: a merged list with a word of a new sentence, and every
// fit that a new word joins through a name pair, are made again when next asked for.
void KeepFitsOfWords(KnowledgeIndex& index, int first_sentence, size_t first_word) {
  using Fits = KnowledgeIndex::FitsOfWords;
  // Marks the word's fit as not made in all three slots; a table too short for the word holds
  // nothing to reset.
  const auto fit_again = [&](int word) {
    for (Fits& fits : index.fits_of_words) {
      if (static_cast<size_t>(word) < fits.sole.size())
        fits.sole[static_cast<size_t>(word)] = Fits::kNotMade;
    }
  };
  for (const int word : index.crowded_words) {
    // A crowded word has no stored variants that would tell which words it becomes, so every fit
    // is dropped.
    if (static_cast<size_t>(word) >= first_word) {  // it may become any word
      index.fits_of_words = {};
      return;
    }
  }
  for (const NameVariant& variant : index.variants) {
    if (static_cast<size_t>(variant.word) < first_word) continue;
    const std::string_view word = index.words[static_cast<size_t>(variant.word)].View();
    const auto& pair = index.name_pairs[static_cast<size_t>(variant.pair_and_at & 255)];
    const size_t at = static_cast<size_t>(variant.pair_and_at >> 8);
    // Equal hashes do not prove equal texts, so the replacement is checked against the stored
    // word.
    const int becomes = index.word_numbers.Find(variant.hash, [&](int number) {
      return ReplacementGives(word, at, pair.first, pair.second,
                              index.words[static_cast<size_t>(number)].View());
    });
    if (becomes >= 0) fit_again(becomes);
  }
  for (size_t k = 0; k < 3; ++k) {
    Fits& fits = index.fits_of_words[k];
    std::vector<char> in_new(index.words.size(), 0);
    for (int s = first_sentence; s < index.sentence_count; ++s)
      in_new[static_cast<size_t>(index.sentence_words[static_cast<size_t>(s)][k])] = 1;
    // Only merged lists need this: a sole fit refers to the word's own list, which
    // ListNewSentences has already extended.
    for (size_t w = 0; w < fits.merged_of.size(); ++w) {
      const int merged = fits.merged_of[w];
      if (merged < 0 || fits.sole[w] == Fits::kNotMade) continue;
      for (const int word : fits.merged_words[static_cast<size_t>(merged)]) {
        if (in_new[static_cast<size_t>(word)]) fits.sole[w] = Fits::kNotMade;
      }
    }
  }
}

// Reads the lines the text has grown by onto the index.
void ExtendIndex(KnowledgeIndex& index, const KnowledgePart& state) {
  // Both counts are taken before reading, which raises them; they mark where the new sentences and
  // words begin.
  const int first_sentence = index.sentence_count;
  const size_t first_word = index.words.size();
  index.text.append(reinterpret_cast<const char*>(&state.Text->TextBuffer[0]) + index.text.size(),
                    static_cast<size_t>(state.Text->TextLength) - index.text.size());
  ReadSentencesFrom(index, state, index.end_pos);
  ListNewSentences(index, first_sentence);
  ListNameVariants(index, first_word);
  // Comes last because it goes through the variants of the new words, which the line before has
  // just listed.
  KeepFitsOfWords(index, first_sentence, first_word);
}

void DeleteIndex(KnowledgeIndex* index) { delete index; }

// Leaves the generations unset; CurrentKnowledgeIndex records them once the index is in place.
IndexOwner BuildIndex(const KnowledgePart& state) {
  IndexOwner index(new KnowledgeIndex, DeleteIndex);
  const size_t length = static_cast<size_t>(state.Text->TextLength);
  index->text.resize(length);
  if (length > 0) std::memcpy(index->text.data(), &state.Text->TextBuffer[0], length);
  for (int r = 0; r <= state.Names->LastNamePair; ++r) {
    index->name_pairs.emplace_back(state.Names->NamePairs(r, 0).Bytes(),
                                   state.Names->NamePairs(r, 1).Bytes());
  }
  ReadSentencesFrom(*index, state, 0);
  ListSentencesOfWords(*index);
  ListNameVariants(*index, 0);
  return index;
}

}  // namespace

int KnowledgeIndex::WordNumber(std::string_view word, uint64_t hash) const {
  // The hash only finds candidates; comparing the bytes decides, so a collision cannot give a
  // wrong number.
  return word_numbers.Find(
      hash, [&](int number) { return words[static_cast<size_t>(number)].View() == word; });
}

int KnowledgeIndex::WordNumber(std::string_view word) const {
  return WordNumber(word, HashText(word));
}

// A counting sort. With 2 keys and the pairs (1,5), (0,6), (1,7), the counts shifted by one sum up
// to start {0,1,3}, and the items become {6,5,7}.
ListsByKey ListsByKey::Gather(int keys, const std::vector<std::pair<int, int>>& pairs) {
  ListsByKey lists;
  lists.start.assign(static_cast<size_t>(keys) + 1, 0);
  for (const auto& [key, item] : pairs) ++lists.start[static_cast<size_t>(key) + 1];
  for (size_t k = 1; k < lists.start.size(); ++k) lists.start[k] += lists.start[k - 1];
  lists.items.resize(pairs.size());
  // A separate write position per key, so that `start` keeps the list bounds.
  std::vector<int> next(lists.start.begin(), lists.start.end() - 1);
  for (const auto& [key, item] : pairs)
    lists.items[static_cast<size_t>(next[static_cast<size_t>(key)]++)] = item;
  return lists;
}

// Shifts every later list by one: start {0,2,3} with items {4,7,5} becomes {0,3,4} with {4,7,9,5}
// after Append(0, 9).
void ListsByKey::Append(int key, int item) {
  Cover(key + 1);
  const size_t end = static_cast<size_t>(key) + 1;
  items.insert(items.begin() + start[end], item);
  for (size_t k = end; k < start.size(); ++k) ++start[k];
}

void ListsByKey::Cover(int keys) {
  if (start.empty()) start.push_back(0);
  // Repeating the last offset makes the new lists empty; a smaller `keys` changes nothing.
  if (start.size() < static_cast<size_t>(keys) + 1)
    start.resize(static_cast<size_t>(keys) + 1, start.back());
}

const KnowledgeIndex& CurrentKnowledgeIndex(KnowledgePart& state) {
  assert(state.Text->TextLength >= 0 && state.Text->TextLength <= kTextCapacity);
  assert(state.Names->LastNamePair >= -1 &&
         state.Names->LastNamePair < decltype(state.Names->NamePairs)::kRows);
  // Equal generations spare the comparison of the whole text, which the other ways below need.
  if (state.Index && state.Index->text_generation == state.Text.Generation() &&
      state.Index->name_pairs_generation == state.Names.Generation()) {
    assert(BuiltFrom(*state.Index, state));  // a write that did not advance a generation
    return *state.Index;
  }
  // Written since: often the same text and pairs, or the text grown by a learned line.
  if (state.Index && GrownByLines(*state.Index, state)) {
    ExtendIndex(*state.Index, state);
  } else if (!state.Index || !BuiltFrom(*state.Index, state)) {
    // Replaces the old index, so a reference returned by an earlier call must not be used after
    // this one.
    state.Index = BuildIndex(state);
  }
  // Recorded even if the contents proved unchanged, so that the next call takes the short way.
  state.Index->text_generation = state.Text.Generation();
  state.Index->name_pairs_generation = state.Names.Generation();
  return *state.Index;
}

void PlaceReaderAtEnd(SearchScratch& state, const KnowledgeIndex& index) {
  state.ReadPos = index.end_pos;
  if (index.sentence_count == 0) return;
  for (int k = 1; k <= 5; ++k) state.Words[k] = index.last_words[static_cast<size_t>(k)];
  state.WordCount = index.last_word_count;
}

// A polynomial in the base, first byte highest: "AB" gives 65 × base + 66, and an empty text 0.
// ListNameVariants computes the same polynomial piecewise, so the two must change together.
uint64_t HashText(std::string_view text) {
  uint64_t hash = 0;
  for (const char byte : text) hash = hash * kHashBase + static_cast<unsigned char>(byte);
  return hash;
}
