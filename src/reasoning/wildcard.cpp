#include "reasoning/wildcard.h"

namespace {

constexpr std::string_view kAsterisk = "\x81\x96";  // "＊"

// The two bytes at 1-based position i (fewer at the end, none beyond it).
std::string_view UnitAt(std::string_view s, int i) {
  const size_t start = static_cast<size_t>(i - 1);
  return start < s.size() ? s.substr(start, 2) : std::string_view();
}

}  // namespace

bool FitsWildcard(std::string_view query, std::string_view word) {
  const int query_length = static_cast<int>(query.size());
  const int word_length = static_cast<int>(word.size());
  int i = 1;
  int j = 1;
  while (true) {
    if (UnitAt(query, i) == kAsterisk) {
      while (UnitAt(query, i) == kAsterisk) i += 2;
      if (i > query_length) return true;
      // The asterisk may stand for nothing: the first comparison is at the current unit.
      while (UnitAt(word, j) != UnitAt(query, i)) {
        j += 2;
        if (j > word_length) return false;
      }
      j += 2;
    } else if (UnitAt(query, i) == UnitAt(word, j)) {
      j += 2;
    } else {
      return false;
    }
    i += 2;
    if (i > query_length) return true;
  }
}
