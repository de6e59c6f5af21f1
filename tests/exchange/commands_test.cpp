// --export and --import as a user runs them: what they print, their exit statuses, what they
// leave in the knowledge file.
#include "exchange/commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "reliability/program_run.h"
#include "support/knowledge_header.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

using reliability::Ended;
using reliability::Program;
using reliability::RunProgram;

// Runs the built program as a separate process on a knowledge file in a temporary directory. The
// file does not exist until a test writes it or the program creates it.
class CommandsTest : public ::testing::Test {
 protected:
  // Puts the program and --file in front of the arguments given, so that a test names only what it
  // is about. Without `input` the program is given empty input.
  Ended Run(std::vector<std::string> args, std::string_view input = {}) {
    args.insert(args.begin(), {PONIRUN_BINARY, "--file", knowledge_});
    return RunProgram(args, input, dir_.File("stderr"));
  }

  // Declared before knowledge_, whose initialiser uses it.
  TempDir dir_;
  std::string knowledge_ = dir_.File("k.dta");
};

// One import with the state before and after it. In these cases the status is 0 only when no line
// was refused and the new text fitted; lines already known are counted in the output.
struct ImportCase {
  const char* what;
  std::string before;  // the knowledge file; absent when empty
  std::string text;    // the text imported from stdin (UTF-8)
  int status;
  std::string out;
  std::string err;
  std::string after;  // the knowledge file afterwards; absent when empty
};

TEST_F(CommandsTest, ImportReportsAndExitsByWhatItTook) {
  const std::string hanako = KnowledgeHeader(Sjis("はなこ").Bytes());
  const std::string full = hanako + std::string(10239, 'x') + "\r\n";
  // In the case with a refused line, the five input lines give 2 taught, 1 known and 1 refused:
  // the empty third line is not counted, and the last line is known because the line before it has
  // just taught it.
  const ImportCase cases[] = {
      {"every line taken", hanako, "ねこ　は　かわいい\n", 0,
       "1 taught, 0 already known, 0 refused\n", "",
       hanako + Sjis("ねこ　は　かわいい\r\n").Bytes()},
      {"a refused line: the others are taught all the same", hanako,
       "ねこ　は　かわいい\nねこ\n\nいぬ　は　かしこい\nいぬ　は　かしこい\n", 1,
       "2 taught, 1 already known, 1 refused\n",
       "ponirun: stdin:2: refused: it has 1 word; a sentence has at least 3, separated by "
       "\"　\"\n",
       hanako + Sjis("ねこ　は　かわいい\r\nいぬ　は　かしこい\r\n").Bytes()},
      {"no room: nothing written", full, "ねこ　は　かわいい\n", 1,
       "nothing taught: the 1 new line is 20 bytes more than the knowledge file has room for "
       "(10241 bytes of text); 0 already known, 0 refused\n",
       "", full},
      {"a missing file: the bare header and the name", "", "# name: はなこ\n# ほかのこと\n", 0,
       "registered the name はなこ; 0 taught, 0 already known, 0 refused\n", "", hanako},
      // 800 lines of 17 bytes with their CR LF are 13600 bytes.
      {"a missing file and no room: no file", "",
       [] {
         std::string lines;
         // Counting from 10000 keeps each number at five digits, so the lines are equally long,
         // and makes each line different, so none counts as already known. 13600 bytes less the
         // room of 10241 leaves the 3359 of the message.
         for (int i = 0; i < 800; ++i) lines += "ねこ　は　" + std::to_string(10000 + i) + "\n";
         return lines;
       }(),
       1,
       "nothing taught: the 800 new lines are 3359 bytes more than the knowledge file has room "
       "for (10241 bytes of text); 0 already known, 0 refused\n",
       "", ""},
  };
  for (const ImportCase& c : cases) {
    // Removes what the case before left behind, so that a case with an empty `before` really
    // starts without a file.
    std::filesystem::remove(knowledge_);
    if (!c.before.empty()) WriteBytes(knowledge_, c.before);
    const Ended ended = Run({"--import", "-"}, c.text);
    EXPECT_EQ(ended.status, c.status) << c.what;
    EXPECT_EQ(ended.out, c.out) << c.what;
    EXPECT_EQ(ended.err, c.err) << c.what;
    // Checked apart from the contents, since comparing with an empty string does not tell an empty
    // file from a missing one.
    EXPECT_EQ(std::filesystem::exists(knowledge_), !c.after.empty()) << c.what;
    EXPECT_EQ(ReadBytes(knowledge_), c.after) << c.what;
  }
}

