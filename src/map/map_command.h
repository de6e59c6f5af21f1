// map/map_command.h — the command-line run that draws what she knows.
#pragma once

#include <string>

// Draws the knowledge file `file` into `out` (.svg, .png or .dot), all of it or, for a
// non-empty `focus` (UTF-8), what lies within two arrows of that word. The file is read under
// its lock and neither created nor written. The exit status: 0, or 1 with the reason on stderr.
int DrawKnowledgeMap(const std::string& file, const std::string& out, const std::string& focus);
