// One enormous typed line: the run takes it in little memory, as a short line of its start
// would be taken, or refuses it whole.
#include <gtest/gtest.h>

#include <string>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The instrumented build is slow, and it keeps freed memory aside for a while (its quarantine),
// so that its peak says nothing of what the run holds: a smaller line, and no bound.
constexpr size_t kHugeLine = 4 * 1024 * 1024;
constexpr bool kPeakTells = false;
#else
constexpr size_t kHugeLine = 32 * 1024 * 1024;
constexpr bool kPeakTells = true;
#endif
// What reading a huge line may add to the memory of a run with short lines.
constexpr long kAllowedGrowthKb = 10 * 1024;

// A run that is typed its name, then a line of `start`, `fill` bytes of `filler` and `end`,
// then the farewell. The line is written in pieces: a child counts the memory its parent held
// when it was forked.
Ended RunOn(const std::string& start, size_t fill, char filler, const std::string& end) {
  TempDir dir;
  Program program({PONIRUN_BINARY, "--plain", "--seed", "5", "--file", dir.File("PONIRUN.DTA")},
                  dir.File("stderr"));
  program.Write("たろう\n" + start);
  const std::string piece(1024 * 1024, filler);
  for (size_t written = 0; written < fill; written += piece.size()) {
    program.Write(std::string_view(piece).substr(0, fill - written));
  }
  program.Write(end + "\nばいばい\n");
  program.CloseInput();
  return program.Finish();
}

TEST(HugeLineTest, AHugeLineIsTakenInBoundedMemoryAsItsStartWouldBe) {
  const std::string start = "あ" + std::string(300, 'b');
  const Ended short_run = RunOn(start, 0, 'c', "");
  ASSERT_EQ(short_run.status, 0) << short_run.err;

  const Ended huge_run = RunOn(start, kHugeLine, 'c', "");
  EXPECT_EQ(huge_run.status, 0) << huge_run.err;
  EXPECT_FALSE(HasSanitizerReport(huge_run.err)) << huge_run.err;
  // Both runs see the same 255 bytes, so the whole dialogue is the same.
  EXPECT_TRUE(huge_run.out == short_run.out) << huge_run.out;
  if (kPeakTells) {
    EXPECT_LT(huge_run.peak_rss_kb - short_run.peak_rss_kb, kAllowedGrowthKb)
        << short_run.peak_rss_kb << " kB with a short line";
  }
}

TEST(HugeLineTest, AHugeLineWithAControlCharacterAtItsEndIsRefusedInBoundedMemory) {
  // The echo of a refused line keeps its first 64 KiB: this line's echo is all of the huge
  // line's echo, and its refusal comes at its end too.
  const size_t echo_bytes = 64 * 1024;
  const Ended short_run = RunOn("", echo_bytes, 'a', "\x01");
  ASSERT_EQ(short_run.status, 0) << short_run.err;
  ASSERT_NE(short_run.out.find(std::string(echo_bytes, 'a') + "\n"), std::string::npos);
  ASSERT_NE(short_run.out.find(kFarewell), std::string::npos);

  const Ended huge_run = RunOn("", kHugeLine, 'a', "\x01");
  EXPECT_EQ(huge_run.status, 0) << huge_run.err;
  EXPECT_FALSE(HasSanitizerReport(huge_run.err)) << huge_run.err;
  EXPECT_TRUE(huge_run.out == short_run.out) << huge_run.out.size() << " bytes written";
  if (kPeakTells) {
    EXPECT_LT(huge_run.peak_rss_kb - short_run.peak_rss_kb, kAllowedGrowthKb)
        << short_run.peak_rss_kb << " kB with a short line";
  }
}

}  // namespace
}  // namespace reliability
