/*
 * Appends learned lines to the stored text. When the append fails the refusal is spoken and
 * StoreAndSay stops there, so the reload and the thanks follow only a successful append.
 */
#include "knowledge/learning.h"

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "voice/say.h"

void SayCannotLearnMore(RunPart& run) {
  static const SjisString full = Sjis("わたし　もう　これいじょう　おぼえられない～");
  Say(run, full);
}

bool StoreLines(RunPart& run, const SjisString& lines) {
  if (AppendText(run, lines)) return true;
  SayCannotLearnMore(run);
  return false;
}

void StoreAndSay(RunPart& run, KnowledgePart& knowledge, const SjisString& line,
                 const SjisString& thanks) {
  if (!StoreLines(run, line)) return;
  ReloadText(run, knowledge);
  Say(run, thanks);
}
