// understanding/pronoun_swap.h — rewriting the typed line from the persona's point of view.
#pragma once

struct DialogueState;

void SwapPronouns(DialogueState& state);
