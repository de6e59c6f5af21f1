/*
 * Checks how a list of arguments becomes run options, and how a bad list becomes one line of
 * complaint. Each test passes the arguments without the program's name to ParseCommandLine, which
 * returns the options, or nothing after putting the reason into the caller's string. Nothing is
 * run or opened here: paths such as k.dta are only text to compare. Accepted and refused forms
 * stand in tables, and the last test reads the help text line by line.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/knowledge_place.h"

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  std::string error;
  // -32768 is the lowest seed allowed, and it begins with a dash: as the argument after --seed it
  // must be read as a value, not as an option.
  auto options = ParseCommandLine({"--plain", "--file", "k.dta", "--seed", "-32768", "--encoding",
                                   "cp932", "--screenshot", "s.png"},
                                  error);
  // A fatal check, as the lines below dereference the result; the complaint is printed if there is
  // none.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->front, RunOptions::Front::Plain);
  EXPECT_EQ(options->file, "k.dta");
  EXPECT_EQ(options->seed, -32768);
  EXPECT_EQ(options->encoding, StreamEncoding::Cp932);
  EXPECT_EQ(options->screenshot, "s.png");
  // This needs a second command line: --window cannot stand beside --plain, and --scale is refused
  // without --window.
  options = ParseCommandLine({"--window", "--scale", "3"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->front, RunOptions::Front::Window);
  EXPECT_EQ(options->scale, 3);
  const std::pair<const char*, AmbiguousWidthChoice> widths[] = {
      {"--ambiguous-width=narrow", AmbiguousWidthChoice::Narrow},
      {"--ambiguous-width=wide", AmbiguousWidthChoice::Wide},
      {"--amb=detect", AmbiguousWidthChoice::Detect},
  };
  for (const auto& [option, width] : widths) {
    // The later of two settings wins. The leading "wide" also gives the detect row its force:
    // detect is the default, so without it that row would pass even if the option were ignored.
    options = ParseCommandLine({"--ambiguous-width=wide", option}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->ambiguous_width, width) << option;
  }
}

TEST(CommandLineTest, ReadsTheRunsInPlaceOfADialogue) {
  std::string error;
  // Export, import and map exclude one another, so each gets a command line of its own.
  auto options = ParseCommandLine({"--export", "-"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->export_to, "-");
  options = ParseCommandLine({"--import", "in.txt", "--file", "k.dta"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->import_from, "in.txt");
  options = ParseCommandLine({"--map", "m.svg", "--focus=うさぎ"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->map_to, "m.svg");
  EXPECT_EQ(options->focus, "うさぎ");
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
  std::string error;
  auto options = ParseCommandLine({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->front, RunOptions::Front::Automatic);
  // The default place depends on the working directory and the environment, so the expected value
  // is asked of the same function instead of being written out.
  EXPECT_EQ(options->file, DefaultKnowledgePlace().path);
  EXPECT_EQ(options->file_folder, DefaultKnowledgePlace().folder);
  EXPECT_FALSE(options->seed);
  EXPECT_EQ(options->scale, 2);
  EXPECT_EQ(options->ambiguous_width, AmbiguousWidthChoice::Detect);
  // --file wins over the default place, and no folder is made for it.
  options = ParseCommandLine({"--file", "k.dta"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->file, "k.dta");
  EXPECT_EQ(options->file_folder, "");
}

// The forms GNU programs take: values after '=', the one-letter help, "--" at the end of the
// options, and any beginning of an option that no other option shares.
TEST(CommandLineTest, TakesTheGnuForms) {
  struct Case {
    std::vector<std::string> arguments;
    std::string file;
    int seed;
    bool help;
  };
  // A value starts after the first '=', so "--file=a=b.dta" names a=b.dta. "--se" is enough for
  // --seed, as --scale and --screenshot part from it at the second letter. An option that needs a
  // value takes the next argument whatever it looks like: in "--file --seed --seed 3" the first
  // --seed is the path and the second is the option.
  const Case cases[] = {
      {{"--file=k.dta", "--seed=3"}, "k.dta", 3, false},
      {{"--file=a=b.dta", "--seed=-7"}, "a=b.dta", -7, false},
      {{"--fi", "k.dta", "--se=3"}, "k.dta", 3, false},
      {{"--fil=k.dta", "--see", "3", "--"}, "k.dta", 3, false},
      {{"--seed", "3", "-h"}, DefaultKnowledgePlace().path, 3, true},
      {{"--seed", "3", "--he"}, DefaultKnowledgePlace().path, 3, true},
      {{"--file", "--seed", "--seed", "3"}, "--seed", 3, false},
      {{"--file", "-h", "--seed", "3"}, "-h", 3, false},
  };
  for (const Case& c : cases) {
    std::string line;
    // The arguments are joined only to name the failing row in the test's output.
    for (const std::string& argument : c.arguments) line += argument + " ";
    std::string error;
    const auto options = ParseCommandLine(c.arguments, error);
    ASSERT_TRUE(options) << line << error;
    EXPECT_EQ(options->file, c.file) << line;
    EXPECT_EQ(options->seed, c.seed) << line;
    EXPECT_EQ(options->help, c.help) << line;
  }
}

TEST(CommandLineTest, RefusesBadOptionsWithOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // the whole complaint
  };
  // The rows also fix what a complaint names: a shortened option appears in full ("--se" as
  // --seed), and a group of letters by its unknown one ("-hx" and "-xh" both as -x). After "--"
  // even "--plain" is a plain argument. A lone "-" is refused, though it is a fine value for
  // --export. The knowledge file is recognised under another spelling, ./k.dta for k.dta.
  const Case cases[] = {
      {{"--seed", "32768"}, "--seed needs a whole number from -32768 to 32767, not '32768'"},
      {{"--seed=12x"}, "--seed needs a whole number from -32768 to 32767, not '12x'"},
      {{"--seed"}, "option --seed needs a value"},
      {{"--plain", "--se"}, "option --seed needs a value"},
      {{"--encoding", "latin1"}, "--encoding is utf-8 or cp932, not 'latin1'"},
      {{"--ambiguous-width", "2"}, "--ambiguous-width is narrow, wide or detect, not '2'"},
      {{"--bogus"}, "unknown option --bogus (try --help)"},
      {{"--bogus=1"}, "unknown option --bogus (try --help)"},
      {{"-x"}, "unknown option -x (try --help)"},
      {{"-hx"}, "unknown option -x (try --help)"},
      {{"--plain", "-xh"}, "unknown option -x (try --help)"},
      {{"--s", "3"}, "--s is ambiguous: --scale --seed --screenshot"},
      {{"--plain=yes"}, "option --plain takes no value"},
      {{"--help=me"}, "option --help takes no value"},
      {{"--window", "--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {{"--file", ""}, "--file needs a path"},
      {{"--screenshot="}, "--screenshot needs a path"},
      {{"plain"}, "unexpected argument 'plain' (try --help)"},
      {{"--seed", "3", "notes.txt", "--plain"}, "unexpected argument 'notes.txt' (try --help)"},
      {{"--", "--plain"}, "unexpected argument '--plain' (try --help)"},
      {{"-"}, "unexpected argument '-' (try --help)"},
      {{"--plain", "--window"}, "--plain and --window cannot be used together"},
      {{"--window", "--pl"}, "--plain and --window cannot be used together"},
      {{"--scale", "3"}, "--scale works only with --window"},
      {{"--plain", "--scale=3"}, "--scale works only with --window"},
      {{"--export"}, "option --export needs a value"},
      {{"--import", ""}, "--import needs a path"},
      {{"--export", "-", "--import", "-"}, "--export, --import and --map are one at a time"},
      {{"--map", "m.svg", "--import", "-"}, "--export, --import and --map are one at a time"},
      {{"--file", "k.dta", "--export", "./k.dta"},
       "--export ./k.dta would replace the knowledge file k.dta"},
      {{"--file", "k.dta", "--map", "k.dta"}, "--map k.dta would replace the knowledge file k.dta"},
      {{"--focus", "a"}, "--focus goes with --map"},
      {{"--map", "m.svg", "--focus="}, "--focus needs a word"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.arguments, error)) << line;
    // The whole text is compared, so a change of wording must be made in the table too. It holds
    // no program name and no line end.
    EXPECT_EQ(error, c.error) << line;
  }
}

// Every option is in --help, with its value's name, on lines that fit 80 columns.
TEST(CommandLineTest, HelpNamesEveryOption) {
  // A short, fixed path, so that the width check below does not depend on where the tests run.
  const std::string usage = UsageText("/data/ponirun/PONIRUN.DTA");
  // The blanks belong to the match: six in front keep the long names in one column with "  -h,
  // --help", and the one behind shows that the name ends there. --ambiguous-width W ends its line
  // instead.
  for (const char* option :
       {"      --plain ", "      --window ", "      --scale N ", "      --file PATH ",
        "      --seed N ", "      --encoding ENC ", "      --ambiguous-width W\n",
        "      --screenshot FILE ", "      --export FILE ", "      --import FILE ",
        "      --map FILE ", "      --focus WORD ", "  -h, --help ", "      --version "}) {
    // The newline in front accepts an option only at the start of a line, not where another
    // option's description mentions it.
    EXPECT_NE(usage.find(std::string("\n") + option), std::string::npos) << option;
  }
  EXPECT_TRUE(usage.ends_with("This run's knowledge file:\n  /data/ponirun/PONIRUN.DTA\n"));
  std::istringstream lines(usage);
  // size() counts bytes, which equal columns only while the text is ASCII. The limit is strict: 79
  // pass, 80 do not.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

}  // namespace
