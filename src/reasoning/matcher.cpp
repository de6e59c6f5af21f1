#include "reasoning/matcher.h"

#include "dialogue/dialogue_state.h"
#include "knowledge/sentence_reader.h"
#include "text/literal.h"

namespace {

const SjisString& FullWidthAsterisk() {
  static const SjisString text = Sjis("＊");
  return text;
}

// The two bytes of s at position i (fewer at its end, none beyond it).
SjisString UnitAt(const SjisString& s, int i) { return MiddlePart(s, i, 2); }

// Greedy, left to right, never going back; "＊" stands for any run of two-byte units.
bool FitsWildcard(const SjisString& query, const SjisString& word) {
  const int query_length = ByteLength(query);
  const int word_length = ByteLength(word);
  int i = 1;
  int j = 1;
  while (true) {
    if (UnitAt(query, i) == FullWidthAsterisk()) {
      while (UnitAt(query, i) == FullWidthAsterisk()) i += 2;
      if (i > query_length) return true;
      while (UnitAt(word, j) != UnitAt(query, i)) {
        j += 2;
        if (j > word_length) return false;
      }
      j += 2;
    } else if (UnitAt(query, i) == UnitAt(word, j)) {
      j += 2;
    } else {
      return false;
    }
    i += 2;
    if (i > query_length) return true;
  }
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
    fits = FitsWildcard(state.QueryWords[slot], word);
  } else {
    fits = FitsThroughNamePair(state, pattern, word);
  }
  if (fits) state.MatchFlag = -1;
}

void CollectMatches(DialogueState& state) {
  static const SjisString verb_is = Sjis("は");
  state.MatchFlag = 0;
  state.ReadPos = 0;
  while (state.ReadPos < state.TextLength) {
    ReadSentence(state);
    MatchSlot(state, 1);
    if (state.MatchFlag == 0) continue;
    // A question word in the utterance's verb slot never asks about a "は" sentence.
    if (state.InputWords[2] == FullWidthAsterisk() && state.Words[2] == verb_is) {
      state.MatchFlag = 0;
      continue;
    }
    MatchSlot(state, 2);
    if (state.MatchFlag == 0) continue;
    MatchSlot(state, 3);
    if (state.MatchFlag == 0) continue;
    // Rows past the table's end are dropped; the count stays at the table's size.
    if (state.MatchCount >= decltype(state.Matches)::kRows) continue;
    for (int k = 1; k <= 3; ++k) state.Matches(state.MatchCount, k) = state.Words[k];
    ++state.MatchCount;
  }
}

void CollectChainMatches(DialogueState& state) {
  static const SjisString chain_slot = Sjis("*");
  constexpr int kLastColumn = decltype(state.ChainTable)::kColumns - 1;
  for (int a = 1;;) {
    for (int b = 1;;) {
      for (int k = 1; k <= 3; ++k) state.Pattern[k] = state.KeySlots[k];
      if (state.KeySlots[1] == chain_slot) state.Pattern[1] = state.ChainTable(0, b);
      if (state.KeySlots[3] == chain_slot) state.Pattern[3] = state.ChainTable(1, a);
      CollectMatches(state);
      ++b;
      if (b > kLastColumn || state.ChainTable(0, b).Empty()) break;
    }
    ++a;
    if (a > kLastColumn || state.ChainTable(1, a).Empty()) break;
  }
}
