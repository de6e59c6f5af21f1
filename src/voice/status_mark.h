// voice/status_mark.h — the blinking status mark at the top right of the window.
#pragma once

#include "text/sjis_string.h"

struct DialogueState;

void ShowStatusMark(DialogueState& state, const SjisString& text);
void EraseStatusMark(DialogueState& state);
