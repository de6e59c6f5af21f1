// reasoning/wildcard.h — the wildcard comparison of the matcher's "?" slots.
#pragma once

#include <string_view>

// Whether `word` fits `query`, in which "＊" stands for any run of two-byte units of the word.
// Both are walked in two-byte units from their first byte, greedily and never going back; what
// is left of the word when the query is used up is ignored.
bool FitsWildcard(std::string_view query, std::string_view word);
