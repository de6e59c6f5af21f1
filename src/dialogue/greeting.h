// dialogue/greeting.h — registering a new user, greeting a returning one.
#pragma once

struct DialogueState;

void RegisterNewUser(DialogueState& state);
void GreetReturningUser(DialogueState& state);
