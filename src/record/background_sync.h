// record/background_sync.h — the fdatasync of an append, done by the system while the
// user types the next line.
//
// The device flush of an append costs hundreds of microseconds on a disk and many
// milliseconds on slow media, far more than the turn that learned the sentence, and the
// system's helper thread that does it takes the processor from the reply when it starts
// during the turn. The write itself is done before the reply, so every later read and every
// other run sees the line; the flush is only noted as due, starts once the next prompt is on
// the screen, and the next append and the end of the run wait for it, so the appends still
// reach the device one after another.
#pragma once

#include <aio.h>

class BackgroundSync {
 public:
  BackgroundSync() = default;
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;
  ~BackgroundSync();  // does a due flush and waits for a started one: none is left undone

  // Notes that the data of `fd` wants flushing.
  void Due(int fd);
  // Starts the due flush, if any: 0, or the errno of the flush done at once when the system
  // cannot take the request.
  [[nodiscard]] int StartDue();
  // Waits until the flushes noted have been done, doing a due one at once: 0 when they
  // succeeded or none was noted, else the errno.
  [[nodiscard]] int Wait();

 private:
  int FinishStarted();

  aiocb request_{};
  bool started_ = false;
  bool due_ = false;
  int due_fd_ = -1;
};
