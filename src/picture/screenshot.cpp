#include "picture/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/notice.h"
#include "picture/font.h"
#include "picture/png_writer.h"
#include "picture/renderer.h"
#include "text/translation.h"
#include "text/whole_file.h"

namespace {

// Opens `path` for writing without cutting what is there. A last symbolic link is followed
// only to a file that is there already: through a dangling one a picture could become a file
// that another name is meant for (a knowledge file not yet made).
int OpenWithoutCutting(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd >= 0 || errno != ELOOP) return fd;
  return open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

bool SameFile(int a, int b) {
  struct stat first {};
  struct stat second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

bool WriteScreenshot(const Screen& screen, const std::string& path, int kept_fd,
                     std::string& error) {
  const std::optional<std::string> png =
      EncodePng(RenderScreen(screen, SystemFont(), BlinkPhase::Shown), error);
  if (!png) return false;
  const int fd = OpenWithoutCutting(path);
  if (fd < 0) {
    error = Filled(_("cannot write {1}: {2}"), {path, std::strerror(errno)});
    return false;
  }
  if (kept_fd >= 0 && SameFile(fd, kept_fd)) {
    close(fd);
    error = Filled(_("cannot write {1}: {2}"), {path, _("it is the knowledge file")});
    return false;
  }
  bool ok = ftruncate(fd, 0) == 0 && WriteAll(fd, *png);
  if (!ok) error = Filled(_("cannot write {1}: {2}"), {path, std::strerror(errno)});
  if (close(fd) != 0 && ok) {
    error = Filled(_("cannot write {1}: {2}"), {path, std::strerror(errno)});
    ok = false;
  }
  return ok;
}

bool SaveScreenshot(const Screen& screen, const std::string& path) {
  std::string error;
  return WriteScreenshot(screen, path, -1, error);
}

bool SaveRequestedScreenshot(const Screen& screen, const std::string& path, int knowledge_fd) {
  if (path.empty()) return true;
  std::string error;
  if (WriteScreenshot(screen, path, knowledge_fd, error)) return true;
  SayOnStderr(error);
  return false;
}
