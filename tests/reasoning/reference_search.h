// reasoning/reference_search.h — the searches done step by step, one full read of the text per
// pass, as the yardstick of the indexed ones.
#pragma once

#include "knowledge/sentence_reader.h"
#include "reasoning/matcher.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/numbers.h"

namespace reference {

// Columns count from 0 and column 0 holds the side, so this is also the most entries a list can
// have.
inline constexpr int kLastColumn = decltype(DialogueState::ChainTable)::kColumns - 1;

// Reads the stored sentences in turn until one has InputWords(first .. first + 2) as its words.
inline void ScanForDuplicate(DialogueState& state, int first) {
  state.ReadPos = 0;
  // Counts the words still unmatched: it stays 3 when the text is empty, and 0 means found.
  state.MatchFlag = 3;
  while (state.ReadPos < state.Text->TextLength) {
    state.MatchFlag = 3;
    ReadSentence(state, state);
    for (int i = 1; i <= 3; ++i) {
      if (state.InputWords[first + i - 1] != state.Words[i]) break;
      --state.MatchFlag;
    }
    if (state.MatchFlag == 0) break;
  }
}

inline void CollectMatches(DialogueState& state) {
  static const SjisString verb_is = Sjis("は");
  static const SjisString asterisk = Sjis("＊");
  state.MatchFlag = 0;
  state.ReadPos = 0;
  while (state.ReadPos < state.Text->TextLength) {
    ReadSentence(state, state);
    MatchSlot(state, state, state, 1);
    if (state.MatchFlag == 0) continue;
    if (state.InputWords[2] == asterisk && state.Words[2] == verb_is) {
      // Slot 1 left -1 here, and the flag of the last sentence outlives the loop.
      state.MatchFlag = 0;
      continue;
    }
    MatchSlot(state, state, state, 2);
    if (state.MatchFlag == 0) continue;
    MatchSlot(state, state, state, 3);
    if (state.MatchFlag == 0) continue;
    // A full table does not end the reading, for MatchFlag must still end as the last sentence's
    // verdict.
    if (state.MatchCount >= decltype(state.Matches)::kRows) continue;
    for (int k = 1; k <= 3; ++k) state.Matches(state.MatchCount, k) = state.Words[k];
    ++state.MatchCount;
  }
}

inline void CollectChainMatches(DialogueState& state) {
  static const SjisString chain_slot = Sjis("*");
  for (int a = 1;;) {
    for (int b = 1;;) {
      for (int k = 1; k <= 3; ++k) state.Pattern[k] = state.KeySlots[k];
      if (state.KeySlots[1] == chain_slot) state.Pattern[1] = state.ChainTable(0, b);
      if (state.KeySlots[3] == chain_slot) state.Pattern[3] = state.ChainTable(1, a);
      reference::CollectMatches(state);
      ++b;
      // Tested after the step, so column 1 is used even when empty. The bound comes first, so no
      // column past the last is read.
      if (b > kLastColumn || state.ChainTable(0, b).Empty()) break;
    }
    ++a;
    if (a > kLastColumn || state.ChainTable(1, a).Empty()) break;
  }
}

inline bool InRow(const DialogueState& state, int row, int last_column, const SjisString& word) {
  for (int column = 1; column <= last_column; ++column) {
    if (state.ChainTable(row, column) == word) return true;
  }
  return false;
}

inline void ExpandChainRow(DialogueState& state, int row) {
  static const SjisString verb_is = Sjis("は");
  const int side = TextToNumber(state.ChainTable(row, 0));
  state.ChainSide = side == 2 ? ChainSide::Subject : ChainSide::Predicate;
  int next = 2;
  for (int j = 1;;) {
    state.ChainKey = state.ChainTable(row, j);
    if (state.ChainKey.Empty()) return;
    state.ReadPos = 0;
    while (state.ReadPos < state.Text->TextLength) {
      ReadSentence(state, state);
      if (state.Words[2] != verb_is || state.Words[3 - side] != state.ChainKey) continue;
      const SjisString& candidate = state.Words[side + 1];
      // The range includes column next itself, so a leftover there that equals the candidate also
      // keeps it out.
      if (next > kLastColumn || InRow(state, row, next, candidate)) continue;
      state.ChainTable(row, next) = candidate;
      ++next;
    }
    ++j;
    // By now the entries added on the way have served as keys too.
    if (j == next) return;
  }
}

}  // namespace reference
