// reasoning/matcher.h — deciding which stored sentences fit a three-slot pattern.
#pragma once

struct KnowledgePart;
struct SearchScratch;
struct TurnPart;

// Whether Words(slot) of the current stored sentence fits Pattern(slot): an empty pattern fits
// any word, the wildcard slot key compares QueryWords(slot) as a wildcard pattern, any other
// pattern fits its equal and the words one name-pair replacement turns into it. Sets MatchFlag
// to −1 for a fit, else 0; nothing else.
void MatchSlot(const KnowledgePart& knowledge, const TurnPart& turn, SearchScratch& scratch,
               int slot);
// Appends to Matches, from MatchCount on and up to its last row, every stored sentence that
// fits all three slots of Pattern, in text order. Does not reset MatchCount; leaves MatchFlag
// as the verdict on the last stored sentence.
void CollectMatches(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch);
// CollectMatches once for every combination of a chain row 1 entry (outer) with a row 0 entry
// (inner), a KeySlots slot that holds the chain key taking the entry and any other keeping its
// own text; leaves Pattern as the last combination. Does not reset MatchCount.
void CollectChainMatches(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch);
