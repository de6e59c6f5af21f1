// The program's diagnostics in the user's language: Japanese under a Japanese locale, English
// otherwise, from the catalogue that the build makes of po/ja.po; and every message the code
// marks has its translation there.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(PONIRUN_TEST_DATA) / "..";

// A run with nothing of the environment but PATH, the locale (of the tests' own locales) and
// `more`.
reliability::Ended RunIn(const std::string& lang, const std::vector<std::string>& more,
                         const std::vector<std::string>& args, const TempDir& dir) {
  std::vector<std::string> command = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin",
                                      "LOCPATH=" PONIRUN_TEST_LOCALES, "LANG=" + lang};
  command.insert(command.end(), more.begin(), more.end());
  command.push_back(PONIRUN_BINARY);
  command.insert(command.end(), args.begin(), args.end());
  return reliability::RunProgram(command, "", dir.File("stderr"));
}

TEST(MessagesTest, SpeakTheLanguageOfTheLocale) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  // Where the window's SDL2 should be, a file that is none: as a broken or missing install.
  fs::create_directory(dir.Path() / "lib");
  WriteBytes(dir.File("lib/libSDL2-2.0.so.0"), "");
  const std::string folder = dir.File("folder");
  struct Case {
    const char* what;
    int status;
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::string english;
    std::string japanese;
  };
  const Case cases[] = {
      {"an unknown option",
       2,
       {},
       {"--bogus"},
       "ponirun: unknown option --bogus (try --help)\n",
       "ponirun: 知らないオプションです（--help を見てください）: --bogus\n"},
      {"a folder for a knowledge file",
       1,
       {},
       {"--plain", "--file", folder},
       "ponirun: " + folder + " is a directory, not a regular file: not a knowledge file\n",
       "ponirun: ディレクトリで、ふつうのファイルではないので、知識ファイルではありません: " +
           folder + "\n"},
      {"a window without a display",
       1,
       {},
       {"--window", "--file", dir.File("x.dta")},
       "ponirun: no display for the window: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
       "ponirun: ウィンドウを出すディスプレイがありません: DISPLAY も WAYLAND_DISPLAY も設定されて"
       "いません\n"},
      {"a window without SDL2",
       1,
       {"LD_LIBRARY_PATH=" + dir.File("lib")},
       {"--window", "--file", dir.File("x.dta")},
       "ponirun: the window needs SDL2: install the package libsdl2-2.0-0\n",
       "ponirun: ウィンドウには SDL2 が必要です。パッケージをインストールしてください: "
       "libsdl2-2.0-0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [lang, expected] :
         {std::pair<std::string, std::string>{"C.UTF-8", c.english}, {"ja_JP.UTF-8", c.japanese}}) {
      const auto ended = RunIn(lang, c.env, c.args, dir);
      EXPECT_EQ(ended.status, c.status) << lang;
      EXPECT_EQ(ended.err, expected) << lang;
      EXPECT_EQ(ended.out, "") << lang;
    }
  }
}

// --import says what it taught and why it refused a line in the user's language.
TEST(MessagesTest, TheImportsReportIsInTheLanguageOfTheLocale) {
  TempDir dir;
  WriteBytes(dir.File("in.txt"), "# name: ひろし\nうさぎ　すき　にんじん\nだめ\n");
  struct Case {
    std::string lang;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"C.UTF-8", "registered the name ひろし; 1 taught, 0 already known, 1 refused\n",
       "ponirun: " + dir.File("in.txt") +
           ":3: refused: it has 1 word; a sentence has at least 3, separated by \"　\"\n"},
      {"ja_JP.UTF-8",
       "名前「ひろし」を登録しました。教えた文は 1、もう知っていた文は 0、受けつけなかった行は 1 "
       "です。\n",
       "ponirun: " + dir.File("in.txt") +
           ":3: この行は受けつけませんでした。ことばが 1 つしかありません。文には、全角スペース"
           "（U+3000）で区切ったことばが 3 つ以上必要です。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const std::string file = dir.File(c.lang + ".dta");
    const auto ended = RunIn(c.lang, {}, {"--file", file, "--import", dir.File("in.txt")}, dir);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, c.out);
    EXPECT_EQ(ended.err, c.err);
  }
}

