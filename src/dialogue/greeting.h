// dialogue/greeting.h — registering a new user, greeting a returning one.
#pragma once

struct DialogueState;
struct RunPart;

// A registration cut after its four lines and before its name (a kill, a failed flush) left
// the lines at the end of a file that still says "new user": the name is written now, as the
// registration would have written it.
void FinishCutRegistration(RunPart& run);
// Asks a new user's name and registers it: its sentences in the text, then the name in the
// knowledge file's header, on the device before the greeting that uses it. Sets UserName.
void RegisterNewUser(DialogueState& state);
// Greets the user whose name the knowledge file's header holds, and sets UserName.
void GreetReturningUser(RunPart& run);
