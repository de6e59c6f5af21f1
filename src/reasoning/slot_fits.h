// reasoning/slot_fits.h — which stored sentences fit one slot of a pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "reasoning/knowledge_index.h"
#include "text/sjis_string.h"

// Appends, in text order and each once, the sentences whose word in `slot` (1 to 3) fits
// `pattern` as MatchSlot decides it: an empty pattern fits every word, "?" compares with the
// wildcard pattern `query`, any other text fits its equal and, through one name-pair
// replacement, the words that become it. `hash` is HashText(pattern) and `equal` the number of
// the stored word that is `pattern`, −1 for none (index.WordNumber).
void AppendSentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                            uint64_t hash, int equal, const SjisString& query,
                            std::vector<int>& sentences);
