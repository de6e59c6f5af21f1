// console/line_editor.h — typing and editing one line, echoed into the screen model.
#pragma once

#include <optional>

#include "console/console.h"
#include "text/sjis_string.h"

// Up to 255 bytes typed at the cursor; ends with one line end. nullopt for a line the
// device refused. Throws InputEnded at the end of input.
std::optional<SjisString> EditLine(Console& console);
