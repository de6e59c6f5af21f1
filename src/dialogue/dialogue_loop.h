// dialogue/dialogue_loop.h — a whole run: start-up, greeting, loading, turns, farewell.
#pragma once

struct DialogueState;

// Runs the dialogue until the farewell; returns the exit status.
int RunDialogue(DialogueState& state, bool fixed_seed, int seed);
