#include "reasoning/matcher.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dialogue/dialogue_state.h"
#include "reasoning/knowledge_index.h"
#include "reasoning/sentence_set.h"
#include "reasoning/slot_fits.h"
#include "reasoning/wildcard.h"
#include "text/literal.h"

namespace {

constexpr int kMatchRows = decltype(DialogueState::Matches)::kRows;
constexpr int kLastChainColumn = decltype(DialogueState::ChainTable)::kColumns - 1;

const SjisString& FullWidthAsterisk() {
  static const SjisString text = Sjis("＊");
  return text;
}

// Whether replacing one occurrence of a name by its partner turns `word` into `slot`.
bool FitsThroughNamePair(const DialogueState& state, const SjisString& slot,
                         const SjisString& word) {
  const int length = ByteLength(word);
  bool fits = false;
  for (int r = 0; r <= state.LastNamePair; ++r) {
    const SjisString& name = state.NamePairs(r, 0);
    const SjisString& partner = state.NamePairs(r, 1);
    const int name_length = ByteLength(name);
    for (int j = 1; j <= length; ++j) {
      if (MiddlePart(word, j, name_length) != name) continue;
      const SjisString replaced =
          LeftPart(word, j - 1) + partner + RightPart(word, length - name_length - j + 1);
      if (replaced == slot) fits = true;
    }
  }
  return fits;
}

// The patterns one slot takes over the passes of a search, each distinct text once.
struct SlotPatterns {
  std::vector<int> of_pass;              // pass → pattern
  std::vector<SentenceSet> fitting;      // pattern → the sentences that fit it
  std::vector<std::vector<int>> passes;  // pattern → its passes, in order
};

SlotPatterns GroupPatterns(const KnowledgeIndex& index, int slot,
                           const std::vector<const SjisString*>& of_pass, const SjisString& query) {
  SlotPatterns patterns;
  std::unordered_map<std::string_view, int> numbers;
  for (size_t pass = 0; pass < of_pass.size(); ++pass) {
    const SjisString& pattern = *of_pass[pass];
    const auto [it, added] =
        numbers.try_emplace(pattern.View(), static_cast<int>(patterns.fitting.size()));
    if (added) {
      patterns.fitting.push_back(SentencesFitting(index, slot, pattern, query));
      patterns.passes.emplace_back();
    }
    patterns.of_pass.push_back(it->second);
    patterns.passes[static_cast<size_t>(it->second)].push_back(static_cast<int>(pass));
  }
  return patterns;
}

void AppendRow(DialogueState& state, const KnowledgeIndex& index, int sentence) {
  const std::array<int, 3>& words = index.sentence_words[static_cast<size_t>(sentence)];
  for (int k = 1; k <= 3; ++k) {
    state.Matches(state.MatchCount, k) =
        index.words[static_cast<size_t>(words[static_cast<size_t>(k - 1)])];
  }
  ++state.MatchCount;
}

// Appends what the passes collect, predicate passes outside, subject passes inside, sentences
// in text order innermost, until the table is full. Only sentences that fit the verb, some
// subject pattern and the predicate pattern of a pass are looked at.
void AppendPassRows(DialogueState& state, const KnowledgeIndex& index, const SlotPatterns& subjects,
                    const SentenceSet& verbs, const SlotPatterns& predicates) {
  int room = kMatchRows - state.MatchCount;
  if (room <= 0) return;
  SentenceSet any_subject(index.sentence_count);
  for (const SentenceSet& fitting : subjects.fitting) any_subject.Unite(fitting);

  // For each sentence: the subject patterns it fits, and how many subject passes use them.
  std::vector<std::vector<int>> subject_patterns_of;
  std::vector<int> subject_passes_of;
  std::vector<std::pair<int, int>> rows;  // (subject pass, sentence)
  for (const int predicate : predicates.of_pass) {
    SentenceSet candidates = verbs;
    candidates.Intersect(predicates.fitting[static_cast<size_t>(predicate)]);
    candidates.Intersect(any_subject);
    if (candidates.Empty()) continue;
    if (subject_patterns_of.empty()) {
      subject_patterns_of.resize(static_cast<size_t>(index.sentence_count));
      subject_passes_of.resize(static_cast<size_t>(index.sentence_count));
      for (size_t p = 0; p < subjects.fitting.size(); ++p) {
        subjects.fitting[p].ForEach([&](int s) {
          subject_patterns_of[static_cast<size_t>(s)].push_back(static_cast<int>(p));
          subject_passes_of[static_cast<size_t>(s)] += static_cast<int>(subjects.passes[p].size());
          return true;
        });
      }
    }
    long found = 0;
    candidates.ForEach([&](int s) {
      found += subject_passes_of[static_cast<size_t>(s)];
      return true;
    });
    if (found >= room) {
      // This predicate pass fills the table: walk its subject passes in order.
      for (const int pattern : subjects.of_pass) {
        SentenceSet collected = candidates;
        collected.Intersect(subjects.fitting[static_cast<size_t>(pattern)]);
        collected.ForEach([&](int s) {
          AppendRow(state, index, s);
          return --room > 0;
        });
        if (room == 0) return;
      }
      return;
    }
    rows.clear();
    candidates.ForEach([&](int s) {
      for (const int pattern : subject_patterns_of[static_cast<size_t>(s)]) {
        for (const int pass : subjects.passes[static_cast<size_t>(pattern)])
          rows.emplace_back(pass, s);
      }
      return true;
    });
    std::sort(rows.begin(), rows.end());
    for (const auto& [pass, s] : rows) AppendRow(state, index, s);
    room -= static_cast<int>(rows.size());
  }
}

// Runs one pass over the stored sentences for every pair of a subject pattern and a predicate
// pattern, the predicates in the outer loop, with the same verb pattern throughout; rows past
// the table's end are dropped. Leaves the reader and MatchFlag as the last pass does.
void SearchPasses(DialogueState& state, const std::vector<const SjisString*>& subjects,
                  const SjisString& verb, const std::vector<const SjisString*>& predicates) {
  state.MatchFlag = 0;
  state.ReadPos = 0;
  if (state.TextLength <= 0) return;
  const KnowledgeIndex& index = CurrentKnowledgeIndex(state);
  const SlotPatterns subject_patterns = GroupPatterns(index, 1, subjects, state.QueryWords[1]);
  const SlotPatterns predicate_patterns = GroupPatterns(index, 3, predicates, state.QueryWords[3]);
  SentenceSet verbs = SentencesFitting(index, 2, verb, state.QueryWords[2]);
  // A question word in the utterance's verb slot never asks about a "は" sentence.
  if (state.InputWords[2] == FullWidthAsterisk()) verbs.Remove(index.is_sentences);
  AppendPassRows(state, index, subject_patterns, verbs, predicate_patterns);

  state.ReadPos = index.end_pos;
  for (int k = 1; k <= 5; ++k) state.Words[k] = index.last_words[static_cast<size_t>(k)];
  state.WordCount = index.last_word_count;
  const int last = index.sentence_count - 1;
  const bool fits =
      subject_patterns.fitting[static_cast<size_t>(subject_patterns.of_pass.back())].Has(last) &&
      verbs.Has(last) &&
      predicate_patterns.fitting[static_cast<size_t>(predicate_patterns.of_pass.back())].Has(last);
  if (fits) state.MatchFlag = -1;
}

// The patterns a slot takes in the passes over chain row `row`: column 1, then every entry up
// to the first empty column; a slot that is no "*" keeps its own text in every pass.
std::vector<const SjisString*> ChainSlotPatterns(const DialogueState& state, int row,
                                                 const SjisString& key) {
  static const SjisString chain_slot = Sjis("*");
  const bool chained = key == chain_slot;
  std::vector<const SjisString*> patterns;
  for (int column = 1;
       column == 1 || (column <= kLastChainColumn && !state.ChainTable(row, column).Empty());
       ++column) {
    patterns.push_back(chained ? &state.ChainTable(row, column) : &key);
  }
  return patterns;
}

}  // namespace

void MatchSlot(DialogueState& state, int slot) {
  static const SjisString wildcard_slot = Sjis("?");
  const SjisString& pattern = state.Pattern[slot];
  const SjisString& word = state.Words[slot];
  state.MatchFlag = 0;
  bool fits;
  if (pattern.Empty() || word == pattern) {
    fits = true;
  } else if (pattern == wildcard_slot) {
    fits = FitsWildcard(state.QueryWords[slot].View(), word.View());
  } else {
    fits = FitsThroughNamePair(state, pattern, word);
  }
  if (fits) state.MatchFlag = -1;
}

void CollectMatches(DialogueState& state) {
  SearchPasses(state, {&state.Pattern[1]}, state.Pattern[2], {&state.Pattern[3]});
}

void CollectChainMatches(DialogueState& state) {
  const std::vector<const SjisString*> subjects = ChainSlotPatterns(state, 0, state.KeySlots[1]);
  const std::vector<const SjisString*> predicates = ChainSlotPatterns(state, 1, state.KeySlots[3]);
  SearchPasses(state, subjects, state.KeySlots[2], predicates);
  state.Pattern[1] = *subjects.back();
  state.Pattern[2] = state.KeySlots[2];
  state.Pattern[3] = *predicates.back();
}
