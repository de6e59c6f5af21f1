// reasoning/slot_fits.h — which stored sentences fit one slot of a pattern.
#pragma once

#include "reasoning/knowledge_index.h"
#include "reasoning/sentence_set.h"
#include "text/sjis_string.h"

// The sentences whose word in `slot` (1 to 3) fits `pattern` as MatchSlot decides it: an empty
// pattern fits every word, "?" compares with the wildcard pattern `query`, any other text
// fits its equal and, through one name-pair replacement, the words that become it.
SentenceSet SentencesFitting(const KnowledgeIndex& index, int slot, const SjisString& pattern,
                             const SjisString& query);
