// A knowledge file that cannot be written: refused at start when it cannot be opened for
// writing; a full disk or a file-size limit during an append ends the run with FatalError and
// the system's message, the file keeping its old length.
//
// The tests run as root in CI, where permission bits stop nobody: the runs that need them
// give up root's powers over them first, and a read-only or full file system is a mount in a
// namespace of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

const std::string kRemember = "おぼえて　ねこ　は　どうぶつ\n";

std::vector<std::string> PlainRun(const std::string& path) {
  return {PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path};
}

// A folder that others may enter and read, as a run without root's powers may need.
void OpenToAll(const TempDir& dir) { chmod(dir.Path().c_str(), 0755); }

// The refusal at start: one line on stderr naming the file and the system's reason, exit 1,
// nothing on stdout.
void ExpectRefusedAtStart(const Ended& ended, const std::string& path, const std::string& reason) {
  EXPECT_EQ(ended.status, 1) << ended.out << ended.err;
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(Occurrences(ended.err, "\n"), 1u) << ended.err;
  EXPECT_NE(ended.err.find(path), std::string::npos) << ended.err;
  EXPECT_NE(ended.err.find(reason), std::string::npos) << ended.err;
}

// The fatal-error report at the end of stdout.
void ExpectStoppedInAppend(const Ended& ended, const std::string& message) {
  EXPECT_EQ(ended.status, 1) << ended.out << ended.err;
  EXPECT_TRUE(
      ended.out.ends_with(message + "\n(stopped in AppendText)\n何かキーを押してください\n"))
      << ended.out;
  EXPECT_FALSE(HasSanitizerReport(ended.err)) << ended.err;
}

TEST(UnwritableFileTest, ReadOnlyFileIsRefusedAtStart) {
  TempDir dir;
  OpenToAll(dir);
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  WriteBytes(path, file);
  chmod(path.c_str(), 0444);
  const Ended ended =
      RunProgram(PlainRun(path), kRemember, dir.File("stderr"), {.unprivileged = true});
  if (ended.status == kNoWayToDrop) GTEST_SKIP() << "root cannot give up its powers here";
  ExpectRefusedAtStart(ended, path, std::strerror(EACCES));
  EXPECT_TRUE(ReadBytes(path) == file);
}

TEST(UnwritableFileTest, MissingFileInAReadOnlyFolderIsRefusedAtStart) {
  TempDir dir;
  OpenToAll(dir);
  const std::filesystem::path folder = dir.Path() / "read-only";
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0555);
  const std::string path = (folder / "PONIRUN.DTA").string();
  const Ended ended =
      RunProgram(PlainRun(path), kRemember, dir.File("stderr"), {.unprivileged = true});
  if (ended.status == kNoWayToDrop) GTEST_SKIP() << "root cannot give up its powers here";
  ExpectRefusedAtStart(ended, path, std::strerror(EACCES));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(UnwritableFileTest, FileSizeLimitDuringAnAppend) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string file = ReturningHeader() + SomeSentences();
  // No byte more may be written; then five, which cut the line short.
  for (const long room : {0L, 5L}) {
    SCOPED_TRACE(std::to_string(room) + " bytes of room");
    WriteBytes(path, file);
    const Ended ended = RunProgram(PlainRun(path), kRemember, dir.File("stderr"),
                                   {.file_size_limit = static_cast<long>(file.size()) + room});
    EXPECT_EQ(ended.signal, 0);
    // Also after a short write the report names the limit, which the rest's write meets.
    ExpectStoppedInAppend(ended, std::strerror(EFBIG));
    EXPECT_TRUE(ReadBytes(path) == file) << "the file did not keep its old length and bytes";
  }
}

// The command that runs a shell script in a mount namespace of its own, or nothing when this
// system allows none (as root: unshare -m; otherwise as root of a user namespace).
std::vector<std::string> InMountNamespace(const std::string& script,
                                          const std::vector<std::string>& args,
                                          const TempDir& dir) {
  std::vector<std::string> command = {"/usr/bin/unshare", geteuid() == 0 ? "-m" : "-rm", "/bin/sh",
                                      "-c"};
  const Ended probe = RunProgram({command[0], command[1], "/bin/true"}, "", dir.File("probe"));
  if (access(command[0].c_str(), X_OK) != 0 || probe.status != 0) return {};
  command.push_back(script);
  command.push_back("sh");
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

TEST(UnwritableFileTest, FileOnAReadOnlyFileSystemIsRefusedAtStart) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "mounted";
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "PONIRUN.DTA").string();
  const std::string file = ReturningHeader() + SomeSentences();
  WriteBytes(path, file);
  const auto command = InMountNamespace(
      R"(mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 125
         exec "$2" --plain --file "$1/PONIRUN.DTA")",
      {folder.string(), PONIRUN_BINARY}, dir);
  if (command.empty()) GTEST_SKIP() << "no mount namespace on this system";
  const Ended ended = RunProgram(command, kRemember, dir.File("stderr"));
  if (ended.status == 125) GTEST_SKIP() << "no read-only bind mount here: " << ended.err;
  ExpectRefusedAtStart(ended, path, std::strerror(EROFS));
  EXPECT_TRUE(ReadBytes(path) == file);
}

TEST(UnwritableFileTest, FullDiskDuringAnAppend) {
  TempDir dir;
  // A file of exactly one page, so that the append needs a page the full tmpfs does not have.
  std::string file = ReturningHeader();
  const std::string line = Cp("ぽにるん　は　うさぎ\r\n");
  while (file.size() + line.size() + 3 <= 4096) file += line;
  file += std::string(4096 - file.size() - 2, 'x') + "\r\n";
  ASSERT_EQ(file.size(), 4096u);
  WriteBytes(dir.File("before.DTA"), file);
  WriteBytes(dir.File("input"), kRemember);
  const std::filesystem::path disk = dir.Path() / "disk";
  std::filesystem::create_directory(disk);
  const auto command = InMountNamespace(
      R"(mount -t tmpfs -o size=64k tmpfs "$1" || exit 125
         cp "$2/before.DTA" "$1/PONIRUN.DTA"
         dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
         status=0
         "$3" --plain --seed 1 --file "$1/PONIRUN.DTA" <"$2/input" >"$2/stdout" 2>"$2/stderr" || status=$?
         cp "$1/PONIRUN.DTA" "$2/after.DTA"
         exit $status)",
      {disk.string(), dir.Path().string(), PONIRUN_BINARY}, dir);
  if (command.empty()) GTEST_SKIP() << "no mount namespace on this system";
  Ended ended = RunProgram(command, "", dir.File("script-stderr"));
  if (ended.status == 125) GTEST_SKIP() << "no tmpfs mount here: " << ended.err;
  ended.out = ReadBytes(dir.File("stdout"));
  ended.err = ReadBytes(dir.File("stderr"));
  ExpectStoppedInAppend(ended, std::strerror(ENOSPC));
  EXPECT_TRUE(ReadBytes(dir.File("after.DTA")) == file) << "the file did not keep its old length";
}

}  // namespace
}  // namespace reliability
