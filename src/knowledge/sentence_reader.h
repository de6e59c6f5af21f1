// knowledge/sentence_reader.h — reading stored sentences into word slots; the name pairs.
#pragma once

struct DialogueState;

// Reads the line at ReadPos into Words(1..5) and WordCount; ReadPos to the next line.
void ReadSentence(DialogueState& state);
// Rebuilds NamePairs and LastNamePair from the whole text (A は B directly followed by B は A).
void BuildNamePairs(DialogueState& state);
