/*
 * Converts each character on its own, so that one failure does not cost the rest of the text.
 */
#include "platform/typed_text.h"

#include <string>

#include "text/charset.h"

SjisString TypedText(std::string_view utf8, int& dropped) {
  std::string cp932;
  dropped = 0;
  for (size_t at = 0; at < utf8.size();) {
    // A character is its first byte and the continuation bytes behind it: E3 81 82 is taken as
    // one.
    size_t next = at + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
    if (auto converted = Utf8ToCp932(utf8.substr(at, next - at))) {
      cp932 += *converted;
    } else {
      ++dropped;
    }
    at = next;
  }
  return SjisString(cp932);
}
