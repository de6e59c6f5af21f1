// What other programs do to the knowledge file while a run has it open: cut it short, or hold
// its lock. The run never writes into a file cut behind its back, and it says that it waits
// for a lock, and for how long, instead of hanging in silence.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/process_state.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> PlainRun(const std::string& path) {
  return {PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path};
}

// How long a condition may take to hold: a sanitized build on a busy machine is slow.
constexpr auto kPatience = 120s;

// Reads stdout until it holds `text` (true), or for at most the patience.
bool ReadUntil(Program& program, std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (program.out.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !program.Read(20ms)) return false;
  }
  return true;
}

// Waits until the file at `path` holds `text` (true), for at most the patience.
bool FileGets(const std::string& path, std::string_view text) {
  for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
    if (ReadBytes(path).find(text) != std::string::npos) return true;
  }
  return false;
}

// Waits until process `pid`, waiting for a lock, sleeps between two tries of it (true), for at
// most the patience.
bool SleepsBetweenTries(pid_t pid) {
  for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
    const std::optional<long> call = SleepingSystemCall(pid);
    if (call == SYS_clock_nanosleep || call == SYS_nanosleep) return true;
  }
  return false;
}

TEST(FileUnderTheRunTest, AFileCutShortIsNotWrittenTo) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  const std::string first = Cp("ねこ　は　どうぶつ\r\n");
  // Emptied, cut inside the header, to the header, inside the text, and by one byte.
  const long lengths[] = {0, 30, kHeaderBytes, kHeaderBytes + 10,
                          static_cast<long>(file.size() + first.size()) - 1};
  for (const long length : lengths) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    WriteBytes(path, file);
    Program run(PlainRun(path), dir.File("stderr"));
    run.Write("おぼえて　ねこ　は　どうぶつ\n");
    ASSERT_TRUE(ReadUntil(run, kLearned)) << run.out;
    ASSERT_EQ(truncate(path.c_str(), length), 0);
    const std::string cut = ReadBytes(path);
    run.Write("おぼえて　いぬ　は　どうぶつ\nばいばい\n");
    run.CloseInput();
    const Ended ended = run.Finish();
    EXPECT_EQ(ended.status, 1) << ended.out << ended.err;
    EXPECT_TRUE(ended.out.ends_with(
        path + " was cut short by another program: " + std::to_string(length) +
        " bytes, where this run knows " + std::to_string(file.size() + first.size()) +
        "\n(stopped in AppendText)\n何かキーを押してください\n"))
        << ended.out;
    EXPECT_EQ(Occurrences(ended.out, kLearned), 1u);
    EXPECT_TRUE(ReadBytes(path) == cut) << "the file cut short was written to";
  }
}

