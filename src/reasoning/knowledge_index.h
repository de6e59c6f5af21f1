// reasoning/knowledge_index.h — the stored sentences read once per text, for the searches.
//
// The matcher and the chain widening read the whole knowledge text for every pass. The index
// holds what those passes would read, so that a search looks words up instead: every sentence
// as ReadSentence delivers it, its words numbered, the sentences of each word per slot, the
// "は" sentences, and for every stored word the texts that one name-pair replacement makes of
// it. It is built from TextBuffer, TextLength and NamePairs; when the text has only grown by
// lines after a complete last line, as a learned sentence grows it, the index reads the new
// lines onto what it holds, and otherwise it is built anew.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reasoning/text_numbers.h"
#include "text/sjis_string.h"

struct KnowledgePart;
struct SearchScratch;

// Lists of numbers by key, in one pool.
struct ListsByKey {
  std::vector<int> start;  // key k owns items[start[k]] to items[start[k + 1] − 1]
  std::vector<int> items;

  std::span<const int> operator[](int key) const {
    return {
        items.data() + start[static_cast<size_t>(key)],
        static_cast<size_t>(start[static_cast<size_t>(key) + 1] - start[static_cast<size_t>(key)])};
  }
  // From (key, item) pairs; each list keeps the pairs' order.
  static ListsByKey Gather(int keys, const std::vector<std::pair<int, int>>& pairs);
  // Puts `item` at the end of the list of `key`, which may be a new key.
  void Append(int key, int item);
  // Gives every key below `keys` a list, empty for the new ones.
  void Cover(int keys);
};

// A text that one name-pair replacement makes of a stored word.
struct NameVariant {
  uint64_t hash;    // of the replaced text
  int word;         // the stored word
  int pair_and_at;  // (row of NamePairs) + 256 × (0-based byte position of the name)
};

struct KnowledgeIndex {
  // What the index was built from.
  std::string text;  // TextBuffer cells 0 to TextLength − 1
  std::vector<std::pair<std::string, std::string>> name_pairs;  // NamePairs rows 0 to LastNamePair
  int text_generation = -1;        // the generation of the text it holds (Text.Generation())
  int name_pairs_generation = -1;  // the generation of its pairs (Names.Generation())

  // The stored sentences and their words, numbered in order of first occurrence.
  int sentence_count = 0;
  std::vector<std::array<int, 3>> sentence_words;  // word numbers of slots 1 to 3
  std::vector<SjisString> words;
  std::array<ListsByKey, 3> in_slot;           // slot − 1: word → its sentences, in text order
  std::array<ListsByKey, 3> is_in_slot;        // the same, sentences whose verb is "は" only
  std::array<std::vector<int>, 3> slot_words;  // the words that occur in a slot
  std::vector<char> is_sentence;               // sentence → whether its verb is "は"

  // Where one pass over the text leaves the reader.
  int end_pos = 0;
  std::array<SjisString, 6> last_words;  // slots 1 to 5 of the last sentence
  int last_word_count = 0;
  bool last_line_ended = false;  // the last sentence by its CR, so that lines may follow it

  // Name-pair replacements, sorted by hash; words with too many of them are tested one by one.
  std::vector<NameVariant> variants;
  std::vector<int> crowded_words;

  // The number of a word, −1 for a text that is no stored word of slots 1 to 3; `hash` is
  // HashText(word).
  int WordNumber(std::string_view word, uint64_t hash) const;
  int WordNumber(std::string_view word) const;

  TextNumbers word_numbers;  // the words by their HashText

  // The sentences that fit a stored word as the pattern of a slot, by slot − 1 and word, made
  // when a search first asks for them. Lines read onto the index keep what they cannot change:
  // a word fitted by its own sentences alone keeps its fit, a merged list is made again when a
  // new sentence has one of its words, and a new word that becomes a stored one through a name
  // pair makes that one's fit again.
  struct FitsOfWords {
    static constexpr int kNotMade = -2;
    static constexpr int kNone = -1;
    // word → its one fitting word, whose own list are the sentences; kNone when none or several
    // fit (then `merged_of`), kNotMade before a search asked
    std::vector<int> sole;
    std::vector<int> merged_of;                 // word → its list in `merged`, −1 for none
    std::deque<std::vector<int>> merged;        // the sentences of the words that fit a pattern
    std::deque<std::vector<int>> merged_words;  // and those words
  };
  mutable std::array<FitsOfWords, 3> fits_of_words;
};

// The index of the text and name pairs the state holds now. Every write of the text or the pairs
// advances its generation (Versioned::Write); while both stand where the index saw them, the
// index is taken as it is.
const KnowledgeIndex& CurrentKnowledgeIndex(KnowledgePart& knowledge);

// Leaves ReadPos, Words and WordCount as a pass of ReadSentence over the whole text does: a
// text without sentences leaves ReadPos 0 and the words as they were. The searches leave the
// reader's fields alone; this is for the one that reads the last sentence's words afterwards.
void PlaceReaderAtEnd(SearchScratch& scratch, const KnowledgeIndex& index);

uint64_t HashText(std::string_view text);
