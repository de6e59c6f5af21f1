// understanding/duplicate_scan.h — whether a sentence to learn is already stored.
#pragma once

struct KnowledgePart;
struct SearchScratch;
struct TurnPart;

// Compares InputWords(first .. first + 2) with the first three words of every stored sentence
// in turn. MatchFlag counts down from 3 per equal word (stopping at the first unequal one) and
// comes out 0 when a stored sentence has all three words; an empty text leaves it at 3.
void ScanForDuplicate(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch, int first);
