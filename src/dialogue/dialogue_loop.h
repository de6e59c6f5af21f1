// dialogue/dialogue_loop.h — a whole run: start-up, greeting, loading, turns, farewell.
#pragma once

struct DialogueState;

// Runs the dialogue until the farewell; returns the exit status.
int RunDialogue(DialogueState& state, bool fixed_seed, int seed);
// One turn: likes follow-up, prompt, pronoun swap, reset, classification, dispatch.
// Returns false when the turn was the farewell.
bool RunTurn(DialogueState& state);
// Hands the classified turn to its one handler; false for the farewell.
bool DispatchTurn(DialogueState& state);
void SayFarewell(DialogueState& state);
