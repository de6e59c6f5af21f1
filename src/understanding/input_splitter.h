// understanding/input_splitter.h — cutting a line into words at the full-width space.
#pragma once

struct SearchScratch;
struct TurnPart;

// Splits InputLine into Words(1..5); WordCount is the number of words, 6 for more than five.
void SplitWords(const TurnPart& turn, SearchScratch& scratch);
