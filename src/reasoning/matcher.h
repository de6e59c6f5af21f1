// reasoning/matcher.h — deciding which stored sentences fit a three-slot pattern.
#pragma once

struct DialogueState;

void MatchSlot(DialogueState& state, int slot);
void CollectMatches(DialogueState& state);
void CollectChainMatches(DialogueState& state);
