// BackgroundSync for a C library without POSIX aio (the browser's): a due flush is done at
// once when it would start, so the appends still reach the storage one after another.
#include <unistd.h>

#include <cerrno>

#include "record/background_sync.h"

namespace {

int FlushNow(int fd) { return fdatasync(fd) == 0 ? 0 : errno; }

}  // namespace

BackgroundSync::~BackgroundSync() { Wait(); }

void BackgroundSync::Due(int fd) {
  due_ = true;
  due_fd_ = fd;
}

int BackgroundSync::StartDue() { return Wait(); }

int BackgroundSync::Wait() {
  if (!due_) return 0;
  due_ = false;
  return FlushNow(due_fd_);
}
