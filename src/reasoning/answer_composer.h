// reasoning/answer_composer.h — answering questions and statements from the knowledge.
#pragma once

#include "text/sjis_string.h"

struct DialogueState;

void ComposeAnswer(DialogueState& state);
void ConfirmAndLearn(DialogueState& state, const SjisString& question, const SjisString& w1,
                     const SjisString& w2, const SjisString& w3, const SjisString& thanks,
                     const SjisString& refusal);
