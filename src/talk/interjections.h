// talk/interjections.h — taught interjections and their reactions.
#pragma once

struct DialogueState;

void FindInterjection(DialogueState& state);
void ReplyToInterjection(DialogueState& state);
