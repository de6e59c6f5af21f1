#include "dialogue/turn.h"

#include "console/line_input.h"
#include "dialogue/dispatch.h"
#include "record/dialogue_state.h"
#include "record/say.h"
#include "record/status_mark.h"
#include "talk/likes.h"
#include "text/shared_texts.h"
#include "understanding/classifier.h"
#include "understanding/pronoun_swap.h"

namespace {

// The previous turn's flags become the memory of this one; every turn flag starts at 0.
void ResetTurn(DialogueState& state) {
  state.PrevNotUnderstood = state.NotUnderstood;
  state.PrevSentenceType = state.SentenceType;
  state.NotUnderstood = 0;
  state.WantsAnswer = 0;
  state.LearnRequest = 0;
  state.SentenceType = 0;
  state.Farewell = 0;
  state.ChainDepth = 0;
  state.HelpRequest = 0;
  state.InterjectionPending = 0;
  state.EmptyInput = 0;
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
