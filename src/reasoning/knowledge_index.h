// reasoning/knowledge_index.h — the stored sentences read once per text, for the searches.
//
// The matcher and the chain widening read the whole knowledge text for every pass. The index
// holds what those passes would read, so that a search looks words up instead: every sentence
// as ReadSentence delivers it, its words numbered, the sentences of each word per slot, the
// "は" sentences, and for every stored word the texts that one name-pair replacement makes of
// it. It is built from TextBuffer, TextLength and NamePairs and rebuilt whenever they change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reasoning/sentence_set.h"
#include "text/sjis_string.h"

struct DialogueState;

// A text that one name-pair replacement makes of a stored word.
struct NameVariant {
  uint64_t hash;    // of the replaced text
  int word;         // the stored word
  int pair_and_at;  // (row of NamePairs) + 256 × (0-based byte position of the name)
};

struct WordHash {
  using is_transparent = void;
  size_t operator()(std::string_view word) const { return std::hash<std::string_view>()(word); }
};

struct KnowledgeIndex {
  // What the index was built from.
  std::string text;  // TextBuffer cells 0 to TextLength − 1
  std::vector<std::pair<std::string, std::string>> name_pairs;  // NamePairs rows 0 to LastNamePair

  // The stored sentences.
  int sentence_count = 0;
  std::vector<std::array<int, 3>> sentence_words;  // word numbers of slots 1 to 3
  std::vector<SjisString> words;                   // the text of each word number
  std::unordered_map<std::string, int, WordHash, std::equal_to<>> word_numbers;
  std::array<std::vector<std::vector<int>>, 3> in_slot;     // slot − 1, word → sentences
  std::array<std::vector<std::vector<int>>, 3> is_in_slot;  // the same, "は" sentences only
  std::array<std::vector<int>, 3> slot_words;               // the words that occur in a slot
  SentenceSet is_sentences;                                 // sentences whose verb is "は"

  // Where one pass over the text leaves the reader.
  int end_pos = 0;
  std::array<SjisString, 6> last_words;  // slots 1 to 5 of the last sentence
  int last_word_count = 0;

  // Name-pair replacements, sorted by hash; words with too many of them are tested one by one.
  std::vector<NameVariant> variants;
  std::vector<int> crowded_words;

  // The number of a word, −1 for a text that is no stored word of slots 1 to 3.
  int WordNumber(std::string_view word) const;
};

// The index of the text and name pairs the state holds now.
const KnowledgeIndex& CurrentKnowledgeIndex(DialogueState& state);

// Whether replacing the name of `pair_row` at 0-based byte `at` of `word` by its partner gives
// `text`; the name must stand there.
bool ReplacementGives(const KnowledgeIndex& index, std::string_view word, int pair_row, int at,
                      std::string_view text);

uint64_t HashText(std::string_view text);
