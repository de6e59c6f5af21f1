// The bash completion: what bash offers after each kind of word, and the options it offers are
// those of --help.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"
#include "support/usage_options.h"

namespace {

const std::string kCompletion =
    (std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "packaging" / "ponirun.bash-completion");

// What the completion offers for the command line `words`, the last one the word being typed,
// in a folder that holds `files`; sorted.
std::vector<std::string> Offered(const std::vector<std::string>& words,
                                 const std::vector<std::string>& files = {}) {
  TempDir dir;
  // A folder below the temporary one, because the run's err file lies in dir and would otherwise
  // be offered as a file name.
  const std::filesystem::path folder = dir.Path() / "folder";
  std::filesystem::create_directory(folder);
  for (const std::string& file : files) WriteBytes((folder / file).string(), "");
  std::string script = "cd '" + folder.string() + "' && source '" + kCompletion + "'\n";
  // Sets by hand what bash gives a completion function: the words so far and the index of the one
  // being typed. words must not be empty, or size() - 1 wraps, and no word may hold a single
  // quote, which would end the quoting.
  script += "COMP_WORDS=(";
  for (const std::string& word : words) script += "'" + word + "' ";
  script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\n";
  // One offer per line keeps names with spaces whole. With nothing to offer, printf still prints
  // one empty line, which the loop below leaves out.
  script += "_ponirun\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const auto ended =
      reliability::RunProgram({"/bin/bash", "--norc", "-c", script}, "", dir.File("err"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.err, "");
  std::vector<std::string> offered;
  std::istringstream lines(ended.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) offered.push_back(line);
  }
  // Sorts by byte value, so PONIRUN.DTA comes before other.dta; expected lists have to be written
  // in this order.
  std::sort(offered.begin(), offered.end());
  return offered;
}

TEST(BashCompletionTest, OffersWhatFitsTheWord) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> offered;
  };
  const std::vector<std::string> files = {"PONIRUN.DTA", "other.dta", "with space.dta", "shot.png"};
  // bash splits words at =, so --file=o arrives as --file, = and o, and in --encoding= the =
  // itself is the word being typed. --file offers files of any ending, while --seed and --scale
  // offer nothing for their values.
  const Case cases[] = {
      {{"ponirun", "--enc"}, {"--encoding"}},
      {{"ponirun", "--s"}, {"--scale", "--screenshot", "--seed"}},
      {{"ponirun", "--plain", "--f"}, {"--file", "--focus"}},
      {{"ponirun", "--encoding", ""}, {"cp932", "utf-8"}},
      {{"ponirun", "--encoding", "u"}, {"utf-8"}},
      {{"ponirun", "--encoding", "latin"}, {}},
      {{"ponirun", "--file", ""}, {"PONIRUN.DTA", "other.dta", "shot.png", "with space.dta"}},
      {{"ponirun", "--file", "o"}, {"other.dta"}},
      {{"ponirun", "--file", "w"}, {"with space.dta"}},
      {{"ponirun", "--screenshot", "s"}, {"shot.png"}},
      {{"ponirun", "--seed", ""}, {}},
      {{"ponirun", "--scale", ""}, {}},
      {{"ponirun", "--file", "x", "--ver"}, {"--version"}},
      {{"ponirun", "--file", "=", "o"}, {"other.dta"}},
      {{"ponirun", "--screenshot", "=", ""},
       {"PONIRUN.DTA", "other.dta", "shot.png", "with space.dta"}},
      {{"ponirun", "--encoding", "="}, {"cp932", "utf-8"}},
      {{"ponirun", "--encoding", "=", "c"}, {"cp932"}},
      {{"ponirun", "--seed", "=", ""}, {}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    EXPECT_EQ(Offered(c.words, files), c.offered) << line;
  }
}

TEST(BashCompletionTest, OffersTheOptionsOfHelp) {
  std::vector<std::string> help;
  // The comparison goes by position and Offered sorts, so UsageOptions has to give its options in
  // sorted order too.
  for (const auto& [option, value] : UsageOptions()) help.push_back(option);
  // An empty list would match a completion that offers nothing.
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(Offered({"ponirun", ""}), help);
  EXPECT_EQ(Offered({"ponirun", "-"}), help);
}

}  // namespace
