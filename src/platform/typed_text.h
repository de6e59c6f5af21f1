// platform/typed_text.h — text that a keyboard or an input method commits, as CP932.
#pragma once

#include <string_view>

#include "text/sjis_string.h"

// The committed UTF-8 text character by character; a character without a CP932 form is
// dropped and counted in `dropped` (the device rings for it).
SjisString TypedText(std::string_view utf8, int& dropped);
