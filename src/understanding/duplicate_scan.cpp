#include "understanding/duplicate_scan.h"

#include <array>

#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"

void ScanForDuplicate(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch, int first) {
  scratch.MatchFlag = 3;
  if (knowledge.Text->TextLength == 0) return;
  // The first stored sentence with all three words, looked up through the index; MatchFlag is
  // left as a read of the text up to it, or to the end, leaves it.
  const KnowledgeIndex& index = CurrentKnowledgeIndex(knowledge);
  std::array<int, 3> wanted{};
  for (int k = 0; k < 3; ++k)
    wanted[static_cast<size_t>(k)] = index.WordNumber(turn.InputWords[first + k].View());
  if (wanted[0] >= 0 && wanted[1] >= 0 && wanted[2] >= 0) {
    for (const int s : index.in_slot[0][wanted[0]]) {
      if (index.sentence_words[static_cast<size_t>(s)] == wanted) {
        scratch.MatchFlag = 0;
        return;
      }
    }
  }
  PlaceReaderAtEnd(scratch, index);  // the count below reads the last sentence's words
  for (int i = 1; i <= 3; ++i) {
    if (turn.InputWords[first + i - 1] != scratch.Words[i]) break;
    --scratch.MatchFlag;
  }
}
