/*
 * Checks how ParseCommandLine turns a list of arguments into RunOptions. A good list gives options
 * with defaults for whatever was not named; a bad one gives no value and leaves a message in the
 * error string passed in. The last test holds the usage text against the option names.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  std::string error;
  auto options = ParseCommandLine({"--plain", "--file", "k.dta", "--seed", "-32768", "--encoding",
                                   "cp932", "--screenshot", "s.png", "--scale", "3"},
                                  error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->front, RunOptions::Front::Plain);
  EXPECT_EQ(options->file, "k.dta");
  // The lowest seed that is taken, given with its minus sign although options start with one too;
  // at the other end 32768 is refused below.
  EXPECT_EQ(options->seed, -32768);
  EXPECT_EQ(options->encoding, StreamEncoding::Cp932);
  EXPECT_EQ(options->screenshot, "s.png");
  EXPECT_EQ(options->scale, 3);
}

TEST(CommandLineTest, ReadsTheRunsInPlaceOfADialogue) {
  std::string error;
  // A single dash is a valid value here, not an unknown option.
  auto options = ParseCommandLine({"--export", "-"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->export_to, "-");
  options = ParseCommandLine({"--import", "in.txt", "--file", "k.dta"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->import_from, "in.txt");
  options = ParseCommandLine({"--map", "m.svg", "--focus", "うさぎ"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->map_to, "m.svg");
  EXPECT_EQ(options->focus, "うさぎ");
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
  std::string error;
  auto options = ParseCommandLine({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->front, RunOptions::Front::Automatic);
  EXPECT_EQ(options->file, "PONIRUN.DTA");
  EXPECT_FALSE(options->seed);
  EXPECT_EQ(options->scale, 2);
}

TEST(CommandLineTest, RefusesBadOptionsWithOneLine) {
  // Besides bad single values, the list holds combinations that clash: two runs at once, a focus
  // without a map, and an export onto the knowledge file itself. That last one is caught although
  // k.dta and ./k.dta are spelled differently.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed", "32768"},
      {"--seed", "12x"},
      {"--seed"},
      {"--encoding", "latin1"},
      {"--bogus"},
      {"--scale", "0"},
      {"--file", ""},
      {"plain"},
      {"--export"},
      {"--import", ""},
      {"--export", "-", "--import", "-"},
      {"--file", "k.dta", "--export", "./k.dta"},
      {"--focus", "a"},
      {"--map", "m.svg", "--focus", ""},
      {"--map", "m.svg", "--import", "-"},
  };
  for (const auto& arguments : bad) {
    // A fresh string for each case, so that a message left from the case before cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(ParseCommandLine(arguments, error)) << arguments[0];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
  const std::string usage = UsageText();
  // This list is kept by hand: a new option is checked only once its name is added.
  for (const char* option :
       {"--plain", "--window", "--scale", "--file", "--seed", "--encoding", "--screenshot",
        "--export", "--import", "--map", "--focus", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
