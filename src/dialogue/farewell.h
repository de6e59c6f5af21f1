// dialogue/farewell.h — the end of a run.
#pragma once

struct RunPart;

// The goodbye line, the bell and a pause, the screen cleared, the knowledge file closed and the
// farewell banner.
// A --screenshot asked for is written right before the screen is cleared.
void SayFarewell(RunPart& run);
