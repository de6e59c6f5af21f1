// A run killed with SIGKILL at any moment of a burst of learning leaves the knowledge file as
// it was plus whole lines, in order, and holds every sentence whose learned-reply was printed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kKills = 120;                 // kills at the least
constexpr int kMidBurstKills = kKills / 3;  // of them in the middle of a burst, at the least
constexpr int kMostKills = 10 * kKills;     // a load that lets the runs race ahead needs more tries
constexpr int kBurst = 20;                  // remember-commands given to each run
constexpr size_t kRestartAbove = 8000;      // a fresh file once the text area has grown this far

struct Burst {
  std::vector<std::string> lines;  // the stored lines, CP932 with CR LF, in order
  std::string input;               // the remember-commands, UTF-8
};

// kBurst remember-commands of sentences never given before: their first words differ.
Burst MakeBurst(int& serial) {
  Burst burst;
  for (int i = 0; i < kBurst; ++i, ++serial) {
    const std::string n = std::to_string(serial);
    const std::string sentence = "ことば" + n + "　は　いみ" + n;
    burst.input += "おぼえて　" + sentence + "\n";
    burst.lines.push_back(Cp(sentence) + "\r\n");
  }
  return burst;
}

std::vector<std::string> Command(const std::string& path, int seed) {
  return {PONIRUN_BINARY, "--plain", "--seed", std::to_string(seed), "--file", path};
}

// How long a whole burst takes on this machine and in this build.
Clock::duration TimeOfABurst(const TempDir& dir, int& serial) {
  const std::string path = dir.File("calibration.DTA");
  WriteBytes(path, ReturningHeader() + SomeSentences());
  const Burst burst = MakeBurst(serial);
  const auto start = Clock::now();
  Program program(Command(path, 0), dir.File("stderr"));
  program.Write(burst.input);
  while (Occurrences(program.out, kLearned) < kBurst && program.Read(milliseconds(100))) {
  }
  return Clock::now() - start;
}

// The lines the file gained since `before`, when it is `before` plus whole lines of the burst
// taken from the first in order; otherwise a description of the damage.
testing::AssertionResult GainedWholeLines(const std::string& before, const std::string& after,
                                          const Burst& burst, size_t& gained) {
  if (after.compare(0, before.size(), before) != 0 || after.size() < before.size()) {
    return testing::AssertionFailure() << "the bytes that were there changed";
  }
  size_t at = before.size();
  gained = 0;
  while (at < after.size()) {
    if (gained == burst.lines.size()) return testing::AssertionFailure() << "bytes after the burst";
    const std::string& line = burst.lines[gained];
    if (after.compare(at, line.size(), line) != 0) {
      return testing::AssertionFailure() << "line " << gained + 1 << " of the burst is damaged or "
                                         << "out of order: " << after.size() - at << " bytes left";
    }
    at += line.size();
    ++gained;
  }
  return testing::AssertionSuccess();
}

TEST(KillTest, EveryPrintedLearningSurvivesSigkillAtRandomMoments) {
  TempDir dir;
  int serial = 0;
  const auto burst_time = TimeOfABurst(dir, serial);
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string fresh = ReturningHeader() + SomeSentences();
  std::string file = fresh;
  WriteBytes(path, file);
  std::mt19937 random(7);
  int mid_burst = 0;
  // Kills land before, inside or after a burst as the machine's load has it: the runs go on
  // until enough of them landed inside one, where a line may be caught half written.
  int round = 0;
  for (; round < kKills || mid_burst < kMidBurstKills; ++round) {
    ASSERT_LT(round, kMostKills) << "only " << mid_burst << " kills landed inside a burst";
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const Burst burst = MakeBurst(serial);
    Program program(Command(path, round), dir.File("stderr"));
    ASSERT_TRUE(program.Started());
    program.Write(burst.input);  // stdin stays open: after the burst the run waits at the prompt
    if (round % 2 == 0) {
      // A moment anywhere from the start to a little past the burst's end.
      const auto moment = Clock::now() + std::uniform_int_distribution<Clock::rep>(
                                             0, burst_time.count() * 6 / 5)(random) *
                                             Clock::duration(1);
      while (Clock::now() < moment && program.Read(milliseconds(1))) {
      }
    } else {
      // Right behind the k-th learned-reply, at a random microsecond.
      const size_t k = std::uniform_int_distribution<size_t>(0, kBurst - 1)(random);
      while (Occurrences(program.out, kLearned) < k && program.Read(milliseconds(50))) {
      }
      const auto moment =
          Clock::now() + microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
      while (Clock::now() < moment) {
      }
    }
    program.Kill();
    const Ended ended = program.Finish();
    ASSERT_EQ(ended.signal, SIGKILL) << "the run ended by itself: " << ended.err;
    const std::string after = ReadBytes(path);
    size_t gained = 0;
    ASSERT_TRUE(GainedWholeLines(file, after, burst, gained));
    const size_t printed = Occurrences(ended.out, kLearned);
    EXPECT_GE(gained, printed) << "a sentence whose learned-reply was printed is missing";
    if (gained > 0 && gained < kBurst) ++mid_burst;
    file = after;
    if (file.size() - kHeaderBytes > kRestartAbove) {
      file = fresh;
      WriteBytes(path, file);
    }
  }
  RecordProperty("kills", round);
  RecordProperty("kills_mid_burst", mid_burst);
  std::printf("%d kills, %d of them in the middle of a burst (a burst takes %lld ms)\n", round,
              mid_burst,
              static_cast<long long>(std::chrono::duration_cast<milliseconds>(burst_time).count()));
}

}  // namespace
}  // namespace reliability
