// terminal/ambiguous_width.h — the characters whose width the terminal chooses: Unicode's East
// Asian Width "A" (ambiguous), one column in most terminals and two in those set for CJK text.
#pragma once

#include <cstddef>
#include <iterator>

// How the terminal draws the ambiguous characters.
enum class AmbiguousWidth { Narrow, Wide };

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The ambiguous characters in ascending ranges, made at build time from Unicode's data.
extern const CodeRange kAmbiguousWidthRanges[];
extern const size_t kAmbiguousWidthRangeCount;

bool IsAmbiguousWidth(char32_t c);
