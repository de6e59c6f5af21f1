#include "understanding/duplicate_scan.h"

#include <array>

#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"

void ScanForDuplicate(DialogueState& state, int first) {
  state.MatchFlag = 3;
  if (state.Text->TextLength == 0) return;
  // The first stored sentence with all three words, looked up through the index; MatchFlag is
  // left as a read of the text up to it, or to the end, leaves it.
  const KnowledgeIndex& index = CurrentKnowledgeIndex(state);
  std::array<int, 3> wanted{};
  for (int k = 0; k < 3; ++k)
    wanted[static_cast<size_t>(k)] = index.WordNumber(state.InputWords[first + k].View());
  if (wanted[0] >= 0 && wanted[1] >= 0 && wanted[2] >= 0) {
    for (const int s : index.in_slot[0][wanted[0]]) {
      if (index.sentence_words[static_cast<size_t>(s)] == wanted) {
        state.MatchFlag = 0;
        return;
      }
    }
  }
  PlaceReaderAtEnd(state, index);  // the count below reads the last sentence's words
  for (int i = 1; i <= 3; ++i) {
    if (state.InputWords[first + i - 1] != state.Words[i]) break;
    --state.MatchFlag;
  }
}
