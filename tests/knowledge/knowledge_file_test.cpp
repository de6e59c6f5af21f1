#include "knowledge/knowledge_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "knowledge/seed_sentences.h"
#include "record/dialogue_state.h"
#include "support/temp_dir.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

std::string Header(std::string_view name = {}) {
  std::string header(kHeaderBytes, '\0');
  header[21] = '\x82';
  header[22] = '\x77';
  if (!name.empty()) {
    header[20] = static_cast<char>(name.size());
    header.replace(21, name.size(), name);
  }
  return header;
}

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
  ReloadText(*state);
  EXPECT_EQ(state->TextLength, ByteLength(SeedSentences()));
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
  ReloadText(*state);
  EXPECT_EQ(state->TextLength, 0);
  state = Open(Header() + "A");
  ReloadText(*state);
  EXPECT_EQ(state->TextLength, 1);
  EXPECT_EQ(state->TextBuffer[0], 'A');
}

TEST_F(KnowledgeFileTest, ShortFilesAreRefusedUntouched) {
  for (int size : {1, 41, 87}) {
    const std::string contents(static_cast<size_t>(size), 'x');
    WriteBytes(path_, contents);
    const std::string problem = CheckKnowledgeFile(path_);
    EXPECT_NE(problem.find(path_), std::string::npos) << problem;
    EXPECT_NE(problem.find(std::to_string(size)), std::string::npos) << problem;
    EXPECT_EQ(Contents(), contents);
  }
  WriteBytes(path_, Header());
  EXPECT_EQ(CheckKnowledgeFile(path_), "");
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
  ReloadText(*state);
  const SjisString line = Sjis("鳥　は　空") + SjisString("\r\n");
  ASSERT_TRUE(AppendText(*state, line));
  ReloadText(*state);
  EXPECT_EQ(Contents(), Header() + "ab\r\n" + line.Bytes());
  EXPECT_EQ(state->TextLength, 4 + ByteLength(line));
  EXPECT_EQ(state->TextBuffer[4], line.At(1));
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
  ReloadText(*state);
  const int expected =
      static_cast<int>(std::string_view(text).substr(0, kTextCapacity).rfind("\r\n")) + 2;
  EXPECT_EQ(state->TextLength, expected);
  EXPECT_EQ(state->TextBuffer[expected - 1], '\n');
}

// A flush that fails once the reply is out: the line goes again, unless another run wrote
// behind it. The flush starts at the next prompt; the system may refuse to run it behind
// (then it is done at once) or run it and fail.
TEST_F(KnowledgeFileTest, AFailedFlushTakesTheLineBackAndStopsTheRun) {
  int pipe_ends[2];  // stands in for a device that fails the flush
  ASSERT_EQ(pipe(pipe_ends), 0);
  struct Case {
    const char* what;
    int device;
    int error;
  };
  const Case cases[] = {{"refused behind, failed at once", -1, EBADF},
                        {"failed behind the prompt", pipe_ends[1], EINVAL}};
  for (const Case& c : cases) {
    for (const bool written_behind : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (written_behind ? ", written behind" : ""));
      auto state = Open(Header() + "ab\r\n");
      ASSERT_TRUE(AppendText(*state, SjisString("cd\r\n")));
      EXPECT_EQ(Contents(), Header() + "ab\r\ncd\r\n");
      if (written_behind) {
        auto other = Open();
        ASSERT_TRUE(AppendText(*other, SjisString("ef\r\n")));
        CloseKnowledgeFile(*other);
      }
      AwaitAppendSync(*state);
      state->File.sync.Due(c.device);  // the flush of "cd"
      try {
        state->Console.while_user_types();  // the next prompt is on the screen
        AwaitAppendSync(*state);
        ADD_FAILURE() << "the run goes on after a failed flush";
      } catch (const RunStopped& stop) {
        EXPECT_EQ(stop.cause, FatalCause::SystemFailure);
        EXPECT_EQ(stop.where, "AppendText");
        EXPECT_EQ(stop.detail, std::strerror(c.error));
      }
      EXPECT_EQ(Contents(), Header() + (written_behind ? "ab\r\ncd\r\nef\r\n" : "ab\r\n"));
    }
  }
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
