// reasoning/chaining.h — widening subjects and predicates through stored "は" sentences.
#pragma once

struct DialogueState;

void SeedChain(DialogueState& state);
void PrepareChains(DialogueState& state);
void ExpandChainRow(DialogueState& state, int row);
void CombineClauses(DialogueState& state);
