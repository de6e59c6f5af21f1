#include "record/background_sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace {

// A flush is reported once, whether it ran behind (started) or was done by the wait.
TEST(BackgroundSyncTest, AFlushIsReportedOnceStartedOrDoneByTheWait) {
  TempDir dir;
  const int file = open(dir.File("f").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "ab", 2), 2);
  int pipe_ends[2];  // takes the request but cannot be flushed
  ASSERT_EQ(pipe(pipe_ends), 0);
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "started" : "done by the wait");
    BackgroundSync sync;
    EXPECT_EQ(sync.Wait(), 0);  // nothing due
    sync.Due(file);
    if (started) {
      EXPECT_EQ(sync.StartDue(), 0);
    }
    EXPECT_EQ(sync.Wait(), 0);
    sync.Due(pipe_ends[1]);
    if (started) {
      EXPECT_EQ(sync.StartDue(), 0);
    }
    EXPECT_EQ(sync.Wait(), EINVAL);
    EXPECT_EQ(sync.Wait(), 0);
    EXPECT_EQ(sync.StartDue(), 0);  // nothing due
  }
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  close(file);
}

TEST(BackgroundSyncTest, ARequestTheSystemRefusesIsFlushedAtOnce) {
  BackgroundSync sync;
  sync.Due(-1);
  EXPECT_EQ(sync.StartDue(), EBADF);
  EXPECT_EQ(sync.Wait(), 0);
}

}  // namespace
