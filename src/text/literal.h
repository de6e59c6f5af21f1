// text/literal.h — the system's own texts, written as UTF-8 in the source, as Shift-JIS.
#pragma once

#include <string_view>

#include "text/sjis_string.h"

// Converts a UTF-8 literal to its Shift-JIS bytes; every text of the system has a CP932 form,
// and one without stops the run (StopRun).
[[nodiscard]] SjisString Sjis(std::string_view utf8);
