#include "console/typed_text.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/cursor_walk.h"
#include "text/charset.h"

namespace {

// Calls f on each UTF-8 character of `utf8` converted to CP932, nullopt where it has no form.
template <typename F>
void ForEachConverted(std::string_view utf8, F&& f) {
  for (size_t at = 0; at < utf8.size();) {
    size_t next = at + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
    f(Utf8ToCp932(utf8.substr(at, next - at)));
    at = next;
  }
}

}  // namespace

SjisString TypedText(std::string_view utf8, int& dropped) {
  std::string cp932;
  dropped = 0;
  ForEachConverted(utf8, [&](const std::optional<std::string>& converted) {
    if (converted) {
      cp932 += *converted;
    } else {
      ++dropped;
    }
  });
  return SjisString(cp932);
}

Composition ComposingText(std::string_view utf8, int start, int length) {
  std::string cp932;
  ForEachConverted(utf8, [&](const std::optional<std::string>& converted) {
    cp932 += converted ? *converted : "\x81\xAC";  // 〓
  });
  const size_t characters = SplitCharacters(cp932).size();
  Composition composition{SjisString(cp932)};
  // An input method that tells no caret has it at the end.
  composition.caret = start < 0 ? characters : std::min(static_cast<size_t>(start), characters);
  composition.clause = composition.caret;
  composition.clause_end = composition.caret + static_cast<size_t>(std::max(length, 0));
  return composition;
}
