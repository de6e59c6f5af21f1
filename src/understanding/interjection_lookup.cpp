#include "understanding/interjection_lookup.h"

#include <vector>

#include "reasoning/knowledge_index.h"
#include "reasoning/matcher.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"

// A definition "word　は　＠key" fits the typed word when the word occurs in it at a two-byte
// boundary; every stored sentence is tried, so the last fitting definition wins.
void FindInterjection(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch) {
  static const SjisString key_mark = Sjis("＠");
  const SjisString typed = scratch.Words[1];
  scratch.MatchFlag = 0;
  scratch.MatchCount = 0;
  turn.InputWords[1] = typed;
  // The stored sentences in text order; each distinct subject is compared with the typed word
  // once, and the fields are left as the last sentence's test leaves them.
  const KnowledgeIndex& index = CurrentKnowledgeIndex(knowledge);
  if (index.sentence_count == 0) return;
  std::vector<signed char> fits(index.words.size(), 0);  // 0 not tested, 1 fits, −1 does not
  auto test = [&](int subject) {
    scratch.Pattern[1] = WildcardSlotKey();
    turn.QueryWords[1] =
        WildcardMark() + index.words[static_cast<size_t>(subject)] + WildcardMark();
    scratch.Words[1] = typed;
    MatchSlot(knowledge, turn, scratch, 1);
    return scratch.MatchFlag == -1;
  };
  for (int s = 0; s < index.sentence_count; ++s) {
    const auto& words = index.sentence_words[static_cast<size_t>(s)];
    signed char& fit = fits[static_cast<size_t>(words[0])];
    if (fit == 0) fit = test(words[0]) ? 1 : -1;
    const SjisString& object = index.words[static_cast<size_t>(words[2])];
    if (fit == 1 && index.is_sentence[static_cast<size_t>(s)] && StartsWith(object, key_mark)) {
      turn.Interjection = object;
      scratch.MatchCount = 1;
    }
  }
  test(index.sentence_words.back()[0]);
}
