// Hostile starts: closed standard descriptors, a knowledge file that is no regular file, and a
// screenshot that names the knowledge file. None may write into what the user has taught.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "title/title_texts.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> PlainRun(const std::string& path, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The last lines of a run that said goodbye, CP932.
std::string Banner() {
  return Cp("ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81\n") + CreditLine().Bytes() + "\n";
}

// A text area longer than the buffer, in whole lines: its load warns on stderr.
std::string OverCapacityText() {
  std::string text;
  const std::string line = Cp("ぽにるん　は　うさぎ\r\n");
  while (text.size() <= static_cast<size_t>(kTextCapacity)) text += line;
  return text;
}

// Started without stdin, stdout or stderr, the program must not take the knowledge file for
// one of them: the dialogue is not written into it, its lines are not read as typed ones, the
// warning of an over-long text does not land in its header.
TEST(HostileStartTest, ClosedStandardDescriptorsLeaveTheFileAlone) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  // A stored line that a run reading its own file as input would learn.
  const std::string taught = Cp("おぼえて　ねこ　は　どうぶつ\r\n");
  const std::string remember = Cp("おぼえて　いぬ　は　どうぶつ\n");
  const std::string learned = Cp("いぬ　は　どうぶつ\r\n");
  struct Case {
    const char* what;
    std::vector<int> closed;
    std::string file;
    std::string input;
    std::string file_after;
  };
  const std::string returning = ReturningHeader() + SomeSentences() + taught;
  const std::string full = ReturningHeader() + OverCapacityText();
  const Case cases[] = {
      {"stdin", {0}, returning, remember, returning},
      {"stdout", {1}, returning, remember, returning + learned},
      {"stderr", {2}, full, remember, full},
      {"stdout and stderr", {1, 2}, returning, remember, returning + learned},
      {"all three", {0, 1, 2}, full, remember, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("closed: ") + c.what);
    WriteBytes(path, c.file);
    const Ended ended = RunProgram(PlainRun(path, {"--encoding", "cp932"}), c.input,
                                   dir.File("stderr"), {.closed = c.closed});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(ReadBytes(path) == c.file_after) << "the knowledge file changed otherwise";
    const bool has_stdout = c.closed.end() == std::find(c.closed.begin(), c.closed.end(), 1);
    if (has_stdout) {
      // A closed stdin reads as the end of input: the farewell follows the loading.
      EXPECT_TRUE(ended.out.ends_with(Cp(std::string(kFarewell)) + "\n" + Banner())) << ended.out;
      EXPECT_EQ(ended.out.find(Cp(std::string(kLearned))) != std::string::npos,
                c.file_after != c.file);
    }
  }
}

// Refused at start with one line naming the file and what it is, exit status 1, nothing
// written to it and nothing on stdout.
void ExpectRefused(const Ended& ended, const std::string& path, const std::string& what) {
  EXPECT_EQ(ended.status, 1) << ended.out << ended.err;
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err,
            "ponirun: " + path + " is " + what + ", not a regular file: not a knowledge file\n");
}

TEST(HostileStartTest, OnlyARegularFileIsAKnowledgeFile) {
  TempDir dir;
  const SpecialFiles specials(dir);
  ASSERT_TRUE(specials.Ready());
  // Whatever the program would write into the FIFO stays there for this reader.
  const int fifo_reader = open(specials.Fifo().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  for (const auto& special : specials.All()) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(special.path + (linked ? " through a link" : ""));
      const std::string path = ReachedBy(dir, special.path, linked);
      const Ended ended =
          RunProgram(PlainRun(path), "おぼえて　ねこ　は　どうぶつ\n", dir.File("stderr"));
      ExpectRefused(ended, path, special.kind);
    }
  }
  char byte = 0;
  EXPECT_LE(read(fifo_reader, &byte, 1), 0) << "the FIFO was written to";
  EXPECT_TRUE(specials.FolderEmpty());
  close(fifo_reader);
}

// A block device is no empty file: no fresh header or registration lands on its first bytes.
// As root, on a loop device over a file of this test; skipped where none can be set up.
TEST(HostileStartTest, ABlockDeviceIsRefusedUnwritten) {
  TempDir dir;
  const std::string image = dir.File("image");
  WriteBytes(image, std::string(64 * 1024, '\0'));
  const Ended attached =
      RunProgram({"/usr/sbin/losetup", "--find", "--show", image}, "", dir.File("losetup.err"));
  if (attached.status != 0 || attached.out.empty()) {
    GTEST_SKIP() << "no loop device here: " << attached.err;
  }
  const std::string device = attached.out.substr(0, attached.out.find('\n'));
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "through a link" : "by its name");
    const std::string path = ReachedBy(dir, device, linked);
    const Ended ended = RunProgram(PlainRun(path), "たろう\n", dir.File("stderr"));
    ExpectRefused(ended, path, "a block device");
  }
  RunProgram({"/usr/sbin/losetup", "--detach", device}, "", dir.File("losetup.err"));
  EXPECT_TRUE(ReadBytes(image) == std::string(64 * 1024, '\0')) << "the device was written to";
}

