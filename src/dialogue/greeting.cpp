#include "dialogue/greeting.h"

#include "console/line_input.h"
#include "console/text_plane.h"
#include "knowledge/knowledge_file.h"
#include "knowledge/learning.h"
#include "record/dialogue_state.h"
#include "record/say.h"
#include "text/literal.h"
#include "text/shared_texts.h"
#include "understanding/input_splitter.h"

namespace {

// The two lines that pair the name with "あなた", then the two "☆" lines that keep the name itself;
// each pair is built in InputLine and appended in one piece. A pair that does not fit the text
// area is not stored, and neither is what follows it. Whether both were stored.
bool StoreNameSentences(DialogueState& state) {
  const SjisString& name = state.UserName;
  state.InputLine =
      name + Sjis("　は　あなた") + LineEnd() + Sjis("あなた　は　") + name + LineEnd();
  if (!AppendText(state, state.InputLine)) return false;
  state.InputLine = Sjis("☆") + name + Sjis("　は　あなたの名前") + LineEnd() +
                    Sjis("あなたの名前　は　☆") + name + LineEnd();
  return AppendText(state, state.InputLine);
}

}  // namespace

void RegisterNewUser(DialogueState& state) {
  Say(state, Sjis("はじめましてぇー！　わたし　は　ぽにるん　でーす！"));
  Say(state, Sjis("あなたの名前　は　なん　てーの？"));
  PrintIndent(state);
  PrintText(state.Console, Prompt());
  state.InputLine = ReadLine(state.Console, SjisString());
  SplitWords(state);
  state.UserName = state.Words[1];
  // Said once the name and its sentences are on the device; then whether they did not fit.
  WriteUserName(state, state.UserName);
  const bool stored = StoreNameSentences(state);
  PrintIndent(state);
  PrintPieces(state.Console, Sjis("そんじゃ、"), state.UserName, Sjis("、いきまひょか～"));
  MakeLineEnd(state.Console);
  if (!stored) SayCannotLearnMore(state);
}

void GreetReturningUser(DialogueState& state) {
  state.UserName = ReadUserName(state);
  Say(state, Sjis("まいどー！わたし　は　ぽにるん　でーす！"));
  PrintIndent(state);
  PrintPieces(state.Console, Sjis("ほな、"), state.UserName, Sjis("、きょうも禅問答始めよか～"));
  MakeLineEnd(state.Console);
}
