#include "knowledge/knowledge_file.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "knowledge/seed_sentences.h"
#include "record/dialogue_state.h"
#include "support/knowledge_header.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "text/literal.h"
#include "text/run_stop.h"

// The flush as the system does it, unless a test has set `flush_failure`: then the flush
// fails with that error, after `written_behind` has been appended to the file by another
// program that takes no lock.
int flush_failure = 0;
std::string written_behind;
std::string behind_path;
// Calls on `interrupted_fd` that a signal cuts short before they begin: that many writes and
// that many flushes fail with EINTR, as they may on a file system over the network.
int interrupted_fd = -1;
int interrupted_writes = 0;
int interrupted_flushes = 0;

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto system_write =
      reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
  if (fd == interrupted_fd && interrupted_writes > 0) {
    --interrupted_writes;
    errno = EINTR;
    return -1;
  }
  return system_write(fd, bytes, count);
}

extern "C" int fdatasync(int fd) {
  static const auto system_flush = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  if (fd == interrupted_fd && interrupted_flushes > 0) {
    --interrupted_flushes;
    errno = EINTR;
    return -1;
  }
  if (flush_failure == 0) return system_flush(fd);
  if (!written_behind.empty()) {
    std::ofstream(behind_path, std::ios::binary | std::ios::app) << written_behind;
    written_behind.clear();
  }
  errno = flush_failure;
  flush_failure = 0;
  return -1;
}

namespace {

// The start-up check of the file at `path`; what it opened is closed again.
std::string Check(const std::string& path) {
  KnowledgeFile file;
  file.path = path;
  return CheckKnowledgeFile(file);
}

std::string Header(std::string_view name = {}) { return KnowledgeHeader(name); }

class KnowledgeFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<DialogueState> Open(const std::string& contents) {
    WriteBytes(path_, contents);
    return Open();
  }
  std::unique_ptr<DialogueState> Open() {
    auto state = std::make_unique<DialogueState>();
    state->File.path = path_;
    OpenKnowledgeFile(*state);
    return state;
  }
  std::string Contents() const { return ReadBytes(path_); }

  TempDir dir_;
  std::string path_ = dir_.File("PONIRUN.DTA");
};

TEST_F(KnowledgeFileTest, MissingFileBecomesAFreshFileWithSeedSentences) {
  auto state = Open();
  EXPECT_EQ(Contents(), Header() + SeedSentences().Bytes());
  EXPECT_TRUE(IsNewUser(*state));
  ReloadText(*state, *state);
  EXPECT_EQ(state->Text->TextLength, ByteLength(SeedSentences()));
  EXPECT_TRUE(SeedSentences().View().ends_with("\r\n"));
  EXPECT_LE(ByteLength(SeedSentences()), 1024);
}

TEST_F(KnowledgeFileTest, EmptyFileBecomesAFreshFile) {
  Open("");
  EXPECT_EQ(Contents(), Header() + SeedSentences().Bytes());
}

TEST_F(KnowledgeFileTest, HeaderOnlyAndOneByteOfText) {
  auto state = Open(Header());
  EXPECT_TRUE(IsNewUser(*state));
  ReloadText(*state, *state);
  EXPECT_EQ(state->Text->TextLength, 0);
  state = Open(Header() + "A");
  ReloadText(*state, *state);
  EXPECT_EQ(state->Text->TextLength, 1);
  EXPECT_EQ(state->Text->TextBuffer[0], 'A');
}

TEST_F(KnowledgeFileTest, ShortFilesAreRefusedUntouched) {
  for (int size : {1, 41, 87}) {
    const std::string contents(static_cast<size_t>(size), 'x');
    WriteBytes(path_, contents);
    const std::string problem = Check(path_);
    EXPECT_NE(problem.find(path_), std::string::npos) << problem;
    EXPECT_NE(problem.find(std::to_string(size)), std::string::npos) << problem;
    EXPECT_EQ(Contents(), contents);
  }
  WriteBytes(path_, Header());
  EXPECT_EQ(Check(path_), "");
}

struct NameCase {
  const char* label;
  std::string name;       // CP932 bytes
  int length_byte;        // byte 21 afterwards
  std::string read_back;  // ReadUserName afterwards
  bool still_new;         // IsNewUser afterwards
};

