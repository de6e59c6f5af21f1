/*
 * Answers an interjection from the knowledge: a pattern of the interjection and the verb is
 * matched, and the third word of one drawn match is said. Without a match the user is told so and
 * shown how to teach one.
 */
#include "talk/interjections.h"

#include <vector>

#include "console/text_plane.h"
#include "reasoning/knowledge_index.h"
#include "reasoning/matcher.h"
#include "reasoning/row_draw.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"
#include "voice/say.h"

void ReplyToInterjection(DialogueState& state) {
  static const SjisString unregistered = Sjis("この感嘆詞に対する反応詞　は　登録されていない　");
  static const SjisString teach_head = Sjis("「おぼえて ");
  static const SjisString teach_tail = Sjis(" は ｘｘｘ」で、登録してね～");
  state.Pattern[1] = state.Interjection;
  state.Pattern[2] = VerbIs();
  state.Pattern[3] = SjisString();
  state.MatchCount = 0;
  CollectMatches(state, state, state);
  if (state.MatchCount > 0) {
    state.PickIndex = DrawRow(state, state.MatchCount);
    Say(state, state.Matches(state.PickIndex, 3));
    return;
  }
  // The second line quotes the teaching sentence with the interjection already in place, leaving
  // ｘｘｘ for the reaction.
  PrintIndent(state);
  PrintText(state.Console, unregistered);
  CloseWithEnding(state);
  Say(state, teach_head + state.Interjection + teach_tail);
}
