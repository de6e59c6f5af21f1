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
// each pair is built in InputLine and appended in one piece. When a pair does not fit the text
// area, the persona says so and stores no more.
void StoreNameSentences(DialogueState& state) {
  const SjisString& name = state.UserName;
  state.InputLine =
      name + Sjis("　は　あなた") + LineEnd() + Sjis("あなた　は　") + name + LineEnd();
  if (!StoreLines(state, state.InputLine)) return;
  state.InputLine = Sjis("☆") + name + Sjis("　は　あなたの名前") + LineEnd() +
                    Sjis("あなたの名前　は　☆") + name + LineEnd();
  StoreLines(state, state.InputLine);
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
  PrintIndent(state);
  PrintPieces(state.Console, Sjis("そんじゃ、"), state.UserName, Sjis("、いきまひょか～"));
  MakeLineEnd(state.Console);
  WriteUserName(state, state.UserName);
  StoreNameSentences(state);
}

void GreetReturningUser(DialogueState& state) {
  state.UserName = ReadUserName(state);
  Say(state, Sjis("まいどー！わたし　は　ぽにるん　でーす！"));
  PrintIndent(state);
  PrintPieces(state.Console, Sjis("ほな、"), state.UserName, Sjis("、きょうも禅問答始めよか～"));
  MakeLineEnd(state.Console);
}
