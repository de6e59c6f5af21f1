#include "understanding/input_splitter.h"

#include <string>

#include "record/dialogue_state.h"

void SplitWords(const TurnPart& turn, SearchScratch& scratch) {
  std::string word[6];
  scratch.WordCount = 1;
  const std::string_view line = turn.InputLine.View();
  // The separator test is made at every byte, also the second byte of a character.
  for (size_t i = 0; i < line.size(); ++i) {
    if (i + 1 < line.size() && static_cast<unsigned char>(line[i]) == 0x81 &&
        static_cast<unsigned char>(line[i + 1]) == 0x40) {
      ++scratch.WordCount;
      ++i;
    } else {
      word[scratch.WordCount] += line[i];
    }
    if (scratch.WordCount > 5) break;
  }
  for (int i = 1; i <= 5; ++i) scratch.Words[i] = SjisString(word[i]);
}
