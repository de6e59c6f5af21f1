// reasoning/chaining.h — widening subjects and predicates through stored "は" sentences.
#pragma once

#include "record/dialogue_state.h"
#include "text/sjis_string.h"

// The mark of a seeded row in column 0 of the chain lists: " 2" for ChainSide::Subject, " 0"
// for ChainSide::Predicate (the number as NumberToText writes it).
[[nodiscard]] const SjisString& SideMark(ChainSide side);
// The side a row's mark stands for: " 2" and a clause's first part "2" widen a subject; " 0",
// a clause's last part "0" and an empty mark, a predicate.
[[nodiscard]] ChainSide MarkedSide(const SjisString& mark);

// Seeds ChainKey into row ChainDepth with the SideMark of ChainSide; a quoted clause 「A B C」
// takes two rows, its first part marked "2" and its last part "0". Advances ChainDepth, leaves the
// parts of the key in Pattern and their count in WordCount, and sets NotUnderstood for a key it
// cannot use.
void SeedChain(TurnPart& turn, SearchScratch& scratch);
// Widens every seeded row through the stored "は" sentences and leaves the subject list in
// row 0 and the predicate list in row 1, each ending at its first empty column after column 1.
// Uses ChainKey, ChainSide, Words and ReadPos as working fields.
void PrepareChains(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch);
// Appends to row `row` every word reached from its entries through "は" sentences, in the
// order found: what a subject is for a row marked 2, what is a predicate for one marked 0.
void ExpandChainRow(KnowledgePart& knowledge, TurnPart& turn, int row);
// Rebuilds the rows of a quoted clause as clauses of every first part with every last part,
// around the middle part SeedChain left in Pattern(2).
void CombineClauses(TurnPart& turn, SearchScratch& scratch);