// The screenshot may not replace the knowledge file: the same file by any name is refused on
// the command line, exit status 2, before anything is written.
TEST(HostileStartTest, AScreenshotNamingTheKnowledgeFileIsRefused) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  fs::create_directory(dir.File("sub"));
  fs::create_symlink(path, dir.File("link.png"));
  struct Case {
    const char* what;
    std::string file;        // --file
    std::string screenshot;  // --screenshot
    bool exists;             // the knowledge file is there before the run
  };
  const Case cases[] = {
      {"the same name", path, path, true},
      {"a symbolic link", path, dir.File("link.png"), true},
      {"a hard link", path, dir.File("hard.png"), true},
      {"another path", path, dir.File("sub/../PONIRUN.DTA"), true},
      {"a link as the file", dir.File("link.png"), path, true},
      {"a missing file by two paths", dir.File("new.dta"), dir.File("sub/../new.dta"), false},
      {"a link to the missing file", dir.File("new.dta"), dir.File("dangling.png"), false},
      {"a relative link to the missing file", dir.File("new.dta"), dir.File("sub/up.png"), false},
      {"a link to a link to it", dir.File("new.dta"), dir.File("twice.png"), false},
      {"the missing file through a link", dir.File("linked.dta"), dir.File("new.dta"), false},
  };
  // Links that lead to new.dta before it is there.
  fs::create_symlink(dir.File("new.dta"), dir.File("dangling.png"));
  fs::create_symlink("../new.dta", dir.File("sub/up.png"));
  fs::create_symlink("sub/up.png", dir.File("twice.png"));
  fs::create_symlink("new.dta", dir.File("linked.dta"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    fs::remove(dir.File("hard.png"));
    if (c.exists) {
      WriteBytes(path, file);
      fs::create_hard_link(path, dir.File("hard.png"));
    }
    const Ended ended = RunProgram(PlainRun(c.file, {"--screenshot", c.screenshot}), "ばいばい\n",
                                   dir.File("stderr"));
    EXPECT_EQ(ended.status, 2) << ended.out << ended.err;
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "ponirun: --screenshot " + c.screenshot +
                             " would replace the knowledge file " + c.file + "\n");
    if (c.exists) {
      EXPECT_TRUE(ReadBytes(path) == file);
    } else {
      EXPECT_FALSE(fs::exists(c.file));
      EXPECT_FALSE(fs::exists(dir.File("new.dta")));
    }
  }
  // Another file is written as asked.
  WriteBytes(path, file);
  const Ended ended = RunProgram(PlainRun(path, {"--screenshot", dir.File("shot.png")}),
                                 "ばいばい\n", dir.File("stderr"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_TRUE(ReadBytes(path) == file);
  EXPECT_TRUE(ReadBytes(dir.File("shot.png")).starts_with("\x89PNG"));
}

// A picture that could not be written where it is to go is refused before anything is shown;
// one that fails at the farewell all the same ends the run with status 1.
TEST(HostileStartTest, AScreenshotIsCheckedAtStartAndAFailedOneIsStatusOne) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  fs::create_directory(dir.File("sub"));
  struct Case {
    std::string screenshot;
    std::string error;
  };
  const Case cases[] = {
      {"/nonexistent/x.png", "--screenshot /nonexistent/x.png: there is no folder /nonexistent"},
      {dir.File("sub"), "--screenshot " + dir.File("sub") + " is a folder, not a file"},
      {dir.File("PONIRUN.DTA/x.png"),
       "--screenshot " + dir.File("PONIRUN.DTA/x.png") + ": there is no folder " + path},
  };
  WriteBytes(path, ReturningHeader());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenshot);
    const Ended ended = RunProgram(PlainRun(path, {"--screenshot", c.screenshot}), "ばいばい\n",
                                   dir.File("stderr"));
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "ponirun: " + c.error + "\n");
    EXPECT_TRUE(ReadBytes(path) == ReturningHeader());
  }
  // A link to a file that is not there passes the start, and is not followed at the end.
  fs::create_symlink(dir.File("sub/missing.png"), dir.File("link.png"));
  const Ended ended = RunProgram(PlainRun(path, {"--screenshot", dir.File("link.png")}),
                                 "ばいばい\n", dir.File("stderr"));
  EXPECT_EQ(ended.status, 1) << ended.err;
  EXPECT_NE(ended.out.find(kFarewell), std::string::npos);
  EXPECT_EQ(Occurrences(ended.err, "\n"), 1u) << ended.err;
  EXPECT_NE(ended.err.find(dir.File("link.png")), std::string::npos) << ended.err;
  EXPECT_FALSE(fs::exists(dir.File("sub/missing.png")));
}

}  // namespace
}  // namespace reliability
