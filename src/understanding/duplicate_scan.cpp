#include "understanding/duplicate_scan.h"

#include "dialogue/dialogue_state.h"
#include "knowledge/sentence_reader.h"

void ScanForDuplicate(DialogueState& state, int first) {
  state.ReadPos = 0;
  state.MatchFlag = 3;
  while (state.ReadPos < state.TextLength) {
    state.MatchFlag = 3;
    ReadSentence(state);
    for (int i = 1; i <= 3; ++i) {
      if (state.InputWords[first + i - 1] != state.Words[i]) break;
      --state.MatchFlag;
    }
    if (state.MatchFlag == 0) break;
  }
}
