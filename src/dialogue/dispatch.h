// dialogue/dispatch.h — handing a classified turn to its one handler.
#pragma once

struct DialogueState;

// Hands the classified turn to its one handler; false for the farewell.
bool DispatchTurn(DialogueState& state);
