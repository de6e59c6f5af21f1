/*
 * Draws a notice over one row of cells, in the row itself or on the last row of a copy of the
 * screen.
 */
#include "console/notice_row.h"

#include "console/cursor_walk.h"
#include "text/charset.h"

namespace {

constexpr unsigned char kNoticeColour = 7 + 8;  // white, reversed

}  // namespace

void WriteNoticeRow(std::array<Cell, Screen::kColumns>& row, std::string_view cp932) {
  row.fill(Cell{' ', kNoticeColour});
  // A CP932 character takes as many columns as it has bytes.
  size_t column = 0;
  for (const std::string_view character : SplitCharacters(cp932)) {
    // A two-byte character at index 79 would need 81 cells, so it is left out and the last cell
    // stays blank.
    if (column + character.size() > row.size()) break;
    for (const char byte : character) row[column++].byte = static_cast<unsigned char>(byte);
  }
}

Screen WithNoticeRow(const Screen& screen, std::string_view utf8) {
  Screen shown = screen;
  WriteNoticeRow(shown.cells[Screen::kRows - 1], Utf8ToCp932Marked(utf8));
  return shown;
}
