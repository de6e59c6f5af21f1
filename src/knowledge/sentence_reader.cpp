#include "knowledge/sentence_reader.h"

#include "dialogue/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;

const SjisString& Star() {
  static const SjisString text = Sjis("☆");
  return text;
}

}  // namespace

void ReadSentence(DialogueState& state) {
  for (int i = 1; i <= 5; ++i) state.Words[i] = SjisString();
  state.WordCount = 1;
  std::string word[6];
  const int end = state.TextLength;  // the reader never passes the loaded text
  int& pos = state.ReadPos;
  while (pos < end) {
    if (pos + 1 < end && state.TextBuffer[pos] == 0x81 && state.TextBuffer[pos + 1] == 0x40) {
      ++state.WordCount;
      pos += 2;
      continue;
    }
    // Words past the fifth have no slot and are dropped.
    if (state.WordCount <= 5) word[state.WordCount] += static_cast<char>(state.TextBuffer[pos]);
    ++pos;
    if (pos < end && state.TextBuffer[pos] == kCarriageReturn) {
      pos = pos + 2 < end ? pos + 2 : end;
      break;
    }
  }
  for (int i = 1; i <= 5; ++i) state.Words[i] = SjisString(word[i]);
}

void BuildNamePairs(DialogueState& state) {
  state.ReadPos = 0;
  int pairs = 0;
  while (state.ReadPos < state.TextLength && pairs < Table2<SjisString, 256, 2>::kRows) {
    ReadSentence(state);
    for (int i = 1; i <= 3; ++i) state.InputWords[i] = state.Words[i];
    if (!(state.Words[2] == VerbIs())) continue;
    const int next_line = state.ReadPos;
    if (next_line >= state.TextLength) break;
    ReadSentence(state);
    const bool pair = state.Words[2] == VerbIs() && state.Words[1] == state.InputWords[3] &&
                      state.Words[3] == state.InputWords[1] &&
                      !StartsWith(state.Words[1], Star()) && !StartsWith(state.Words[3], Star());
    if (pair) {
      state.NamePairs(pairs, 0) = state.Words[3];
      state.NamePairs(pairs, 1) = state.Words[1];
      ++pairs;
    } else {
      state.ReadPos = next_line;
    }
  }
  state.LastNamePair = pairs - 1;
}
