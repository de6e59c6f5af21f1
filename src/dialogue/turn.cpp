#include "dialogue/turn.h"

#include "console/line_input.h"
#include "dialogue/dispatch.h"
#include "record/dialogue_state.h"
#include "talk/likes.h"
#include "text/shared_texts.h"
#include "understanding/classifier.h"
#include "understanding/pronoun_swap.h"
#include "voice/say.h"
#include "voice/status_mark.h"

namespace {

// What the previous turn made of its line becomes the memory of this one; this turn starts
// unclassified.
void ResetTurn(DialogueState& state) {
  state.PrevNotUnderstood = state.NotUnderstood;
  state.PrevSentenceType = state.SentenceType;
  state.NotUnderstood = false;
  state.Kind = TurnKind::None;
  state.SentenceType = SentenceCode::Unclassified;
  state.ChainDepth = 0;
  // Only columns 0 to 256 are emptied; the rest keep what earlier turns wrote.
  state.ChainTable.EmptyColumns(256);
}

}  // namespace

bool RunTurn(DialogueState& state) {
  AskAboutLikes(state);
  EraseStatusMark(state);
  PrintIndent(state);
  state.InputLine = ReadLine(state.Console, Prompt());
  SwapPronouns(state);
  ShowStatusMark(state, ThinkingMark());
  ResetTurn(state);
  ClassifyUtterance(state);
  return DispatchTurn(state);
}
