// The manual pages, English and Japanese: the options they explain are those of --help, with the
// same value names; they name the program's version; and the formatters read them without a
// complaint.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"
#include "support/usage_options.h"

namespace {

const std::filesystem::path kDocs = std::filesystem::path(PONIRUN_TEST_DATA) / ".." / "docs";

// A manual page and the names of its sections.
struct Page {
  std::string path;
  std::string synopsis;
  std::string options;
  std::vector<std::string> sections;
};

const Page kPages[] = {
    {(kDocs / "ponirun.1").string(),
     "SYNOPSIS",
     "OPTIONS",
     {"NAME", "SYNOPSIS", "DESCRIPTION", "GRAMMAR", "MODES", "OPTIONS", "KEYS",
      "\"THE KNOWLEDGE FILE\"", "ENVIRONMENT", "\"EXIT STATUS\"", "FILES", "EXAMPLES", "BUGS",
      "\"SEE ALSO\""}},
    {(kDocs / "ja" / "ponirun.1").string(),
     "書式",
     "オプション",
     {"名前", "書式", "説明", "ぽにるん語", "モード", "オプション", "キー操作", "知識ファイル",
      "環境変数", "終了ステータス", "ファイル", "例", "注意", "関連項目"}},
};

std::string PageText(const Page& page) {
  std::ifstream in(page.path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The roff text of one section: from its .SH line to the next.
std::string Section(const std::string& page, const std::string& name) {
  const size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  const size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A long option's name as roff writes it: each hyphen escaped.
std::string RoffName(const std::string& name) {
  std::string roff;
  for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// Long option → its value's name, from the tags of OPTIONS: `.B \\-\\-plain`,
// `.BI \\-\\-seed " N"`, `.BI \\-\\-ambiguous\\-width " W"` or `.BR \\-h ", " \\-\\-help`.
std::map<std::string, std::string> PageOptions(const std::string& options) {
  std::map<std::string, std::string> found;
  const std::regex tag(
      R"re(\n\.TP\n\.(?:BI? |BR \\-[a-z] ", " )\\-\\-([a-z]+(?:\\-[a-z]+)*)(?: " ([A-Z]+)")?\n)re");
  for (std::sregex_iterator it(options.begin(), options.end(), tag), end; it != end; ++it) {
    const std::string roff = (*it)[1].str();
    std::string name;
    for (size_t at = 0; at < roff.size(); ++at) {
      if (roff[at] != '\\') name += roff[at];
    }
    found["--" + name] = (*it)[2].str();
  }
  return found;
}

TEST(ManualPageTest, ExplainsTheOptionsOfHelp) {
  const auto usage = UsageOptions();
  ASSERT_FALSE(usage.empty());
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.path);
    const std::string text = PageText(page);
    EXPECT_EQ(PageOptions(Section(text, page.options)), usage);
    const std::string synopsis = Section(text, page.synopsis);
    for (const auto& [option, value] : usage) {
      EXPECT_NE(synopsis.find("\\-\\-" + RoffName(option.substr(2))), std::string::npos) << option;
    }
  }
}

TEST(ManualPageTest, HasTheSectionsOfAManualPage) {
  // The title line names the version that the program tells.
  TempDir dir;
  const auto ended = reliability::RunProgram({PONIRUN_BINARY, "--version"}, "", dir.File("err"));
  std::string version = ended.out;
  while (!version.empty() && version.back() == '\n') version.pop_back();
  ASSERT_TRUE(version.starts_with("ponirun ")) << version;
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.path);
    const std::string text = PageText(page);
    for (const std::string& name : page.sections) {
      EXPECT_NE(Section(text, name), "") << name;
    }
    const size_t title = text.find(".TH PONIRUN 1 ");
    ASSERT_NE(title, std::string::npos);
    const std::string line = text.substr(title, text.find('\n', title) - title);
    EXPECT_NE(line.find('"' + version + '"'), std::string::npos) << line;
    // apropos finds the page by an ASCII word of its NAME line.
    EXPECT_NE(Section(text, page.sections[0]).find("chatterbot"), std::string::npos);
  }
}

// Both formatters read the pages without a complaint; groff also breaks every Japanese line.
TEST(ManualPageTest, FormatsWithoutWarnings) {
  for (const Page& page : kPages) {
    struct Formatter {
      const char* name;
      std::vector<std::string> command;
    };
    const Formatter formatters[] = {
        {"mandoc", {"/usr/bin/env", "mandoc", "-T", "lint", page.path}},
        {"groff", {"/usr/bin/env", "groff", "-k", "-ww", "-z", "-man", "-Tutf8", page.path}},
        {"man",
         {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "LOCPATH=" PONIRUN_TEST_LOCALES,
          "LANG=ja_JP.UTF-8", "MANWIDTH=60", "man", "--warnings", "-E", "UTF-8", "-l", page.path}},
    };
    for (const Formatter& formatter : formatters) {
      SCOPED_TRACE(page.path + " " + formatter.name);
      TempDir dir;
      const auto ended = reliability::RunProgram(formatter.command, "", dir.File("err"));
      EXPECT_EQ(ended.status, 0) << ended.err;
      EXPECT_EQ(ended.err, "");
      if (formatter.name != std::string("man")) {
        EXPECT_EQ(ended.out, "");
      }
    }
  }
}

}  // namespace
