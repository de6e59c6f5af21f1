// talk/reply_lists.h — the three reply lists and the help texts.
#pragma once

#include "record/table.h"
#include "text/sjis_string.h"

struct RunPart;

void LoadReplyLists(RunPart& run);
void ShowHelp(RunPart& run);
void ShowGrammar(RunPart& run);
