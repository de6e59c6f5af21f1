// Plain-mode transcripts: each folder under cases/ is one run of the program, checked byte for
// byte. A case holds
//   input.txt          the typed lines (stdin)
//   seed               the --seed value
//   expected.txt       the whole of stdout
//   knowledge.dta      the knowledge file before the run (absent: the run starts without one)
//   expected.dta       the knowledge file after the run, byte for byte
//   expected_head.dta  or only its first bytes, and
//   expected_tail.dta  its last bytes (for a fresh file, whose seed sentences are not ours)
//   args               further options, one per line (for example --encoding and cp932)
//   status             the exit status (0 when absent)
//   stderr_contains    lines that must each occur in stderr; @FILE@ stands for the file's path
//   one_pipe           (empty) stderr goes where stdout goes, as on one terminal: expected.txt
//                      then holds both, in the order written, @FILE@ for the file's path
// Replay one case by hand with tests/transcripts/replay.sh NAME. PONIRUN_PROGRAM in the
// environment names another build of the program to run (the browser build's, under node).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(PONIRUN_TEST_DATA) / "transcripts" / "cases";
constexpr auto kRunTimeLimit = std::chrono::seconds(20);

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// Control bytes other than LF are shown as \xNN, so that NULs and stray CRs are visible in a
// failure report.
std::string Visible(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if ((c < 0x20 && c != '\n') || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      shown += code;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string HexAround(const std::string& bytes, size_t offset) {
  const size_t start = offset - offset % 16;
  std::string hex;
  for (size_t i = start; i < std::min(bytes.size(), start + 16); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(bytes[i]));
    hex += byte;
  }
  return "at offset " + std::to_string(start) + ": " + (hex.empty() ? "(end of file)" : hex);
}

// The first line where two transcripts part, with both versions of it.
std::string TranscriptDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = SplitLines(expected);
  const std::vector<std::string> got = SplitLines(actual);
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  std::ostringstream report;
  report << "stdout differs from expected.txt at line " << line + 1 << " (expected " << want.size()
         << " lines, got " << got.size() << ")\n";
  report << "  expected: " << (line < want.size() ? Visible(want[line]) : "(no more lines)")
         << "\n";
  report << "  actual:   " << (line < got.size() ? Visible(got[line]) : "(no more lines)") << "\n";
  if (want.size() == got.size() && line == want.size()) {
    report << "  (the lines agree; only the final line end differs)\n";
  }
  report << "--- whole stdout ---\n" << Visible(actual);
  return report.str();
}

std::string BytesDifference(const std::string& what, const std::string& expected,
                            const std::string& actual, size_t base) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::ostringstream report;
  report << what << ": expected " << expected.size() << " bytes, got " << actual.size()
         << "; first difference at file offset " << base + at << "\n";
  report << "  expected " << HexAround(expected, at) << "\n";
  report << "  actual   " << HexAround(actual, at) << "\n";
  return report.str();
}

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string how;  // how it ended, for a report
};

// Runs the program in dir with input on stdin, stdout and stderr into files, within a time limit.
ProgramRun RunProgram(const std::vector<std::string>& args, const fs::path& input,
                      const fs::path& dir, bool one_pipe) {
  const fs::path out_path = dir / "stdout";
  const fs::path err_path = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (one_pipe) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ProgramRun run;
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    run.how = "could not start " + args[0];
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + kRunTimeLimit;
  int wait_status = 0;
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      run.how = "killed after the time limit (waiting for input?)";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (run.how.empty()) {
    if (WIFEXITED(wait_status)) {
      run.status = WEXITSTATUS(wait_status);
      run.how = "exit status " + std::to_string(run.status);
    } else if (WIFSIGNALED(wait_status)) {
      run.how = "ended by signal " + std::to_string(WTERMSIG(wait_status));
    }
  }
  run.out = ReadFileBytes(out_path).value_or("");
  run.err = ReadFileBytes(err_path).value_or("");
  return run;
}

