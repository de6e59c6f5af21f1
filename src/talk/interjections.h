// talk/interjections.h — the reactions to taught interjections.
#pragma once

struct DialogueState;

void ReplyToInterjection(DialogueState& state);
