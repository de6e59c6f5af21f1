// title/title_texts.h — the texts of the title screen and the farewell banner.
#pragma once

#include "text/sjis_string.h"

// The maker's line: each letter followed by a blank, the first of each word full-width (61 bytes).
[[nodiscard]] const SjisString& PresenterLine();
// "ＰＯＮＩＲＵＮ.EXE" and "Wobblequill v2.81": the title line and the farewell banner name them.
[[nodiscard]] const SjisString& ProgramName();
[[nodiscard]] const SjisString& ProgramVersion();
// The program's name and version with " --- " between them.
[[nodiscard]] const SjisString& TitleLine();
// Four blanks and our credit (54 bytes); under the title and under the farewell banner.
[[nodiscard]] const SjisString& CreditLine();
