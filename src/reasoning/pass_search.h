// reasoning/pass_search.h — the passes of the matcher's searches, computed from the index.
#pragma once

#include <vector>

#include "text/sjis_string.h"

struct KnowledgePart;
struct SearchScratch;
struct TurnPart;

// The pattern of one slot in one pass: its text and, where the caller knows it, the number of
// the stored word it is (KnowledgeIndex::WordNumber).
struct PassPattern {
  static constexpr int kNotLookedUp = -2;
  const SjisString* text;
  int word = kNotLookedUp;  // the word number, −1 for a text that is no stored word
};

// What one pass of CollectMatches over the stored sentences for every pair of a subject
// pattern and a predicate pattern collects, the predicates in the outer loop and the same verb
// pattern throughout, appended to Matches up to its last row. Leaves MatchFlag as the last pass
// leaves it.
void SearchPasses(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch,
                  const std::vector<PassPattern>& subjects, const SjisString& verb,
                  const std::vector<PassPattern>& predicates);
