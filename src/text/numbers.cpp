/*
 * Writes and reads decimal numbers whose first place is a blank or a minus sign, and moves between
 * byte values and texts.
 */
#include "text/numbers.h"

#include <string>

#include "text/run_stop.h"

SjisString NumberToText(int n) {
  std::string text = n >= 0 ? std::string(1, ' ') : std::string();
  text += std::to_string(n);
  return SjisString(text);
}

// Reading stops at the first byte that is no digit, so " 12a" gives 12, and a text without digits
// gives 0.
int TextToNumber(const SjisString& s) {
  const std::string_view bytes = s.View();
  size_t i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  bool negative = false;
  if (i < bytes.size() && bytes[i] == '-') {
    negative = true;
    ++i;
  }
  long value = 0;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    value = value * 10 + (bytes[i] - '0');
    // Tested after each digit, so the value never exceeds 10,000,009, which fits an int; the
    // digits left are ignored.
    if (value > 1'000'000) break;  // far past any 16-bit number; keeps the value in range
  }
  return static_cast<int>(negative ? -value : value);
}

SjisString BytesToText(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    if (v < 0 || v > 255) StopRun(FatalCause::ArgumentOutOfRange, "BytesToText");
    bytes += static_cast<char>(v);
  }
  return SjisString(bytes);
}

int FirstCode(const SjisString& s) {
  if (s.Empty()) StopRun(FatalCause::ArgumentOutOfRange, "FirstCode");
  return s.At(1);
}
