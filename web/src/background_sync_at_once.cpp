// BackgroundSync for a C library without POSIX aio (the browser's): the flush is done as soon as
// it is due, so a learned line is in the browser's storage before the reply that tells of it. A
// flush that failed stays due: the next start or wait does it again and reports its error.
#include <unistd.h>

#include <cerrno>

#include "record/background_sync.h"

BackgroundSync::~BackgroundSync() { (void)Wait(); }

void BackgroundSync::Due(int fd) {
  due_fd_ = fd;
  due_ = fdatasync(fd) != 0;
}

int BackgroundSync::StartDue() { return Wait(); }

int BackgroundSync::Wait() {
  if (!due_) return 0;
  due_ = false;
  return fdatasync(due_fd_) == 0 ? 0 : errno;
}
