#include "knowledge/learning.h"

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "record/say.h"
#include "text/literal.h"

bool StoreLines(DialogueState& state, const SjisString& lines) {
  static const SjisString full = Sjis("わたし　もう　これいじょう　おぼえられない～");
  if (AppendText(state, lines)) return true;
  Say(state, full);
  return false;
}

void StoreAndSay(DialogueState& state, const SjisString& line, const SjisString& thanks) {
  if (!StoreLines(state, line)) return;
  ReloadText(state);
  Say(state, thanks);
}
