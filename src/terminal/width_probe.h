// terminal/width_probe.h — asking the terminal how wide it draws an ambiguous character: print
// one in the first column, ask where the cursor went (ESC [ 6 n) and read the report
// (ESC [ row ; column R).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/ambiguous_width.h"

struct CursorReport {
  int row = 0;
  int column = 0;
  size_t at = 0;      // where the report begins in the bytes searched
  size_t length = 0;  // its bytes
};

// The first whole cursor position report in `bytes`.
std::optional<CursorReport> FindCursorReport(std::string_view bytes);

// The width of the character printed from the first column, by where the cursor went.
AmbiguousWidth WidthOfReport(const CursorReport& report);

struct WidthProbe {
  AmbiguousWidth width = AmbiguousWidth::Narrow;  // Narrow also when no report came
  bool answered = false;
  std::string typed;  // the bytes that came with the report or before it: keys typed ahead
};

// Writes `request` to `out` (the cursor placed in the first column, an ambiguous character, the
// request for a report) and reads `in` until the report comes or `limit` has passed. A
// terminal that does not answer draws the character narrow, as most terminals do.
WidthProbe ProbeAmbiguousWidth(int in, int out, std::string_view request,
                               std::chrono::milliseconds limit);
