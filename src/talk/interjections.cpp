#include "talk/interjections.h"

#include "console/text_plane.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/say.h"
#include "knowledge/sentence_reader.h"
#include "reasoning/matcher.h"
#include "reasoning/row_draw.h"
#include "text/literal.h"
#include "text/shared_texts.h"

// A definition "word　は　＠key" fits the typed word when the word occurs in it at a two-byte
// boundary; every stored sentence is tried, so the last fitting definition wins.
void FindInterjection(DialogueState& state) {
  static const SjisString key_mark = Sjis("＠");
  const SjisString typed = state.Words[1];
  state.MatchFlag = 0;
  state.MatchCount = 0;
  state.InputWords[1] = typed;
  state.ReadPos = 0;
  while (state.ReadPos < state.TextLength) {
    ReadSentence(state);
    const SjisString subject = state.Words[1], verb = state.Words[2], object = state.Words[3];
    state.Pattern[1] = WildcardSlotKey();
    state.QueryWords[1] = WildcardMark() + subject + WildcardMark();
    state.Words[1] = typed;
    MatchSlot(state, 1);
    if (state.MatchFlag == -1 && verb == VerbIs() && LeftPart(object, 2) == key_mark) {
      state.Interjection = object;
      state.MatchCount = 1;
    }
  }
}

void ReplyToInterjection(DialogueState& state) {
  static const SjisString unregistered = Sjis("この感嘆詞に対する反応詞　は　登録されていない　");
  static const SjisString teach_head = Sjis("「おぼえて ");
  static const SjisString teach_tail = Sjis(" は ｘｘｘ」で、登録してね～");
  state.Pattern[1] = state.Interjection;
  state.Pattern[2] = VerbIs();
  state.Pattern[3] = SjisString();
  state.MatchCount = 0;
  CollectMatches(state);
  if (state.MatchCount > 0) {
    state.PickIndex = DrawRow(state, state.MatchCount);
    Say(state, state.Matches(state.PickIndex, 3));
    return;
  }
  PrintIndent(state);
  PrintText(state.Console, unregistered);
  CloseWithEnding(state);
  Say(state, teach_head + state.Interjection + teach_tail);
}
