#include "dialogue/dispatch.h"

#include "console/bell_and_pause.h"
#include "console/text_plane.h"
#include "dialogue/farewell.h"
#include "knowledge/learning.h"
#include "reasoning/answer_composer.h"
#include "record/dialogue_state.h"
#include "record/say.h"
#include "talk/interjections.h"
#include "talk/reply_lists.h"
#include "text/literal.h"

namespace {

void SayRandomReply(DialogueState& state, const Table<SjisString, 10>& list) {
  PrintIndent(state);
  PrintTextLine(state.Console, PickReply(state, list));
}

void LearnCommand(DialogueState& state) {
  static const SjisString learned = Sjis("ほいほい、わたし　おぼえた　それぇ～");
  static const SjisString known = Sjis("わたし　すでに知ってる　そんなこと～");
  if (state.MatchFlag != 0) {
    StoreAndSay(state, state.InputLine, learned);
  } else {
    Say(state, known);
  }
}

void ReplyNotUnderstood(DialogueState& state) {
  static const SjisString not_understood =
      Sjis("わたし　わかんない　それ。　ぽにるん語でしゃべってよ～");
  if (state.PrevNotUnderstood != 0) {
    SayRandomReply(state, state.ScoldReplies);
  } else {
    Say(state, not_understood);
  }
  SoundBell(state.Console);
}

}  // namespace

bool DispatchTurn(DialogueState& state) {
  if (state.WantsAnswer != 0) {
    ComposeAnswer(state);
  } else if (state.Farewell != 0) {
    SayFarewell(state);
    return false;
  } else if (state.HelpRequest == -1) {
    ShowHelp(state);
  } else if (state.HelpRequest == 1) {
    ShowGrammar(state);
  } else if (state.LearnRequest != 0) {
    LearnCommand(state);
  } else if (state.InterjectionPending != 0) {
    ReplyToInterjection(state);
  } else if (state.EmptyInput != 0) {
    SayRandomReply(state, state.IdleReplies);
  } else if (state.NotUnderstood != 0) {
    ReplyNotUnderstood(state);
  }
  return true;
}
