// The committed fuzz corpora, seeds and regression cases alike, replayed through the fuzz
// harnesses: what once went wrong stays found in every build, the sanitizer build included.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/harness/knowledge_load_harness.h"
#include "../../fuzz/harness/line_editor_harness.h"
#include "../../fuzz/harness/line_input_harness.h"
#include "../../fuzz/harness/turns_harness.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(PONIRUN_TEST_DATA) / ".." / "fuzz" / "corpus" / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What the fuzzers count as a hang.
constexpr auto kTimeLimit = std::chrono::seconds(20);

template <typename Check>
void Replay(const std::string& target, Check check) {
  const std::vector<fs::path> files = CorpusOf(target);
  EXPECT_FALSE(files.empty()) << "no corpus for " << target;
  for (const fs::path& file : files) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(check(ReadBytes(file.string())), "") << file.filename();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kTimeLimit) << file.filename();
  }
}

TEST(FuzzCorpusTest, LineInput) { Replay("line_input", fuzz::CheckLineInput); }

TEST(FuzzCorpusTest, LineEditor) { Replay("line_editor", fuzz::CheckLineEditor); }

TEST(FuzzCorpusTest, KnowledgeLoad) {
  TempDir dir;
  Replay("knowledge_load", [&](const std::string& bytes) {
    return fuzz::CheckKnowledgeLoad(bytes, dir.File("PONIRUN.DTA"));
  });
}

TEST(FuzzCorpusTest, Turns) {
  TempDir dir;
  Replay("turns", [&](const std::string& bytes) {
    return fuzz::CheckTurns(bytes, dir.File("PONIRUN.DTA"));
  });
}

}  // namespace
}  // namespace reliability
