// console/typed_text.h — text that a keyboard or an input method commits, as CP932.
#pragma once

#include <string_view>

#include "console/device.h"
#include "text/sjis_string.h"

// The committed UTF-8 text character by character; a character without a CP932 form is
// dropped and counted in `dropped` (the device rings for it).
SjisString TypedText(std::string_view utf8, int& dropped);

// The text an input method composes (UTF-8), its caret before character `start` (at the end
// when `start` is below 0) and, when `length` is above 0, the clause being converted from
// there on; a character without a CP932 form shows as 〓.
Composition ComposingText(std::string_view utf8, int start, int length);
