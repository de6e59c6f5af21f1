/*
 * Tells by binary search whether a character is ambiguous, which needs the ranges ascending and
 * without overlap.
 */
#include "terminal/ambiguous_width.h"

#include <algorithm>

bool IsAmbiguousWidth(char32_t c) {
  const CodeRange* end = kAmbiguousWidthRanges + kAmbiguousWidthRangeCount;
  const CodeRange* range =
      std::lower_bound(kAmbiguousWidthRanges, end, c,
                       [](const CodeRange& r, char32_t code) { return r.last < code; });
  // A character in a gap lies before the range found.
  return range != end && range->first <= c;
}
