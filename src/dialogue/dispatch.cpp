/*
 * Sends a turn to the handler for its Kind and tells the caller whether the dialogue goes on. The
 * small handlers here choose between fixed replies and the state's reply lists, using flags that
 * were set before the dispatch.
 */
#include "dialogue/dispatch.h"

#include "console/bell_and_pause.h"
#include "console/text_plane.h"
#include "dialogue/farewell.h"
#include "knowledge/learning.h"
#include "reasoning/answer_composer.h"
#include "record/dialogue_state.h"
#include "talk/interjections.h"
#include "talk/reply_lists.h"
#include "text/literal.h"
#include "voice/say.h"

namespace {

void SayRandomReply(DialogueState& state, const Table<SjisString, 10>& list) {
  PrintIndent(state);
  PrintTextLine(state.Console, PickReply(state, list));
}

void LearnCommand(DialogueState& state) {
  static const SjisString learned = Sjis("ほいほい、わたし　おぼえた　それぇ～");
  static const SjisString known = Sjis("わたし　すでに知ってる　そんなこと～");
  // A nonzero MatchFlag sends InputLine to be stored, with the reply to say; at zero the line is
  // answered as already known and nothing is stored.
  if (state.MatchFlag != 0) {
    StoreAndSay(state, state, state.InputLine, learned);
  } else {
    Say(state, known);
  }
}

void ReplyNotUnderstood(DialogueState& state) {
  static const SjisString not_understood =
      Sjis("わたし　わかんない　それ。　ぽにるん語でしゃべってよ～");
  // The first line not understood gets the fixed reply; when the flag says the previous one was
  // not understood either, a scolding is picked from the list. The flag is only read here.
  if (state.PrevNotUnderstood) {
    SayRandomReply(state, state.ScoldReplies);
  } else {
    Say(state, not_understood);
  }
  SoundBell(state.Console);
}

}  // namespace

bool DispatchTurn(DialogueState& state) {
  switch (state.Kind) {
    // Nothing is said for this kind, and the dialogue goes on.
    case TurnKind::None:
      break;
    case TurnKind::Answer:
      ComposeAnswer(state);
      break;
    case TurnKind::Farewell:
      SayFarewell(state);
      // The farewell has been said in full by now; false keeps the caller from starting another
      // turn.
      return false;
    case TurnKind::Help:
      ShowHelp(state);
      break;
    case TurnKind::Grammar:
      ShowGrammar(state);
      break;
    case TurnKind::Learn:
      LearnCommand(state);
      break;
    case TurnKind::Interjection:
      ReplyToInterjection(state);
      break;
    case TurnKind::Empty:
      SayRandomReply(state, state.IdleReplies);
      break;
    case TurnKind::NotUnderstood:
      ReplyNotUnderstood(state);
      break;
  }
  return true;
}