TEST_F(CommandsTest, FileErrorsExitWithOneAndCreateNothing) {
  // The knowledge file is missing as well, and an import that cannot read its text must not create
  // it.
  Ended ended = Run({"--import", dir_.File("missing.txt")});
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.err.find("cannot read " + dir_.File("missing.txt")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(knowledge_));

  // An export needs an existing knowledge file; unlike an import, it does not start a new one.
  ended = Run({"--export", "-"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.err.find("cannot open " + knowledge_ + " for reading"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(knowledge_));

  // An exported text is no knowledge file: exported again, it is refused.
  WriteBytes(knowledge_, "# name:\nA\n");
  ended = Run({"--export", "-"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.err.find("not a knowledge file"), std::string::npos);
  EXPECT_EQ(ended.out, "");

  std::filesystem::remove(knowledge_);
  // A directory now stands at the knowledge file's path, and the import must report it as no
  // knowledge file.
  std::filesystem::create_directory(knowledge_);
  ended = Run({"--import", "-"}, "ねこ　は　かわいい\n");
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.err.find("not a knowledge file"), std::string::npos);
}

TEST_F(CommandsTest, ExportWritesTheTextInTheEncodingAskedAndLeavesTheFileAlone) {
  const std::string before =
      KnowledgeHeader(Sjis("はなこ").Bytes()) + Sjis("ねこ　は　かわいい\r\n").Bytes();
  WriteBytes(knowledge_, before);
  chmod(knowledge_.c_str(), 0444);  // read only: the export needs no more
  Ended ended = Run({"--export", "-"});
  EXPECT_EQ(ended.status, 0);
  // The name from the header becomes the first line, and the CR LF of the file becomes a single
  // LF. The CP932 export below has the same line ends, so only the encoding differs.
  EXPECT_EQ(ended.out, "# name: はなこ\nねこ　は　かわいい\n");
  ended = Run({"--export", dir_.File("out.txt"), "--encoding", "cp932"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ReadBytes(dir_.File("out.txt")), Sjis("# name: はなこ\nねこ　は　かわいい\n").Bytes());
  EXPECT_EQ(ReadBytes(knowledge_), before);
  // Exporting onto the knowledge file itself would overwrite what is being read. It is refused
  // with status 2, unlike the file errors that give 1, and the bytes stay as they were.
  ended = Run({"--export", knowledge_});
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(ReadBytes(knowledge_), before);
}

TEST_F(CommandsTest, ExportWaitsForAWriterThatHoldsTheLock) {
  WriteBytes(knowledge_, KnowledgeHeader() + Sjis("ねこ　は　かわいい\r\n").Bytes());
  // Opened for appending, so that the line written below goes behind the existing text, not over
  // the header.
  const int held = open(knowledge_.c_str(), O_WRONLY | O_APPEND);
  // The lock belongs to this open file, so the program, which opens the file for itself, has to
  // wait for it.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  Program program({PONIRUN_BINARY, "--file", knowledge_, "--export", "-"}, dir_.File("stderr"));
  program.CloseInput();
  // Bounds the wait: if the message never comes, the test goes on after 20 seconds and does not
  // hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The message shows that the program has met the lock. Appending only after it makes sure that
  // the new line is written while the export is waiting.
  while (ReadBytes(dir_.File("stderr")).find("in use by another program") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // What the writer appends while it holds the lock is in the export.
  const std::string line = Sjis("いぬ　は　かしこい\r\n").Bytes();
  ASSERT_EQ(write(held, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // Must come before Finish(): the program waits for the lock, and the test would wait for the
  // program.
  flock(held, LOCK_UN);
  close(held);
  const Ended ended = program.Finish();
  EXPECT_EQ(ended.status, 0);
  // A header without a name is exported as a bare "# name:" line.
  EXPECT_EQ(ended.out, "# name:\nねこ　は　かわいい\nいぬ　は　かしこい\n");
}

}  // namespace
