// talk/reply_lists.h — the three reply lists, random replies and the help texts.
#pragma once

#include "dialogue/table.h"
#include "text/sjis_string.h"

struct DialogueState;

void LoadReplyLists(DialogueState& state);
// Entry ⌊r × 10⌋ of a ten-entry list, r a fresh draw.
SjisString PickReply(DialogueState& state, const Table<SjisString, 10>& list);
void ShowHelp(DialogueState& state);
void ShowGrammar(DialogueState& state);
