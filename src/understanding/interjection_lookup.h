// understanding/interjection_lookup.h — whether a typed word is a taught interjection.
#pragma once

struct KnowledgePart;
struct SearchScratch;
struct TurnPart;

// Looks the word in Words(1) up among the definitions "word　は　＠key": MatchCount 1 and the key
// in Interjection when one fits, else MatchCount 0.
void FindInterjection(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch);
