#include "knowledge/learning.h"

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "record/say.h"
#include "text/literal.h"

void StoreAndSay(DialogueState& state, const SjisString& line, const SjisString& thanks) {
  static const SjisString kFull = Sjis("わたし　もう　これいじょう　おぼえられない～");
  if (!AppendText(state, line)) {
    Say(state, kFull);
    return;
  }
  ReloadText(state);
  Say(state, thanks);
}
