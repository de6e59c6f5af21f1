#include "text/literal.h"

#include <cassert>
#include <stdexcept>

#include "text/charset.h"

SjisString Sjis(std::string_view utf8) {
  auto bytes = Utf8ToCp932(utf8);
  if (!bytes) throw std::logic_error("text without a Shift-JIS form: " + std::string(utf8));
  return SjisString(*bytes);
}
