// knowledge/sentence_reader.h — reading stored sentences into word slots; the name pairs.
#pragma once

#include <array>
#include <string_view>
#include <vector>

struct KnowledgePart;
struct SearchScratch;
struct TurnPart;

// One stored line as the reader splits it, its words as spans of TextBuffer.
struct SentenceSpans {
  std::array<std::string_view, 6> words{};  // slots 1 to 5
  int word_count = 1;
  int next_pos = 0;         // the first byte of the next line
  bool line_ended = false;  // by its CR, not by the end of the text
};

// The line that begins at `pos`, read as ReadSentence reads it, without touching the state.
[[nodiscard]] SentenceSpans SplitSentenceAt(const KnowledgePart& knowledge, int pos);
// All the words of one line without its line end, split where the separator stands at any
// byte, as the reader splits them; one word, empty, for an empty line.
[[nodiscard]] std::vector<std::string_view> WordsOfLine(std::string_view line);
// Reads the line of the text at ReadPos into Words(1..5) and WordCount; ReadPos to the next
// line.
void ReadSentence(const KnowledgePart& knowledge, SearchScratch& scratch);
// Rebuilds NamePairs and LastNamePair from the whole text (A は B directly followed by B は A),
// reading it with ReadSentence; InputWords(1..3) end as the last line read leaves them.
void BuildNamePairs(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch);
