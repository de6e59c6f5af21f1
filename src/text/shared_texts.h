// text/shared_texts.h — the short texts that several subsystems test for or print.
#pragma once

#include "text/sjis_string.h"

// "は", the verb of the sentences that chain and pair
[[nodiscard]] const SjisString& VerbIs();
// "　", the full-width space between words
[[nodiscard]] const SjisString& WordSeparator();
// "＊", a question word turned into a wildcard
[[nodiscard]] const SjisString& WildcardMark();
// "*": a KeySlots entry that takes a chain list
[[nodiscard]] const SjisString& ChainSlotKey();
// "?": a pattern slot compared with its wildcard pattern
[[nodiscard]] const SjisString& WildcardSlotKey();
// CR LF, the end of every stored line
[[nodiscard]] const SjisString& LineEnd();
// "＞", in front of every line the user types
[[nodiscard]] const SjisString& Prompt();
// "【思考中‥‥】", the status mark while the persona thinks
[[nodiscard]] const SjisString& ThinkingMark();
