// Two runs learning on one knowledge file at the same time: every line of both lands whole,
// once, in each run's own order, and none is interleaved with another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

constexpr int kSentencesPerRun = 120;

struct Learner {
  std::string input;               // remember-commands, UTF-8
  std::vector<std::string> lines;  // what each stores, CP932 with CR LF
};

Learner MakeLearner(const std::string& who) {
  Learner learner;
  for (int i = 0; i < kSentencesPerRun; ++i) {
    const std::string sentence = who + std::to_string(i) + "　は　" + who + "のもの";
    learner.input += "おぼえて　" + sentence + "\n";
    learner.lines.push_back(Cp(sentence) + "\r\n");
  }
  return learner;
}

TEST(ConcurrentRunsTest, TwoRunsLearningOnOneFileKeepEveryLineWhole) {
  // The first round starts on a last line without its CR LF: only one run may complete it.
  for (const bool damaged_tail : {true, false}) {
    SCOPED_TRACE(damaged_tail ? "damaged last line" : "whole last line");
    TempDir dir;
    const std::string path = dir.File("PONIRUN.DTA");
    const std::string start =
        ReturningHeader() + SomeSentences() + (damaged_tail ? Cp("いぬ") : "");
    WriteBytes(path, start);
    const std::vector<Learner> learners = {MakeLearner("あ"), MakeLearner("い")};
    std::vector<std::unique_ptr<Program>> runs;
    for (size_t k = 0; k < learners.size(); ++k) {
      runs.push_back(std::make_unique<Program>(
          std::vector<std::string>{PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path},
          dir.File("stderr" + std::to_string(k))));
    }
    for (size_t k = 0; k < learners.size(); ++k) {
      runs[k]->Write(learners[k].input);
      runs[k]->CloseInput();
    }
    for (size_t k = 0; k < learners.size(); ++k) {
      const Ended ended = runs[k]->Finish();
      EXPECT_EQ(ended.status, 0) << ended.err;
      EXPECT_EQ(Occurrences(ended.out, kLearned), static_cast<size_t>(kSentencesPerRun));
    }

    const std::string after = ReadBytes(path);
    const std::string expected_start = start + (damaged_tail ? "\r\n" : "");
    ASSERT_EQ(after.compare(0, expected_start.size(), expected_start), 0)
        << "the old bytes changed, or the last line was not completed exactly once";
    std::vector<size_t> next(learners.size(), 0);  // each run's next line to find
    size_t at = expected_start.size();
    size_t last_run = 0, switches = 0;  // how often the writer changed: the runs overlapped
    while (at < after.size()) {
      bool found = false;
      for (size_t k = 0; k < learners.size() && !found; ++k) {
        if (next[k] < learners[k].lines.size()) {
          const std::string& line = learners[k].lines[next[k]];
          if (after.compare(at, line.size(), line) == 0) {
            at += line.size();
            ++next[k];
            found = true;
            if (k != last_run) ++switches;
            last_run = k;
          }
        }
      }
      ASSERT_TRUE(found) << "bytes at offset " << at << " are no whole line of either run";
    }
    for (size_t k = 0; k < learners.size(); ++k) EXPECT_EQ(next[k], learners[k].lines.size());
    EXPECT_GT(switches, 1u) << "the two runs did not learn at the same time";
  }
}

}  // namespace
}  // namespace reliability
