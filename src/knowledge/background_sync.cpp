#include "knowledge/background_sync.h"

#include <fcntl.h>

#include <cerrno>

namespace {

// The system's helper thread stays for the run: starting a thread for every append would cost
// more than the turn that learned.
void KeepTheHelperThread() {
  static const bool kept = [] {
    aioinit settings{};
    settings.aio_threads = 1;
    settings.aio_num = 1;
    settings.aio_idle_time = 24 * 60 * 60;  // seconds; a conversation's pauses are shorter
    aio_init(&settings);
    return true;
  }();
  (void)kept;
}

}  // namespace

BackgroundSync::~BackgroundSync() { Wait(); }

bool BackgroundSync::Start(int fd) {
  KeepTheHelperThread();
  Wait();
  request_ = aiocb{};
  request_.aio_fildes = fd;
  request_.aio_sigevent.sigev_notify = SIGEV_NONE;
  pending_ = aio_fsync(O_DSYNC, &request_) == 0;
  return pending_;
}

int BackgroundSync::Wait() {
  if (!pending_) return 0;
  const aiocb* const requests[] = {&request_};
  while (aio_error(&request_) == EINPROGRESS) aio_suspend(requests, 1, nullptr);  // or EINTR
  pending_ = false;
  const int error = aio_error(&request_);
  aio_return(&request_);  // releases the request
  return error;
}
