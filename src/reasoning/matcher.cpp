/*
 * Decides whether a word fits a slot's pattern, and turns patterns into the lists that
 * SearchPasses works through. MatchSlot tests one slot of the sentence in Words and answers in
 * MatchFlag, while the two collecting functions hand over whole searches: one pattern per slot, or
 * the entries of chain rows 0 and 1 around a fixed middle slot. The pattern lists hold pointers
 * into the key slots and the chain table, so those must stay in place until the search is done.
 */
#include "reasoning/matcher.h"

#include <utility>
#include <vector>

#include "reasoning/name_replacement.h"
#include "reasoning/pass_search.h"
#include "reasoning/wildcard.h"
#include "record/dialogue_state.h"
#include "text/shared_texts.h"

namespace {

constexpr int kLastChainColumn = decltype(DialogueState::ChainTable)::kColumns - 1;

// The numbers the widening gave the entries of chain row `row`, if the row and the knowledge
// have not changed since.
const ChainRowWords* NumberedChainRow(const KnowledgePart& knowledge, const TurnPart& turn,
                                      int row) {
  // Both counters must match: the word numbers belong to one state of the text, and the columns to
  // one state of the row. Otherwise the patterns go out by text alone.
  const ChainRowWords& numbered = turn.ChainWords[row];
  const bool holds = numbered.text_generation == knowledge.Text.Generation() &&
                     numbered.writes == turn.ChainTable.Writes(row);
  return holds ? &numbered : nullptr;
}

// The patterns a slot takes in the passes over chain row `row`: column 1, then every entry up
// to the first empty column; a slot that is no "*" keeps its own text in every pass.
std::vector<PassPattern> ChainSlotPatterns(const KnowledgePart& knowledge, const TurnPart& turn,
                                           int row, const SjisString& key) {
  const bool chained = key == ChainSlotKey();
  const ChainRowWords* numbered = chained ? NumberedChainRow(knowledge, turn, row) : nullptr;
  const size_t known = numbered != nullptr ? numbered->of_column.size() : 0;
  std::vector<PassPattern> patterns;
  // Column 1 is taken even if empty, so the list is never empty and back() can be used on it. With
  // columns 1 to 3 filled and 4 empty, there are three patterns.
  for (int column = 1;
       column == 1 || (column <= kLastChainColumn && !turn.ChainTable(row, column).Empty());
       ++column) {
    // The fixed key is repeated once per chain entry, which keeps the number of passes.
    if (!chained) {
      patterns.push_back({&key});
    } else if (static_cast<size_t>(column) <= known) {
      patterns.push_back(
          {&turn.ChainTable(row, column), numbered->of_column[static_cast<size_t>(column - 1)]});
    } else {
      patterns.push_back({&turn.ChainTable(row, column)});
    }
  }
  return patterns;
}

}  // namespace

void MatchSlot(const KnowledgePart& knowledge, const TurnPart& turn, SearchScratch& scratch,
               int slot) {
  const SjisString& pattern = scratch.Pattern[slot];
  const SjisString& word = scratch.Words[slot];
  scratch.MatchFlag = 0;
  bool fits;
  // Tested first, so an empty pattern takes any word and an identical word needs no replacement.
  if (pattern.Empty() || word == pattern) {
    fits = true;
  } else if (pattern == WildcardSlotKey()) {
    // The wildcard text comes from the query's word in this slot, not from the pattern, which is
    // only the mark.
    fits = FitsWildcard(turn.QueryWords[slot].View(), word.View());
  } else {
    fits = SomeReplacementGives(
        knowledge.Names->LastNamePair + 1,
        [&](int r) {
          return std::pair(knowledge.Names->NamePairs(r, 0).View(),
                           knowledge.Names->NamePairs(r, 1).View());
        },
        word.View(), pattern.View());
  }
  if (fits) scratch.MatchFlag = -1;
}

void CollectMatches(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch) {
  SearchPasses(knowledge, turn, scratch, {{&scratch.Pattern[1]}}, scratch.Pattern[2],
               {{&scratch.Pattern[3]}});
}

void CollectChainMatches(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch) {
  const std::vector<PassPattern> subjects =
      ChainSlotPatterns(knowledge, turn, 0, scratch.KeySlots[1]);
  const std::vector<PassPattern> predicates =
      ChainSlotPatterns(knowledge, turn, 1, scratch.KeySlots[3]);
  SearchPasses(knowledge, turn, scratch, subjects, scratch.KeySlots[2], predicates);
  // Leaves the patterns of the last subject and last predicate in Pattern, copied out of the key
  // slots or the chain table.
  scratch.Pattern[1] = *subjects.back().text;
  scratch.Pattern[2] = scratch.KeySlots[2];
  scratch.Pattern[3] = *predicates.back().text;
}