// The file is replaced (saved as a new file renamed over it), deleted, cut and grown back,
// or rewritten at its length while the run has it open: the next append writes nothing, says
// nothing was learned and ends the run with the report of what happened to the file.
TEST(FileUnderTheRunTest, AFileReplacedOrRewrittenIsNotWrittenTo) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  const std::string learned = file + Cp("ねこ　は　どうぶつ\r\n");
  // The same length as the file after the first sentence, its last line another.
  const std::string same_length = file + Cp("ねこ　は　いきもの\r\n");
  ASSERT_EQ(same_length.size(), learned.size());
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string message;              // the report's line about the file
    std::optional<std::string> left;  // the file at the path afterwards; nullopt: none
  };
  const std::string replaced = ReturningHeader() + Cp("いぬ　は　どうぶつ\r\n");
  const std::string regrown = file + Cp("さる　は　どうぶつ\r\nとり　は　どうぶつ\r\n");
  const Case cases[] = {
      {"renamed over",
       [&] {
         WriteBytes(dir.File("new"), replaced);
         ASSERT_EQ(rename(dir.File("new").c_str(), path.c_str()), 0);
       },
       path + " was replaced by another program: the name leads to another file now", replaced},
      {"deleted", [&] { ASSERT_EQ(unlink(path.c_str()), 0); },
       path + " was deleted by another program", std::nullopt},
      {"cut and grown back", [&] { WriteBytes(path, regrown); },
       path + " was rewritten by another program: its bytes up to byte " +
           std::to_string(learned.size()) + " are not those this run read",
       regrown},
      {"rewritten at its length", [&] { WriteBytes(path, same_length); },
       path + " was rewritten by another program: its bytes up to byte " +
           std::to_string(learned.size()) + " are not those this run read",
       same_length},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, file);
    Program run(PlainRun(path), dir.File("stderr"));
    run.Write("おぼえて　ねこ　は　どうぶつ\n");
    ASSERT_TRUE(ReadUntil(run, kLearned)) << run.out;
    ASSERT_TRUE(ReadBytes(path) == learned);
    c.change();
    run.Write("おぼえて　いぬ　は　どうぶつ\nばいばい\n");
    run.CloseInput();
    const Ended ended = run.Finish();
    EXPECT_EQ(ended.status, 1) << ended.out << ended.err;
    EXPECT_TRUE(
        ended.out.ends_with(c.message + "\n(stopped in AppendText)\n何かキーを押してください\n"))
        << ended.out;
    EXPECT_EQ(Occurrences(ended.out, kLearned), 1u);
    if (c.left) {
      EXPECT_TRUE(ReadBytes(path) == *c.left) << "the file at the path was written to";
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

// A link to the knowledge file put where the screenshot is to go, while the run talks: the
// picture is not written over the file, and the run that could not keep it ends with status 1.
TEST(FileUnderTheRunTest, AScreenshotIsNotWrittenOverTheFile) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string shot = dir.File("shot.png");
  WriteBytes(path, ReturningHeader() + SomeSentences());
  std::vector<std::string> args = PlainRun(path);
  args.insert(args.end(), {"--screenshot", shot});
  Program run(args, dir.File("stderr"));
  run.Write("おぼえて　ねこ　は　どうぶつ\n");
  ASSERT_TRUE(ReadUntil(run, kLearned)) << run.out;
  const std::string learned = ReadBytes(path);
  std::filesystem::create_symlink(path, shot);
  run.Write("ばいばい\n");
  run.CloseInput();
  const Ended ended = run.Finish();
  EXPECT_EQ(ended.status, 1) << ended.err;
  EXPECT_EQ(ended.err, "ponirun: cannot write " + shot + ": it is the knowledge file\n");
  EXPECT_TRUE(ReadBytes(path) == learned) << "the picture was written over the file";
}

// Another program holds the file's lock, at the start or before an append. The run says on
// stderr, once, that it waits; it goes on once the lock is free, and the whole run is what it
// would have been without the wait. SIGTERM still ends the waiting run.
TEST(FileUnderTheRunTest, ALockedFileIsWaitedForAloud) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  const std::string input = "おぼえて　ねこ　は　どうぶつ\nばいばい\n";
  WriteBytes(path, file);
  const Ended unlocked = RunProgram(PlainRun(path), input, dir.File("stderr"));
  ASSERT_EQ(unlocked.status, 0) << unlocked.err;
  const std::string learned_file = ReadBytes(path);
  const std::string notice =
      "ponirun: in use by another program, waiting until it is free: " + path + "\n";
  int round = 0;
  for (const bool at_start : {true, false}) {
    for (const bool terminated : {false, true}) {
      SCOPED_TRACE(std::string(at_start ? "locked at the start" : "locked before the append") +
                   (terminated ? ", then SIGTERM" : ""));
      // A file of its own: the notice of an earlier round must not be taken for this one's.
      const std::string stderr_path = dir.File("stderr" + std::to_string(++round));
      WriteBytes(path, file);
      const int holder = open(path.c_str(), O_RDONLY);
      ASSERT_GE(holder, 0);
      if (at_start) {
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
      }
      Program run(PlainRun(path), stderr_path);
      if (!at_start) {
        ASSERT_TRUE(ReadUntil(run, "ちょーっとまっててねー。。。")) << run.out;
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
      }
      run.Write(input);
      run.CloseInput();
      ASSERT_TRUE(FileGets(stderr_path, notice)) << ReadBytes(stderr_path);
      // Asleep after the notice, the run has tried the lock and found it held.
      ASSERT_TRUE(SleepsBetweenTries(run.Pid())) << run.out;
      run.Read(0ms);
      EXPECT_EQ(run.out.find(kLearned), std::string::npos) << "the run went on past the lock";
      EXPECT_TRUE(ReadBytes(path) == file);
      if (terminated) kill(run.Pid(), SIGTERM);
      flock(holder, LOCK_UN);
      close(holder);
      const Ended ended = run.Finish();
      if (terminated) {
        EXPECT_EQ(ended.signal, SIGTERM);
        EXPECT_TRUE(ReadBytes(path) == file);
      } else {
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_TRUE(ended.out == unlocked.out) << ended.out;
        EXPECT_TRUE(ReadBytes(path) == learned_file);
      }
      EXPECT_EQ(ended.err, notice);
    }
  }
}

}  // namespace
}  // namespace reliability
