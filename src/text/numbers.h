// text/numbers.h — numbers written as text and read back, texts made of byte codes.
#pragma once

#include <initializer_list>

#include "text/sjis_string.h"

// A blank or "-" followed by the decimal digits: 0 gives " 0", −3 gives "-3".
[[nodiscard]] SjisString NumberToText(int n);
// Reads what NumberToText wrote (and one-digit texts): blanks, an optional "-", digits.
[[nodiscard]] int TextToNumber(const SjisString& s);
[[nodiscard]] SjisString BytesToText(std::initializer_list<int> values);
[[nodiscard]] int FirstCode(const SjisString& s);