// `text` with every @FILE@ replaced by `path`.
std::string WithFilePath(std::string text, const std::string& path) {
  for (size_t at = 0; (at = text.find("@FILE@", at)) != std::string::npos; at += path.size()) {
    text.replace(at, 6, path);
  }
  return text;
}

std::string ProgramUnderTest() {
  const char* other = std::getenv("PONIRUN_PROGRAM");
  return other != nullptr && *other != '\0' ? other : PONIRUN_BINARY;
}

// Every folder is a case; one that lacks a file every case needs fails, not vanishes.
std::vector<std::string> ListCases() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kCasesDir, error)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Transcript : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ponirun-transcript-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("the run's files are kept in %s\n", work_.c_str());
    } else {
      fs::remove_all(work_);
    }
  }
  fs::path work_;
};

TEST_P(Transcript, Run) {
  const fs::path dir = kCasesDir / GetParam();
  for (const char* needed : {"input.txt", "seed", "expected.txt"}) {
    ASSERT_TRUE(fs::exists(dir / needed)) << "the case has no " << needed;
  }
  const fs::path file = work_ / "PONIRUN.DTA";
  if (fs::exists(dir / "knowledge.dta")) fs::copy_file(dir / "knowledge.dta", file);

  std::vector<std::string> args = {ProgramUnderTest(), "--plain",
                                   "--seed",           Trimmed(*ReadFileBytes(dir / "seed")),
                                   "--file",           file.string()};
  if (auto extra = ReadFileBytes(dir / "args")) {
    for (const std::string& line : SplitLines(*extra)) {
      if (!Trimmed(line).empty()) args.push_back(Trimmed(line));
    }
  }
  const bool one_pipe = fs::exists(dir / "one_pipe");
  const ProgramRun run = RunProgram(args, dir / "input.txt", work_, one_pipe);
  const std::string stderr_note = run.err.empty() ? "" : "stderr:\n" + run.err;

  const int want_status = std::stoi(Trimmed(ReadFileBytes(dir / "status").value_or("0")));
  EXPECT_EQ(run.status, want_status) << "the program ended: " << run.how << "\n" << stderr_note;

  std::string want_out = *ReadFileBytes(dir / "expected.txt");
  if (one_pipe) want_out = WithFilePath(want_out, file.string());
  EXPECT_TRUE(run.out == want_out) << TranscriptDifference(want_out, run.out) << stderr_note;

  const std::optional<std::string> result = ReadFileBytes(file);
  if (auto want = ReadFileBytes(dir / "expected.dta")) {
    ASSERT_TRUE(result) << "the knowledge file is gone";
    EXPECT_TRUE(*result == *want) << BytesDifference("knowledge file", *want, *result, 0);
  }
  if (auto head = ReadFileBytes(dir / "expected_head.dta")) {
    ASSERT_TRUE(result) << "the knowledge file is gone";
    const std::string got = result->substr(0, head->size());
    EXPECT_TRUE(got == *head) << BytesDifference("start of the knowledge file", *head, got, 0);
  }
  if (auto tail = ReadFileBytes(dir / "expected_tail.dta")) {
    ASSERT_TRUE(result) << "the knowledge file is gone";
    const size_t from = result->size() - std::min(result->size(), tail->size());
    const std::string got = result->substr(from);
    EXPECT_TRUE(got == *tail) << BytesDifference("end of the knowledge file", *tail, got, from);
  }
  if (auto wanted = ReadFileBytes(dir / "stderr_contains")) {
    for (std::string line : SplitLines(*wanted)) {
      if (line.empty()) continue;
      line = WithFilePath(line, file.string());
      EXPECT_NE(run.err.find(line), std::string::npos)
          << "stderr lacks \"" << line << "\"\nstderr:\n"
          << run.err;
    }
  }
}

// Test names allow only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, testing::ValuesIn(ListCases()), CaseName);

}  // namespace
