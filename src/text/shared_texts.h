// text/shared_texts.h — the short texts that the rules of several subsystems test for.
#pragma once

#include "text/sjis_string.h"

const SjisString& VerbIs();           // "は", the verb of the sentences that chain and pair
const SjisString& WordSeparator();    // "　", the full-width space between words
const SjisString& WildcardMark();     // "＊", a question word turned into a wildcard
const SjisString& ChainSlotKey();     // "*": a KeySlots entry that takes a chain list
const SjisString& WildcardSlotKey();  // "?": a pattern slot compared with its wildcard pattern
const SjisString& LineEnd();          // CR LF, the end of every stored line
