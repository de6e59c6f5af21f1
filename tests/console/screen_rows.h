// tests/console/screen_rows.h — reading the text plane back as readable text.
#pragma once

#include <string>

#include "console/screen.h"
#include "text/charset.h"

// The bytes of cells `first` to `last` of a row as UTF-8, NUL shown as a blank, trailing
// blanks dropped.
inline std::string RowText(const Screen& screen, int row, int first = 1,
                           int last = Screen::kColumns) {
  std::string bytes;
  for (int c = first; c <= last; ++c) {
    const unsigned char b = screen.At(row, c).byte;
    bytes += b == 0 ? ' ' : static_cast<char>(b);
  }
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return Cp932ToUtf8(bytes);
}
