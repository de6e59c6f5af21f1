#include "knowledge/learning.h"

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "voice/say.h"

void SayCannotLearnMore(DialogueState& state) {
  static const SjisString full = Sjis("わたし　もう　これいじょう　おぼえられない～");
  Say(state, full);
}

bool StoreLines(DialogueState& state, const SjisString& lines) {
  if (AppendText(state, lines)) return true;
  SayCannotLearnMore(state);
  return false;
}

void StoreAndSay(DialogueState& state, const SjisString& line, const SjisString& thanks) {
  if (!StoreLines(state, line)) return;
  ReloadText(state);
  Say(state, thanks);
}
