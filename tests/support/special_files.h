// tests/support/special_files.h — files that are no regular file, made in a test's folder:
// a FIFO, a directory and a bound socket, with the two character devices every system has.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// `target` itself, or (when `linked`) a symbolic link to it made anew as "link" in `dir`.
inline std::string ReachedBy(const TempDir& dir, const std::string& target, bool linked) {
  if (!linked) return target;
  const std::string link = dir.File("link");
  std::filesystem::remove(link);
  std::filesystem::create_symlink(target, link);
  return link;
}

class SpecialFiles {
 public:
  struct Special {
    std::string kind;  // as a refusal names it: "a FIFO"
    std::string path;
  };

  explicit SpecialFiles(const TempDir& dir)
      : fifo_(dir.File("fifo")), folder_(dir.File("folder")), socket_(dir.File("socket")) {
    mkfifo(fifo_.c_str(), 0644);
    std::filesystem::create_directory(folder_);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  ~SpecialFiles() { close(listener_); }
  SpecialFiles(const SpecialFiles&) = delete;
  SpecialFiles& operator=(const SpecialFiles&) = delete;

  std::vector<Special> All() const {
    return {{"a FIFO", fifo_},
            {"a directory", folder_},
            {"a character device", "/dev/null"},
            {"a character device", "/dev/zero"},
            {"a socket", socket_}};
  }
  const std::string& Fifo() const { return fifo_; }
  // Whether each was made, and the folder is still empty.
  bool Ready() const {
    struct stat info {};
    return stat(fifo_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode) &&
           stat(socket_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && FolderEmpty();
  }
  bool FolderEmpty() const { return std::filesystem::is_empty(folder_); }

 private:
  std::string fifo_;
  std::string folder_;
  std::string socket_;
  int listener_ = -1;
};
