// The committed fuzz corpora, seeds and regression cases alike, replayed through the fuzz
// harnesses: what once went wrong stays found in every build, the sanitizer build included.
// PONIRUN_FUZZ_INPUTS names a folder of the inputs a fuzzing run added (<folder>/<target>/, as
// fuzz/run.sh leaves them): they are replayed too, so that the fuzzing, which runs without the
// sanitizers for speed, misses nothing they would have found.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// The folder of the inputs a fuzzing run added, if one is named.
std::optional<fs::path> AddedInputs() {
  const char* added = std::getenv("PONIRUN_FUZZ_INPUTS");
  if (added == nullptr || *added == 0) return std::nullopt;
  return fs::path(added);
}

std::vector<fs::path> CorpusOf(const std::string& target) {
  std::vector<fs::path> folders = {fs::path(PONIRUN_TEST_DATA) / ".." / "fuzz" / "corpus" / target};
  if (const auto added = AddedInputs()) folders.push_back(*added / target);
  std::vector<fs::path> files;
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What the fuzzers count as a hang.
constexpr auto kTimeLimit = std::chrono::seconds(20);

// Replays the target's inputs. With a folder of added inputs, <folder>/replaying-<target>
// names the input being replayed, and stays behind when one fails or crashes the test, so that
// .ci/run can print it.
template <typename Check>
void Replay(const std::string& target, Check check) {
  const std::vector<fs::path> files = CorpusOf(target);
  EXPECT_FALSE(files.empty()) << "no corpus for " << target;
  const auto added = AddedInputs();
  const fs::path marker = added ? *added / ("replaying-" + target) : fs::path();
  for (const fs::path& file : files) {
    if (added) WriteBytes(marker.string(), file.string());
    const auto start = std::chrono::steady_clock::now();
    const std::string finding = check(ReadBytes(file.string()));
    const bool hung = std::chrono::steady_clock::now() - start >= kTimeLimit;
    if (!finding.empty() || hung) {
      ADD_FAILURE() << file << ": " << (hung ? "took too long" : finding);
      return;
    }
  }
  if (added) fs::remove(marker);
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
