/*
 * Writes the request once, then gathers input until a cursor report turns up in it or the deadline
 * passes. Each block read is appended and the whole buffer searched again, so a report split
 * between two reads is still found. Bytes that are not part of the report are handed back as
 * typed, whether or not an answer came.
 */
#include "terminal/width_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "text/whole_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// The decimal number at `at`, moving `at` past it; nullopt where no digit stands.
std::optional<int> NumberAt(std::string_view bytes, size_t& at) {
  const size_t start = at;
  int value = 0;
  // Five digits at most keep the value far inside an int. A sixth digit is left standing, so the
  // caller's test for ";" or "R" fails on it.
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) &&
         at - start < 5) {
    value = value * 10 + (bytes[at++] - '0');
  }
  if (at == start) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CursorReport> FindCursorReport(std::string_view bytes) {
  // A candidate that fails is passed over by one byte and the search goes on, so keys typed ahead
  // do not hide the report: in "\033[A\033[5;3R" the first match fails at "A" and the second gives
  // row 5, column 3, at 3, length 6.
  for (size_t start = bytes.find("\033["); start != std::string_view::npos;
       start = bytes.find("\033[", start + 1)) {
    size_t at = start + 2;
    const auto row = NumberAt(bytes, at);
    if (!row || at >= bytes.size() || bytes[at] != ';') continue;
    ++at;
    const auto column = NumberAt(bytes, at);
    if (!column || at >= bytes.size() || bytes[at] != 'R') continue;
    return CursorReport{*row, *column, start, at + 1 - start};
  }
  return std::nullopt;
}

AmbiguousWidth WidthOfReport(const CursorReport& report) {
  // From column 1 a character two cells wide leaves the cursor in column 3, a narrow one in column
  // 2. Every column other than 3 counts as narrow.
  return report.column == 3 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow;
}

WidthProbe ProbeAmbiguousWidth(int in, int out, std::string_view request,
                               std::chrono::milliseconds limit) {
  WidthProbe probe;
  if (!WriteAll(out, request)) return probe;
  const auto deadline = Clock::now() + limit;
  std::string bytes;
  for (;;) {
    if (const auto report = FindCursorReport(bytes)) {
      probe.width = WidthOfReport(*report);
      probe.answered = true;
      probe.typed = bytes.erase(report->at, report->length);
      return probe;
    }
    // Rounded up, so that a remainder under one millisecond is still waited for instead of ending
    // the probe early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd wait{in, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    // The deadline is fixed before the loop, so a retry after a signal waits only for the time
    // that is left.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (wait.revents & POLLIN) == 0) break;
    char block[256];
    const ssize_t got = read(in, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  probe.typed = std::move(bytes);
  return probe;
}
