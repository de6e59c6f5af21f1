// dialogue/turn.h — one turn of the dialogue.
#pragma once

struct DialogueState;

// One turn: likes follow-up, prompt, pronoun swap, reset, classification, dispatch.
// Returns false when the turn was the farewell.
bool RunTurn(DialogueState& state);
