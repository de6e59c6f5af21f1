// A registration cut anywhere — the run killed before a write or a flush, or a flush that
// fails — leaves either a new user, whom the next start registers as on a fresh file, or the
// whole registration, which the next start greets by name. Never a name without its sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"
#include "system_call_trace.h"

namespace reliability {
namespace {

// The header of a new user: zero but for the marker "Ｘ".
std::string NewUserHeader() {
  std::string header(kHeaderBytes, '\0');
  header.replace(21, 2, Cp("Ｘ"));
  return header;
}

// The file after a whole registration of `name` on NewUserHeader() + SomeSentences().
std::string Registered(const std::string& name) {
  std::string header = NewUserHeader();
  const std::string bytes = Cp(name);
  header[20] = static_cast<char>(bytes.size());
  header.replace(21, bytes.size(), bytes);
  return header + SomeSentences() +
         Cp(name + "　は　あなた\r\nあなた　は　" + name + "\r\n☆" + name +
            "　は　あなたの名前\r\nあなたの名前　は　☆" + name + "\r\n");
}

std::vector<std::string> PlainRun(const std::string& path) {
  return {PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path};
}

TEST(RegistrationCutTest, ACutRegistrationIsWholeOrNotThere) {
  TempDir dir;
  if (!StraceWorks(dir)) GTEST_SKIP() << "strace cannot trace here";
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string greeted = "ほな、はなこ、きょうも禅問答始めよか～";
  const std::string registered_anew = "そんじゃ、たろう、いきまひょか～";
  enum class Outcome { Whole, NewUser };
  struct Case {
    std::string fault;  // strace's -e inject=…
    Outcome outcome;
  };
  // Counted on the knowledge file alone (strace -P): the four lines are its first write and
  // its first flush, the name its first pwrite and its second flush.
  const Case cases[] = {
      {"write:signal=SIGKILL:when=1", Outcome::NewUser},
      {"write:error=EIO:when=1", Outcome::NewUser},
      {"fdatasync:signal=SIGKILL:when=1", Outcome::Whole},
      {"fdatasync:error=EIO:when=1", Outcome::NewUser},
      {"pwrite64:signal=SIGKILL:when=1", Outcome::Whole},
      {"pwrite64:error=EIO:when=1", Outcome::Whole},
      {"fdatasync:signal=SIGKILL:when=2", Outcome::Whole},
      {"fdatasync:error=EIO:when=2", Outcome::Whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    WriteBytes(path, NewUserHeader() + SomeSentences());
    const Ended cut = RunProgram(
        {kStrace, "-f", "-o", dir.File("trace"), "-P", path, "-e", "trace=write,pwrite64,fdatasync",
         "-e", "inject=" + c.fault, PONIRUN_BINARY, "--plain", "--seed", "1", "--file", path},
        "はなこ\nばいばい\n", dir.File("cut.err"));
    ASSERT_NE(cut.status, 0) << "the fault did not cut the run: " << cut.out;
    const Ended next = RunProgram(PlainRun(path), "たろう\nばいばい\n", dir.File("next.err"));
    EXPECT_EQ(next.status, 0) << next.err;
    const bool whole = next.out.find(greeted) != std::string::npos;
    const bool anew = next.out.find(registered_anew) != std::string::npos;
    EXPECT_TRUE(whole != anew) << next.out;
    EXPECT_EQ(whole, c.outcome == Outcome::Whole) << next.out;
    if (cut.out.find("そんじゃ、はなこ、") != std::string::npos) {
      EXPECT_TRUE(whole) << "greeted, yet not registered";
    }
    EXPECT_TRUE(ReadBytes(path) == (whole ? Registered("はなこ") : Registered("たろう")))
        << "the file after the next start is neither registration whole";
  }
}

}  // namespace
}  // namespace reliability
