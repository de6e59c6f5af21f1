// console/line_editor.h — typing and editing one line, echoed into the screen model.
#pragma once

#include <cstddef>
#include <optional>

#include "console/console.h"
#include "text/sjis_string.h"

// The most bytes a typed line holds, in the line editor and in a device that delivers lines.
constexpr size_t kMaxLineBytes = 255;
// A keyboard types no control characters (a tab aside); a CR inside a learned line would end
// it early. Devices that deliver whole lines refuse a line that holds one.
inline bool IsControlByte(char byte) {
  return static_cast<unsigned char>(byte) < 0x20 && byte != '\t';
}

// Up to 255 bytes typed at the cursor; ends with one line end. nullopt for a line the
// device refused. Throws InputEnded at the end of input.
std::optional<SjisString> EditLine(Console& console);
