/*
 * Reads and writes whole files through bare descriptors, retrying calls that a signal interrupts
 * and keeping errno for the caller.
 */
#include "text/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close() may overwrite errno, so the read's error is kept across it.
      const int error = errno;
      close(fd);
      errno = error;
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    // write() may take only a part: when 4 of 10 bytes are written, the next round offers the last
    // 6.
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!WriteAll(fd, bytes)) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  // Some file systems report a failed write only at close, so its result counts too.
  return close(fd) == 0;
}
