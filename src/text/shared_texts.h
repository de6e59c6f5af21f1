// text/shared_texts.h — the short texts that several subsystems test for or print.
#pragma once

#include "text/sjis_string.h"

const SjisString& VerbIs();           // "は", the verb of the sentences that chain and pair
const SjisString& WordSeparator();    // "　", the full-width space between words
const SjisString& WildcardMark();     // "＊", a question word turned into a wildcard
const SjisString& ChainSlotKey();     // "*": a KeySlots entry that takes a chain list
const SjisString& WildcardSlotKey();  // "?": a pattern slot compared with its wildcard pattern
const SjisString& LineEnd();          // CR LF, the end of every stored line
const SjisString& Prompt();           // "＞", in front of every line the user types
const SjisString& ThinkingMark();  // "【思考中‥‥】", the status mark while the persona thinks
