// dialogue/farewell.h — the end of a run.
#pragma once

struct DialogueState;

// The goodbye line, the bell and a pause, the screen cleared, the knowledge file closed and the
// farewell banner.
void SayFarewell(DialogueState& state);
