// knowledge/learning.h — storing a learned sentence and saying so.
#pragma once

#include "text/sjis_string.h"

struct DialogueState;

// Appends the CR LF line and reloads the text, then says the thanks; a sentence that does not
// fit the text area is not stored and the persona says that it cannot learn more.
void StoreAndSay(DialogueState& state, const SjisString& line, const SjisString& thanks);
