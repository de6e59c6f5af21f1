// The manual page: the options it explains are those of --help, with the same value names; it
// names the program's version; and both formatters read it without a complaint.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"
#include "support/usage_options.h"

namespace {

const std::string kPage = (std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "docs" / "ponirun.1");

std::string PageText() {
  std::ifstream in(kPage);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The roff text of one section: from its .SH line to the next.
std::string Section(const std::string& page, const std::string& name) {
  const size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  const size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Long option → its value's name, from the tags of OPTIONS: `.B \-\-plain`,
// `.BI \-\-seed " N"` or `.BR \-h ", " \-\-help`.
std::map<std::string, std::string> PageOptions(const std::string& options) {
  std::map<std::string, std::string> found;
  const std::regex tag(
      R"re(\n\.TP\n\.(?:BI? |BR \\-[a-z] ", " )\\-\\-([a-z]+)(?: " ([A-Z]+)")?\n)re");
  for (std::sregex_iterator it(options.begin(), options.end(), tag), end; it != end; ++it) {
    found["--" + (*it)[1].str()] = (*it)[2].str();
  }
  return found;
}

TEST(ManualPageTest, ExplainsTheOptionsOfHelp) {
  const std::string page = PageText();
  const auto usage = UsageOptions();
  ASSERT_FALSE(usage.empty());
  EXPECT_EQ(PageOptions(Section(page, "OPTIONS")), usage);
  const std::string synopsis = Section(page, "SYNOPSIS");
  for (const auto& [option, value] : usage) {
    EXPECT_NE(synopsis.find("\\-\\-" + option.substr(2)), std::string::npos) << option;
  }
}

TEST(ManualPageTest, HasTheSectionsOfAManualPage) {
  const std::string page = PageText();
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "MODES", "OPTIONS", "KEYS",
                           "\"THE KNOWLEDGE FILE\"", "\"EXIT STATUS\"", "FILES", "EXAMPLES"}) {
    EXPECT_NE(Section(page, name), "") << name;
  }
  EXPECT_TRUE(page.starts_with(".TH PONIRUN 1 ")) << page.substr(0, 40);
  // The title line names the version that the program tells.
  TempDir dir;
  const auto ended = reliability::RunProgram({PONIRUN_BINARY, "--version"}, "", dir.File("err"));
  std::string version = ended.out;
  while (!version.empty() && version.back() == '\n') version.pop_back();
  ASSERT_TRUE(version.starts_with("ponirun ")) << version;
  const std::string title = page.substr(0, page.find('\n'));
  EXPECT_NE(title.find('"' + version + '"'), std::string::npos) << title;
}

TEST(ManualPageTest, FormatsWithoutWarnings) {
  struct Formatter {
    const char* name;
    std::vector<std::string> command;
  };
  const Formatter formatters[] = {
      {"mandoc", {"/usr/bin/env", "mandoc", "-T", "lint", kPage}},
      {"groff", {"/usr/bin/env", "groff", "-k", "-ww", "-z", "-man", "-Tutf8", kPage}},
  };
  for (const Formatter& formatter : formatters) {
    TempDir dir;
    const auto ended = reliability::RunProgram(formatter.command, "", dir.File("err"));
    EXPECT_EQ(ended.status, 0) << formatter.name << ": " << ended.err;
    EXPECT_EQ(ended.out + ended.err, "") << formatter.name;
  }
}

}  // namespace
