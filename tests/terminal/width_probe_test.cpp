/*
 * Checks the search for a cursor report among terminal bytes and the probe that takes a width from
 * such a report. A table feeds byte strings to FindCursorReport; the probe tests use two pipes in
 * the terminal's place, writing the answer into one and reading the request back from the other.
 * Both ends of each pipe stay open in the test until its checks are done.
 */
#include "terminal/width_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct ReportCase {
  const char* bytes;
  bool found;
  // Compared only where `found` is true, so the cases without a report leave the three at zero.
  int row = 0;
  int column = 0;
  size_t at = 0;
};

TEST(WidthProbeTest, FindsTheFirstWholeCursorReport) {
  const ReportCase cases[] = {
      {"\033[1;3R", true, 1, 3, 0},
      {"\033[12;80R", true, 12, 80, 0},
      {"ab\033[1;2Rc", true, 1, 2, 2},
      {"\033[\033[2;3R", true, 2, 3, 2},   // a lone escape and bracket typed before it
      {"\033[A\033[1;2R", true, 1, 2, 3},  // the cursor key Up before it
      {"\033[1;3", false},                 // not whole yet
      {"\033[;3R", false},
      {"\033[1;R", false},
      {"\033[1:3R", false},
      {"\033[13R", false},
      {"\033[1;3~", false},
      {"1;3R", false},
      {"", false},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const auto report = FindCursorReport(c.bytes);
    ASSERT_EQ(report.has_value(), c.found);
    if (!report) continue;
    EXPECT_EQ(report->row, c.row);
    EXPECT_EQ(report->column, c.column);
    EXPECT_EQ(report->at, c.at);
    // `length` runs through the closing R: from offset 2 in "ab\033[1;2Rc" the report takes six
    // bytes and leaves the c outside.
    EXPECT_EQ(std::string(c.bytes).substr(report->at, report->length).back(), 'R');
  }
}

// A terminal on the far end of two pipes that answers the probe with `answer`.
struct ProbeCase {
  const char* name;
  std::string answer;
  AmbiguousWidth width;
  bool answered;
  std::string typed;  // what is left for the keys
};

TEST(WidthProbeTest, TakesTheWidthFromTheReportAndLeavesOnlyTheKeysTypedAhead) {
  // The request homes the cursor, prints one character and asks where the cursor is, so the column
  // is one more than the cells it took: 3 means Wide, 2 Narrow. Column 9 still counts as an
  // answer, but gives Narrow.
  const ProbeCase cases[] = {
      {"wide", "\033[1;3R", AmbiguousWidth::Wide, true, ""},
      {"narrow", "\033[1;2R", AmbiguousWidth::Narrow, true, ""},
      {"no answer", "", AmbiguousWidth::Narrow, false, ""},
      {"garbage", "\033[1;xR\033", AmbiguousWidth::Narrow, false, "\033[1;xR\033"},
      {"keys around the report", "ab\033[1;3Rc", AmbiguousWidth::Wide, true, "abc"},
      {"a column the character cannot reach", "\033[1;9R", AmbiguousWidth::Narrow, true, ""},
  };
  constexpr auto kLimit = 200ms;
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int to_program[2];
    int from_program[2];
    ASSERT_EQ(pipe(to_program), 0);
    ASSERT_EQ(pipe(from_program), 0);
    // The short answer fits in the pipe's buffer, so it can wait there before the probe starts.
    // With an empty answer the open write end keeps the probe from seeing an end of file, and only
    // the limit ends its wait.
    ASSERT_EQ(write(to_program[1], c.answer.data(), c.answer.size()),
              static_cast<ssize_t>(c.answer.size()));
    const auto start = std::chrono::steady_clock::now();
    const WidthProbe probe =
        ProbeAmbiguousWidth(to_program[0], from_program[1], "\033[H\u2580\033[6n", kLimit);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(probe.width, c.width);
    EXPECT_EQ(probe.answered, c.answered);
    EXPECT_EQ(probe.typed, c.typed);
    if (c.answered) {
      EXPECT_LT(took, kLimit) << "an answer ends the wait";
    } else {
      EXPECT_GE(took, kLimit) << "without an answer the probe waits its whole limit";
    }
    char request[64] = {};
    const ssize_t got = read(from_program[0], request, sizeof request);
    // A failed read gives -1, which would turn into a huge length without the max.
    EXPECT_EQ(std::string(request, static_cast<size_t>(std::max<ssize_t>(got, 0))),
              "\033[H\u2580\033[6n");
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
  }
}

// A report that arrives in pieces, as from a slow connection, is still read whole.
TEST(WidthProbeTest, WaitsForTheRestOfAReport) {
  int to_program[2];
  int from_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  ASSERT_EQ(pipe(from_program), 0);
  ASSERT_EQ(write(to_program[1], "\033[1", 3), 3);
  // The second piece needs its own thread, as the probe holds this one until the report is whole.
  std::thread rest([&] {
    char request[64];
    // The rest comes once the request has been read, as a terminal answers.
    if (read(from_program[0], request, sizeof request) > 0) {
      EXPECT_EQ(write(to_program[1], ";3R", 3), 3);
    }
  });
  const WidthProbe probe = ProbeAmbiguousWidth(to_program[0], from_program[1], "\033[6n", 10s);
  // The thread uses the descriptors by reference, so it must finish before they are closed.
  rest.join();
  EXPECT_TRUE(probe.answered);
  EXPECT_EQ(probe.width, AmbiguousWidth::Wide);
  EXPECT_EQ(probe.typed, "");
  for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
}

}  // namespace
