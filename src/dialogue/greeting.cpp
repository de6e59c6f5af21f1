#include "dialogue/greeting.h"

#include "console/line_input.h"
#include "console/text_plane.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/say.h"
#include "knowledge/knowledge_file.h"
#include "text/literal.h"
#include "text/shared_texts.h"
#include "understanding/input_splitter.h"

namespace {

// The two lines that pair the name with "あなた", then the two "☆" lines that keep the name itself;
// each pair is built in InputLine and appended in one piece.
void StoreNameSentences(DialogueState& state) {
  const SjisString& name = state.UserName;
  state.InputLine =
      name + Sjis("　は　あなた") + LineEnd() + Sjis("あなた　は　") + name + LineEnd();
  AppendText(state, state.InputLine);
  state.InputLine = Sjis("☆") + name + Sjis("　は　あなたの名前") + LineEnd() +
                    Sjis("あなたの名前　は　☆") + name + LineEnd();
  AppendText(state, state.InputLine);
}

}  // namespace

void RegisterNewUser(DialogueState& state) {
  Say(state, Sjis("はじめましてぇー！　わたし　は　ぽにるん　でーす！"));
  Say(state, Sjis("あなたの名前　は　なん　てーの？"));
  PrintIndent(state);
  PrintText(state.Console, Sjis("＞"));
  state.InputLine = ReadLine(state.Console, SjisString());
  SplitWords(state);
  state.UserName = state.Words[1];
  // Said once the name is on the device.
  WriteUserName(state, state.UserName);
  StoreNameSentences(state);
  Say(state, Sjis("そんじゃ、") + state.UserName + Sjis("、いきまひょか～"));
}

void GreetReturningUser(DialogueState& state) {
  state.UserName = ReadUserName(state);
  Say(state, Sjis("まいどー！わたし　は　ぽにるん　でーす！"));
  Say(state, Sjis("ほな、") + state.UserName + Sjis("、きょうも禅問答始めよか～"));
}
