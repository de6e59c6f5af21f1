// knowledge/background_sync.h — the fdatasync of an append, done by the system while the
// dialogue goes on.
//
// The device flush of an append costs hundreds of microseconds on a disk and many
// milliseconds on slow media, far more than the turn that learned the sentence. The write
// itself is done before the reply, so every later read and every other run sees the line;
// only the flush runs behind the reply, and the next append and the end of the run wait for
// it, so the appends still reach the device one after another.
#pragma once

#include <aio.h>

class BackgroundSync {
 public:
  BackgroundSync() = default;
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;
  ~BackgroundSync();  // waits, so that the system never writes into a freed request

  // Starts flushing the data of `fd`; false when the system cannot take the request.
  bool Start(int fd);
  // Waits for the flush started last: 0 when it succeeded or none was started, else its errno.
  int Wait();

 private:
  aiocb request_{};
  bool pending_ = false;
};