TEST_F(KnowledgeFileTest, WriteUserNameKeepsTheHeaderWithinItsBytes) {
  const std::string six = Sjis("たろう").Bytes();
  const std::string thirty = Sjis("ぽにるんのおともだちのたろうくんで").Bytes().substr(0, 30);
  const std::string seventy =
      Sjis("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも").Bytes();
  const NameCase cases[] = {
      {"six bytes", six, 6, six, false},
      {"empty", "", 0, "", true},
      {"thirty bytes", thirty, 30, thirty.substr(0, 20), false},
      {"seventy bytes, cut at a whole character within 67", seventy, 66, seventy.substr(0, 20),
       false},
      {"seventy-one bytes, cut at 67", "a" + seventy, 67, ("a" + seventy).substr(0, 20), false},
  };
  for (const auto& c : cases) {
    auto state = Open(Header());
    WriteUserName(*state, SjisString(c.name));
    const std::string after = Contents();
    ASSERT_EQ(after.size(), static_cast<size_t>(kHeaderBytes)) << c.label;
    EXPECT_EQ(static_cast<unsigned char>(after[20]), c.length_byte) << c.label;
    EXPECT_EQ(after.substr(21, static_cast<size_t>(c.length_byte)),
              c.name.substr(0, static_cast<size_t>(c.length_byte)))
        << c.label;
    EXPECT_EQ(ReadUserName(*state), SjisString(c.read_back)) << c.label;
    EXPECT_EQ(IsNewUser(*state), c.still_new) << c.label;
  }
}

TEST_F(KnowledgeFileTest, AShorterLaterNameLeavesTheTail) {
  auto state = Open(Header());
  WriteUserName(*state, Sjis("ながいなまえ"));
  WriteUserName(*state, Sjis("み"));
  EXPECT_EQ(ReadUserName(*state), Sjis("み"));
  EXPECT_EQ(Contents().substr(21, 12), Sjis("みがいなまえ").Bytes());
}

TEST_F(KnowledgeFileTest, AppendAndReload) {
  auto state = Open(Header() + "ab\r\n");
  ReloadText(*state, *state);
  const SjisString line = Sjis("鳥　は　空") + SjisString("\r\n");
  ASSERT_TRUE(AppendText(*state, line));
  ReloadText(*state, *state);
  EXPECT_EQ(Contents(), Header() + "ab\r\n" + line.Bytes());
  EXPECT_EQ(state->Text->TextLength, 4 + ByteLength(line));
  EXPECT_EQ(state->Text->TextBuffer[4], line.At(1));
}

TEST_F(KnowledgeFileTest, AppendCompletesADamagedLastLineFirst) {
  struct TailCase {
    std::string tail;
    std::string completed;
  };
  const TailCase cases[] = {{"ab", "ab\r\n"}, {"ab\r", "ab\r\n"}, {"ab\r\n", "ab\r\n"}, {"", ""}};
  for (const auto& c : cases) {
    auto state = Open(Header() + c.tail);
    ASSERT_TRUE(AppendText(*state, SjisString("cd\r\n")));
    EXPECT_EQ(Contents(), Header() + c.completed + "cd\r\n") << c.tail;
  }
}

TEST_F(KnowledgeFileTest, AppendPastCapacityWritesNothing) {
  const std::string text(kTextCapacity - 4, 'x');
  auto state = Open(Header() + text);
  // The missing CR LF counts: 2 + 4 bytes would pass the capacity by 2.
  EXPECT_FALSE(AppendText(*state, SjisString("ab\r\n")));
  EXPECT_EQ(Contents(), Header() + text);
  EXPECT_TRUE(AppendText(*state, SjisString("\r\n")));
  // The completion and the empty line fill the text area exactly.
  EXPECT_EQ(Contents(), Header() + text + "\r\n\r\n");
}

TEST_F(KnowledgeFileTest, OverlongTextAreaLoadsTheWholeLinesThatFit) {
  std::string text;
  while (text.size() < static_cast<size_t>(kTextCapacity) + 100) text += "abcdefgh\r\n";
  auto state = Open(Header() + text);
  ReloadText(*state, *state);
  const int expected =
      static_cast<int>(std::string_view(text).substr(0, kTextCapacity).rfind("\r\n")) + 2;
  EXPECT_EQ(state->Text->TextLength, expected);
  EXPECT_EQ(state->Text->TextBuffer[expected - 1], '\n');
}

// A flush that fails: the line goes again, unless another program wrote behind it, and the
// run stops with the system's message.
TEST_F(KnowledgeFileTest, AFailedFlushTakesTheLineBackAndStopsTheRun) {
  for (const int error : {EIO, ENOSPC}) {
    for (const bool behind : {false, true}) {
      SCOPED_TRACE(std::string(std::strerror(error)) + (behind ? ", written behind" : ""));
      auto state = Open(Header() + "ab\r\n");
      flush_failure = error;
      written_behind = behind ? "ef\r\n" : "";
      behind_path = path_;
      try {
        (void)AppendText(*state, SjisString("cd\r\n"));
        ADD_FAILURE() << "the run goes on after a failed flush";
      } catch (const RunStopped& stop) {
        EXPECT_EQ(stop.cause, FatalCause::SystemFailure);
        EXPECT_EQ(stop.where, "AppendText");
        EXPECT_EQ(stop.detail, std::strerror(error));
      }
      flush_failure = 0;
      EXPECT_EQ(Contents(), Header() + (behind ? "ab\r\ncd\r\nef\r\n" : "ab\r\n"));
    }
  }
}

