#include "record/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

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

int FlushNow(int fd) { return fdatasync(fd) == 0 ? 0 : errno; }

}  // namespace

// A run that ends well has waited and reported in CloseKnowledgeFile; here no one is left to
// hear of a failure.
BackgroundSync::~BackgroundSync() { (void)Wait(); }

void BackgroundSync::Due(int fd) {
  due_ = true;
  due_fd_ = fd;
}

int BackgroundSync::StartDue() {
  if (!due_) return 0;
  due_ = false;
  if (const int error = FinishStarted()) return error;
  KeepTheHelperThread();
  request_ = aiocb{};
  request_.aio_fildes = due_fd_;
  request_.aio_sigevent.sigev_notify = SIGEV_NONE;
  started_ = aio_fsync(O_DSYNC, &request_) == 0;
  return started_ ? 0 : FlushNow(due_fd_);
}

int BackgroundSync::Wait() {
  const int error = FinishStarted();
  if (!due_) return error;
  due_ = false;
  const int due_error = FlushNow(due_fd_);
  return error != 0 ? error : due_error;
}

int BackgroundSync::FinishStarted() {
  if (!started_) return 0;
  const aiocb* const requests[] = {&request_};
  while (aio_error(&request_) == EINPROGRESS) aio_suspend(requests, 1, nullptr);  // or EINTR
  started_ = false;
  const int error = aio_error(&request_);
  aio_return(&request_);  // releases the request
  return error;
}
