#include "reasoning/matcher.h"

#include <vector>

#include "reasoning/pass_search.h"
#include "reasoning/wildcard.h"
#include "record/dialogue_state.h"
#include "text/shared_texts.h"

namespace {

constexpr int kLastChainColumn = decltype(DialogueState::ChainTable)::kColumns - 1;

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

// The patterns a slot takes in the passes over chain row `row`: column 1, then every entry up
// to the first empty column; a slot that is no "*" keeps its own text in every pass.
std::vector<const SjisString*> ChainSlotPatterns(const DialogueState& state, int row,
                                                 const SjisString& key) {
  const bool chained = key == ChainSlotKey();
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
  const SjisString& pattern = state.Pattern[slot];
  const SjisString& word = state.Words[slot];
  state.MatchFlag = 0;
  bool fits;
  if (pattern.Empty() || word == pattern) {
    fits = true;
  } else if (pattern == WildcardSlotKey()) {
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