// The cells a line of UTF-8 takes in a terminal: two for every character beyond ASCII (all of
// the catalogue's are wide), one for the others.
size_t Cells(const std::string& line) {
  size_t cells = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      ++cells;
    } else if (byte >= 0xC0) {
      cells += 2;
    }
  }
  return cells;
}

TEST(MessagesTest, HelpIsInTheLanguageOfTheLocaleWithinEightyColumns) {
  TempDir dir;
  for (const auto& [lang, first] :
       {std::pair<std::string, std::string>{"C.UTF-8", "Usage: ponirun [OPTION]..."},
        {"ja_JP.UTF-8", "使い方: ponirun [オプション]..."}}) {
    SCOPED_TRACE(lang);
    const auto ended = RunIn(lang, {}, {"--help"}, dir);
    EXPECT_EQ(ended.status, 0);
    ASSERT_TRUE(ended.out.starts_with(first + "\n")) << ended.out;
    std::istringstream lines(ended.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(Cells(line), 80u) << line;
    }
    // Every option is listed under its own name, in both languages.
    for (const char* option : {"--plain", "--window", "--scale N", "--file PATH", "--seed N",
                               "--encoding ENC", "--screenshot FILE", "-h, --help", "--version"}) {
      EXPECT_NE(ended.out.find(std::string(option) + " "), std::string::npos) << option;
    }
  }
}

// A message is in the locale's character set: the terminal's refusal of a locale that is not
// UTF-8 comes in EUC-JP under ja_JP.EUC-JP.
TEST(MessagesTest, ComeInTheCharacterSetOfTheLocale) {
  TempDir dir;
  // The terminal mode is asked for on a terminal: a pseudo-terminal of script(1).
  const std::string run =
      std::string("'") + PONIRUN_BINARY + "' --file '" + dir.File("x.dta") + "'";
  const auto ended = reliability::RunProgram(
      {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "LOCPATH=" PONIRUN_TEST_LOCALES,
       "LANG=ja_JP.EUC-JP", "TERM=xterm", "/bin/sh", "-c",
       "script -qec \"" + run + "\" /dev/null | iconv -f EUC-JP -t UTF-8"},
      "", dir.File("err"));
  EXPECT_EQ(ended.out,
            "ponirun: 端末モードには UTF-8 のロケールが必要です（たとえば LANG=ja_JP.UTF-8）。"
            "--plain なら行で読み書きします\r\n")
      << ended.err;
  EXPECT_EQ(ended.status, 0) << ended.err;  // iconv read EUC-JP throughout
}

// xgettext finds every message the code marks; each has a translation, none of them fuzzy.
TEST(MessagesTest, EveryMarkedMessageIsTranslated) {
  TempDir dir;
  std::vector<std::string> extract = {"/usr/bin/env",  "xgettext",     "--language=C++",
                                      "--keyword=_",   "--keyword=N_", "--from-code=UTF-8",
                                      "--no-location", "-o",           dir.File("ponirun.pot")};
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string name = entry.path().string();
    if (name.ends_with(".cpp") || name.ends_with(".h")) extract.push_back(name);
  }
  const auto extracted = reliability::RunProgram(extract, "", dir.File("err"));
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  const std::string po = (kSource / "po" / "ja.po").string();
  const auto compared = reliability::RunProgram(
      {"/usr/bin/env", "msgcmp", po, dir.File("ponirun.pot")}, "", dir.File("err"));
  EXPECT_EQ(compared.status, 0) << compared.err;
  const auto counted = reliability::RunProgram(
      {"/usr/bin/env", "msgfmt", "--check", "--statistics", "-o", "/dev/null", po}, "",
      dir.File("err"));
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.err.find("untranslated"), std::string::npos) << counted.err;
  EXPECT_EQ(counted.err.find("fuzzy"), std::string::npos) << counted.err;
}

}  // namespace
