// dialogue/greeting.h — registering a new user, greeting a returning one.
#pragma once

struct DialogueState;

// Asks a new user's name and registers it: the name in the knowledge file's header and its
// sentences in the text, on the device before the greeting that uses it. Sets UserName.
void RegisterNewUser(DialogueState& state);
// Greets the user whose name the knowledge file's header holds, and sets UserName.
void GreetReturningUser(DialogueState& state);
