// voice/say.h — how the persona speaks: the Indent, whole lines, lines closed with an ending.
#pragma once

#include "record/table.h"
#include "text/sjis_string.h"

struct RunPart;

// Six NUL bytes, printed in front of every line of the persona.
const SjisString& Indent();
void PrintIndent(RunPart& run);
// The Indent, the text and a line end.
void Say(RunPart& run, const SjisString& text);
// Entry ⌊r × 10⌋ of a ten-entry reply list, r a fresh draw.
[[nodiscard]] SjisString PickReply(RunPart& run, const Table<SjisString, 10>& list);
// A random entry of Endings, then the line end.
void CloseWithEnding(RunPart& run);