// A write or flush that a signal interrupts goes again: the line is kept, the run goes on.
TEST_F(KnowledgeFileTest, AnInterruptedWriteOrFlushGoesAgain) {
  struct Case {
    const char* what;
    int writes;   // writes interrupted before one goes through
    int flushes;  // flushes interrupted likewise
  };
  const Case cases[] = {{"the write", 2, 0}, {"the flush", 0, 2}, {"both", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = Open(Header() + "ab\r\n");
    interrupted_fd = state->File.append_fd;
    interrupted_writes = c.writes;
    interrupted_flushes = c.flushes;
    bool stored = false;
    EXPECT_NO_THROW(stored = AppendText(*state, SjisString("cd\r\n")));
    EXPECT_TRUE(stored);
    EXPECT_EQ(interrupted_writes + interrupted_flushes, 0) << "not every call was tried";
    interrupted_fd = -1;
    EXPECT_EQ(Contents(), Header() + "ab\r\ncd\r\n");
  }
}

// Cut behind the run's back, the file is not written to: an append would land in the header
// or behind a gap. The stop names the lengths.
TEST_F(KnowledgeFileTest, AFileCutShortIsNotWrittenTo) {
  const std::string text = "ab\r\ncd\r\n";
  struct Case {
    const char* what;
    long length;  // the file's length once cut
  };
  const Case cases[] = {{"emptied", 0},
                        {"into the header", 40},
                        {"to the header", kHeaderBytes},
                        {"inside the text", kHeaderBytes + 4}};
  for (const Case& c : cases) {
    for (const bool appended : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (appended ? ", after an append" : ""));
      auto state = Open(Header("ab") + text);
      long known = static_cast<long>(kHeaderBytes + text.size());
      if (appended) {
        ASSERT_TRUE(AppendText(*state, SjisString("ef\r\n")));
        known += 4;
      }
      ASSERT_EQ(truncate(path_.c_str(), c.length), 0);
      const std::string cut = Contents();
      for (const bool name : {false, true}) {
        try {
          if (name) {
            WriteUserName(*state, SjisString("xy"));
          } else {
            (void)AppendText(*state, SjisString("gh\r\n"));
          }
          ADD_FAILURE() << "written to a file cut short";
        } catch (const RunStopped& stop) {
          EXPECT_EQ(stop.cause, FatalCause::SystemFailure);
          EXPECT_EQ(stop.where, name ? "WriteUserName" : "AppendText");
          EXPECT_NE(stop.detail.find(path_), std::string::npos) << stop.detail;
          EXPECT_NE(stop.detail.find(std::to_string(c.length) + " bytes"), std::string::npos)
              << stop.detail;
          EXPECT_NE(stop.detail.find(std::to_string(known)), std::string::npos) << stop.detail;
        }
        EXPECT_EQ(Contents(), cut);
      }
    }
  }
}

// A file that grew by another run's lines is no file cut short, also once reloaded and cut
// back to where this run left it.
TEST_F(KnowledgeFileTest, AFileThatGrewBehindTheRunTakesTheAppend) {
  auto state = Open(Header() + "ab\r\n");
  auto other = Open();
  ASSERT_TRUE(AppendText(*other, SjisString("cd\r\n")));
  ASSERT_TRUE(AppendText(*state, SjisString("ef\r\n")));
  EXPECT_EQ(Contents(), Header() + "ab\r\ncd\r\nef\r\n");
  ASSERT_TRUE(AppendText(*other, SjisString("gh\r\n")));
  ReloadText(*state, *state);
  ASSERT_EQ(truncate(path_.c_str(), kHeaderBytes + 12), 0);
  EXPECT_THROW((void)AppendText(*state, SjisString("ij\r\n")), RunStopped);
  EXPECT_EQ(Contents(), Header() + "ab\r\ncd\r\nef\r\n");
}

// Only a regular file can be the knowledge file, also through a symbolic link; anything else
// is refused by what the opened descriptor is, with its kind named and nothing written.
TEST_F(KnowledgeFileTest, OnlyARegularFileIsTaken) {
  const SpecialFiles specials(dir_);
  ASSERT_TRUE(specials.Ready());
  for (const auto& special : specials.All()) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(special.path + (linked ? " through a link" : ""));
      const std::string path = ReachedBy(dir_, special.path, linked);
      EXPECT_EQ(Check(path),
                path + " is " + special.kind + ", not a regular file: not a knowledge file");
    }
  }
  EXPECT_TRUE(specials.FolderEmpty());
  // A regular file through a link is taken.
  WriteBytes(path_, Header());
  EXPECT_EQ(Check(ReachedBy(dir_, path_, true)), "");
}

}  // namespace
