// exchange/commands.h — the command-line runs that carry the knowledge out as text and back.
#pragma once

#include <iosfwd>
#include <string>

#include "exchange/line_text.h"

struct DialogueState;

// Writes the knowledge file `file` as text to `out` ("-": stdout). The file is read under its
// lock and neither created nor written. The exit status: 0, or 1 with the reason on stderr.
int ExportKnowledge(const std::string& file, const std::string& out, TextEncoding encoding);

// Teaches the text of `in` ("-": stdin) into the knowledge file of `state`, opened with
// CheckKnowledgeFile (a file that it created, as `created` says, is removed again when nothing
// went into it). The report on `report`, each refused line on `errors` with its number and
// why. The exit status: 0 when every line was taken, 1 when a line was refused (the others are
// taught) and when nothing was written for want of room or for a file error.
int ImportKnowledge(DialogueState& state, bool created, const std::string& in,
                    TextEncoding encoding, std::ostream& report, std::ostream& errors);
