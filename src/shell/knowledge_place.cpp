/*
 * Settles which knowledge file a run uses by default and makes its folder when needed. One
 * DefaultKnowledgePlace gathers the facts from the disk, the environment and the user database;
 * the other decides from its arguments alone. The folder it returns goes to MakeFolderForNewFile,
 * which has to run before the file is created.
 */
#include "shell/knowledge_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "text/translation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "PONIRUN.DTA";

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Whether the name is there, as a file, a link or anything else.
bool Exists(const std::string& path) {
  // lstat does not follow links, so a link whose target is missing counts as there too.
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

KnowledgePlace DefaultKnowledgePlace(bool here_exists, const char* data_home, const char* home) {
  if (here_exists) return {kFileName, {}};
  fs::path data;
  if (IsAbsolute(data_home)) {
    data = data_home;
  } else if (IsAbsolute(home)) {
    data = fs::path(home) / ".local" / "share";
  } else {
    return {kFileName, {}};
  }
  // With home "/home/u" and no data_home this gives "/home/u/.local/share/ponirun"; the
  // normalising works on the text alone.
  const fs::path folder = (data / "ponirun").lexically_normal();
  return {(folder / kFileName).string(), folder.string()};
}

KnowledgePlace DefaultKnowledgePlace() {
  const char* home = std::getenv("HOME");
  // A relative HOME is treated like an unset one.
  if (!IsAbsolute(home)) {
    const passwd* user = getpwuid(getuid());
    if (user != nullptr) home = user->pw_dir;
  }
  return DefaultKnowledgePlace(Exists(kFileName), std::getenv("XDG_DATA_HOME"), home);
}

std::string MakeFolderForNewFile(const std::string& path, const std::string& folder) {
  if (folder.empty() || Exists(path)) return {};
  // From the top down: each missing folder is made private to the user.
  fs::path made;
  for (const fs::path& part : fs::path(folder)) {
    made /= part;
    // The first part is the root itself; it and folders already there give EEXIST and keep their
    // modes.
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return Filled(_("cannot make the folder {1} for the knowledge file: {2}"),
                    {made.string(), std::strerror(errno)});
    }
  }
  return {};
}
