/*
 * Appends a line to the stored text and answers: the text is reloaded before the thanks, and a
 * false from AppendText brings a fixed reply instead.
 */
#include "dialogue/learning.h"

#include "dialogue/dialogue_state.h"
#include "dialogue/say.h"
#include "knowledge/knowledge_file.h"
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
