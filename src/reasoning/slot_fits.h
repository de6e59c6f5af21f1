// reasoning/slot_fits.h — which stored sentences fit one slot of a pattern.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "reasoning/knowledge_index.h"
#include "text/sjis_string.h"

// The sentences, in text order and each once, whose word in `slot` (1 to 3) fits `pattern` as
// MatchSlot decides it: an empty pattern fits every word, "?" compares with the wildcard pattern
// `query`, any other text fits its equal and, through one name-pair replacement, the words that
// become it. `equal` is the number of the stored word that is `pattern`, −1 for none
// (index.WordNumber). What the index holds is viewed where it is; what it does not is worked
// out into a new list at the end of `worked_out`.
std::span<const int> SentencesFitting(const KnowledgeIndex& index, int slot,
                                      const SjisString& pattern, int equal, const SjisString& query,
                                      std::deque<std::vector<int>>& worked_out);
