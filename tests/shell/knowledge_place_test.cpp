#include "shell/knowledge_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reliability/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(KnowledgePlaceTest, TheWorkingDirectorysFileElseTheUsersDataFolder) {
  struct Case {
    bool here_exists;
    const char* data_home;
    const char* home;
    KnowledgePlace place;
  };
  const Case cases[] = {
      {true, "/data", "/home/u", {"PONIRUN.DTA", ""}},
      {false, "/data", "/home/u", {"/data/ponirun/PONIRUN.DTA", "/data/ponirun"}},
      {false, "/data/", "/home/u", {"/data/ponirun/PONIRUN.DTA", "/data/ponirun"}},
      {false, nullptr, "/home/u",
       {"/home/u/.local/share/ponirun/PONIRUN.DTA", "/home/u/.local/share/ponirun"}},
      // An empty or relative XDG_DATA_HOME counts as unset.
      {false, "", "/home/u",
       {"/home/u/.local/share/ponirun/PONIRUN.DTA", "/home/u/.local/share/ponirun"}},
      {false, "data", "/home/u",
       {"/home/u/.local/share/ponirun/PONIRUN.DTA", "/home/u/.local/share/ponirun"}},
      {false, nullptr, nullptr, {"PONIRUN.DTA", ""}},
      {false, nullptr, "home", {"PONIRUN.DTA", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data_home ? c.data_home : "(unset)") + " " +
                 (c.home ? c.home : "(unset)") + (c.here_exists ? " here" : ""));
    const KnowledgePlace place = DefaultKnowledgePlace(c.here_exists, c.data_home, c.home);
    EXPECT_EQ(place.path, c.place.path);
    EXPECT_EQ(place.folder, c.place.folder);
  }
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The program run from `folder` with the environment settings `environment` ("NAME=value", or
// "-u NAME" to unset), in plain mode; `arguments` follow.
reliability::Ended RunIn(const fs::path& folder, const std::vector<std::string>& environment,
                         const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& err) {
  std::vector<std::string> command = {"/usr/bin/env", "-C", folder.string()};
  for (const std::string& setting : environment) {
    if (setting.starts_with("-u ")) {
      command.insert(command.end(), {"-u", setting.substr(3)});
    } else {
      command.push_back(setting);
    }
  }
  command.push_back(PONIRUN_BINARY);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return reliability::RunProgram(command, input, err);
}

// Without --file a run keeps its knowledge in the user's data folder, made private on the first
// run; a PONIRUN.DTA in the working directory is still used; --file wins over both.
TEST(KnowledgePlaceTest, ARunFindsItsKnowledgeFile) {
  const std::string learn = "はなこ\nおぼえて　ねこ　は　どうぶつ\n";
  TempDir dir;
  const fs::path here = dir.Path() / "here";
  const fs::path data = dir.Path() / "data";
  const fs::path home = dir.Path() / "home";
  fs::create_directories(here);
  fs::create_directories(home);
  const fs::path data_file = data / "ponirun" / "PONIRUN.DTA";
  const fs::path home_file = home / ".local" / "share" / "ponirun" / "PONIRUN.DTA";

  // --help names the file and makes nothing.
  auto ended = RunIn(here, {"XDG_DATA_HOME=" + data.string()}, {"--help"}, "", dir.File("err"));
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(ended.out.ends_with("knowledge file:\n  " + data_file.string() + "\n")) << ended.out;
  EXPECT_FALSE(fs::exists(data));

  // The first run makes the folders, private to the user, and the file in them.
  ended = RunIn(here, {"XDG_DATA_HOME=" + data.string()}, {"--plain"}, learn, dir.File("err"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  ASSERT_TRUE(fs::exists(data_file));
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(data / "ponirun"), 0700u);
  EXPECT_TRUE(fs::is_empty(here));
  // The next run, from elsewhere, greets her by name from that file.
  ended = RunIn(home, {"XDG_DATA_HOME=" + data.string()}, {"--plain"}, "", dir.File("err"));
  EXPECT_NE(ended.out.find("はなこ"), std::string::npos) << ended.out;
  EXPECT_TRUE(fs::is_empty(home));

  // Without XDG_DATA_HOME: under HOME's .local/share.
  ended = RunIn(here, {"-u XDG_DATA_HOME", "HOME=" + home.string()}, {"--plain"}, learn,
                dir.File("err"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_TRUE(fs::exists(home_file));
  EXPECT_EQ(ModeOf(home_file.parent_path()), 0700u);

  // A PONIRUN.DTA in the working directory is used, and no folder is made.
  const fs::path other_data = dir.Path() / "other-data";
  WriteBytes((here / "PONIRUN.DTA").string(), "");
  ended = RunIn(here, {"XDG_DATA_HOME=" + other_data.string()}, {"--plain"}, learn,
                dir.File("err"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_GT(fs::file_size(here / "PONIRUN.DTA"), 88u);
  EXPECT_FALSE(fs::exists(other_data));

  // --file wins.
  fs::remove(here / "PONIRUN.DTA");
  ended = RunIn(here, {"XDG_DATA_HOME=" + other_data.string()}, {"--plain", "--file=k.dta"},
                learn, dir.File("err"));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_TRUE(fs::exists(here / "k.dta"));
  EXPECT_FALSE(fs::exists(other_data));
}

// A data folder that cannot be made ends the run at start with one line naming it.
TEST(KnowledgePlaceTest, AFolderThatCannotBeMadeIsSaidInOneLine) {
  TempDir dir;
  WriteBytes(dir.File("data"), "a file where the folder would be");
  const auto ended = RunIn(dir.Path(), {"XDG_DATA_HOME=" + dir.File("data") + "/sub"},
                           {"--plain"}, "", dir.File("err"));
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err, "ponirun: cannot make the folder " + dir.File("data") +
                           "/sub for the knowledge file: Not a directory\n");
}

}  // namespace
