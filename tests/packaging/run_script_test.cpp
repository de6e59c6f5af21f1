// run.sh: a wrong --web command line is refused in one line before anything is installed or
// built.
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

// The path turns into a std::string by itself, which works where native paths are made of char, as
// on POSIX.
const std::string kRunScript = (std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "run.sh");

TEST(RunScriptTest, RefusesAWrongWebCommandLineAtOnce) {
  struct Case {
    std::vector<std::string> arguments;
    // The whole of stderr, its newline included, since the comparison is exact.
    std::string error;
  };
  // Both spellings of the option are tried, and 70000 is a number but above 65535, so it gets the
  // same message as 'x'.
  const Case cases[] = {
      {{"--web", "--port", "x"}, "run.sh: --port needs a number from 1 to 65535, not 'x'\n"},
      {{"--web", "--port=70000"}, "run.sh: --port needs a number from 1 to 65535, not '70000'\n"},
      {{"--web", "--port"}, "run.sh: --port needs a number\n"},
      {{"--web", "--seed", "3"}, "run.sh: --web takes only --port N, not '--seed'\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Bash is named outright, so the script needs no execute permission here.
    std::vector<std::string> command = {"/bin/bash", kRunScript};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const auto ended = reliability::RunProgram(command, "", dir.File("err"));
    EXPECT_EQ(ended.status, 2) << c.error;
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, c.error);
  }
}

}  // namespace
