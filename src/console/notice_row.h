// console/notice_row.h — a word about the run shown on the screen's last row for a while, in
// reverse video over whatever the row holds.
#pragma once

#include <array>
#include <string_view>

#include "console/screen.h"

// Writes `cp932` over `row` in reverse video, cut at the row's end between characters.
void WriteNoticeRow(std::array<Cell, Screen::kColumns>& row, std::string_view cp932);

// The screen as a device draws it while `utf8` stands on its last row; the model keeps its own
// row, so that whatever the dialogue writes meanwhile is there once the notice is gone.
[[nodiscard]] Screen WithNoticeRow(const Screen& screen, std::string_view utf8);
