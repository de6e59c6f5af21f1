// knowledge/learning.h — storing a learned sentence and saying so.
#pragma once

#include "text/sjis_string.h"

struct KnowledgePart;
struct RunPart;

// Says that the text area is full: the persona cannot learn more.
void SayCannotLearnMore(RunPart& run);
// Appends the CR LF lines; when they do not fit the text area nothing is stored and the persona
// says that it cannot learn more. Whether they were stored.
[[nodiscard]] bool StoreLines(RunPart& run, const SjisString& lines);
// Stores the CR LF line and reloads the text, then says the thanks.
void StoreAndSay(RunPart& run, KnowledgePart& knowledge, const SjisString& line,
                 const SjisString& thanks);
