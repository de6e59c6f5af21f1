// What `cmake --install` of the build puts under a prefix, where desktops, man and gettext look
// for it: the desktop entry and its icons, cut from the program's own screen, and the manual
// pages, and the message catalogue.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(PONIRUN_TEST_DATA) / "..";
const fs::path kBuild = fs::path(PONIRUN_BINARY).parent_path();
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// One install of the build for all tests of the file.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<TempDir>();
    const auto ended = reliability::RunProgram(
        {"/usr/bin/env", "cmake", "--install", kBuild.string(), "--prefix", Prefix().string()}, "",
        prefix_->File("install.err"));
    ASSERT_EQ(ended.status, 0) << ended.out << ended.err;
  }
  static void TearDownTestSuite() { prefix_.reset(); }
  static fs::path Prefix() { return prefix_->Path() / "usr"; }

 private:
  static inline std::unique_ptr<TempDir> prefix_;
};

// The keys of a desktop entry's main group.
std::map<std::string, std::string> DesktopKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  while (std::getline(in, line) && !line.starts_with("[")) {
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// Width and height from a PNG's header; 0 × 0 for anything else.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(InstallTest, TheDesktopEntryStartsTheWindowAndValidates) {
  const fs::path entry = Prefix() / "share" / "applications" / "ponirun.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
  TempDir dir;
  const auto validated = reliability::RunProgram(
      {"/usr/bin/env", "desktop-file-validate", entry.string()}, "", dir.File("err"));
  EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
  EXPECT_EQ(validated.out + validated.err, "");  // not even a hint
  const auto keys = DesktopKeys(ReadBytes(entry.string()));
  EXPECT_EQ(keys.at("Type"), "Application");
  EXPECT_EQ(keys.at("Exec"), "ponirun --window");
  EXPECT_EQ(keys.at("Categories"), "Game;");
  EXPECT_EQ(keys.at("Icon"), "ponirun");
  EXPECT_EQ(keys.at("Name[ja]"), "ぽにるん");
  for (const char* key : {"Name", "Comment", "Comment[ja]"}) {
    EXPECT_NE(keys.count(key), 0u) << key;
  }
}

TEST_F(InstallTest, TheIconIsInEveryHicolorSize) {
  const fs::path theme = Prefix() / "share" / "icons" / "hicolor";
  for (const int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const auto [width, height] =
        PngSize(ReadBytes((theme / folder / "apps" / "ponirun.png").string()));
    EXPECT_EQ(width, static_cast<uint32_t>(size)) << folder;
    EXPECT_EQ(height, static_cast<uint32_t>(size)) << folder;
  }
  const std::string svg = ReadBytes((theme / "scalable" / "apps" / "ponirun.svg").string());
  EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 40);
}

// Both manual pages are where man looks, and apropos finds them by what the program is.
TEST_F(InstallTest, TheManualPagesAreFoundByApropos) {
  const fs::path man = Prefix() / "share" / "man";
  EXPECT_TRUE(fs::is_regular_file(man / "man1" / "ponirun.1.gz"));
  EXPECT_TRUE(fs::is_regular_file(man / "ja" / "man1" / "ponirun.1.gz"));
  TempDir dir;
  const std::string manpath = "MANPATH=" + man.string();
  const auto indexed =
      reliability::RunProgram({"/usr/bin/env", "mandb", "-q", man.string()}, "", dir.File("err"));
  ASSERT_EQ(indexed.status, 0) << indexed.err;
  for (const char* lang : {"LANG=C.UTF-8", "LANG=ja_JP.UTF-8"}) {
    const auto found = reliability::RunProgram(
        {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "LOCPATH=" PONIRUN_TEST_LOCALES, manpath, lang,
         "apropos", "chatterbot"},
        "", dir.File("err"));
    EXPECT_EQ(found.status, 0) << lang << ": " << found.err;
    EXPECT_TRUE(found.out.starts_with("ponirun (1)")) << lang << ": " << found.out;
  }
  const auto japanese = reliability::RunProgram(
      {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "LOCPATH=" PONIRUN_TEST_LOCALES, manpath,
       "LANG=ja_JP.UTF-8", "man", "-w", "ponirun"},
      "", dir.File("err"));
  EXPECT_EQ(japanese.out, (man / "ja" / "man1" / "ponirun.1.gz").string() + "\n") << japanese.err;
}

// The installed program speaks Japanese from the catalogue installed beside it under
// share/locale, not from the build folder's.
TEST_F(InstallTest, TheInstalledProgramFindsItsCatalogue) {
  EXPECT_TRUE(
      fs::is_regular_file(Prefix() / "share" / "locale" / "ja" / "LC_MESSAGES" / "ponirun.mo"));
  TempDir dir;
  const auto ended = reliability::RunProgram(
      {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "LOCPATH=" PONIRUN_TEST_LOCALES,
       "LANG=ja_JP.UTF-8", (Prefix() / "bin" / "ponirun").string(), "--plain", "--file",
       dir.Path().string()},
      "", dir.File("err"));
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.err,
            "ponirun: ディレクトリで、ふつうのファイルではないので、知識ファイルでは"
            "ありません: " +
                dir.Path().string() + "\n");
}

// The committed icons are what the script cuts from the screen of the program as built now.
TEST(IconsTest, AreCutFromTheProgramsScreen) {
  TempDir dir;
  const auto made = reliability::RunProgram(
      {"/usr/bin/env", "python3", (kSource / "scripts" / "make_icons.py").string(), PONIRUN_BINARY,
       dir.File("icons")},
      "", dir.File("err"));
  ASSERT_EQ(made.status, 0) << made.err;
  std::vector<std::string> names = {"ponirun.svg"};
  for (const int size : kIconSizes) names.push_back("ponirun-" + std::to_string(size) + ".png");
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes(dir.File("icons/" + name)),
              ReadBytes((kSource / "packaging" / "icons" / name).string()))
        << name << " differs from what scripts/make_icons.py draws now";
  }
}

}  // namespace
