// talk/reply_lists.h — the three reply lists and the help texts.
#pragma once

#include "record/table.h"
#include "text/sjis_string.h"

struct DialogueState;
struct RunPart;

void LoadReplyLists(RunPart& run);
void ShowHelp(DialogueState& state);
void ShowGrammar(DialogueState& state);
