/*
 * Checks that a refused request shows in the result of Start and a failed flush in that of Wait,
 * which hands an error over once and returns 0 when nothing is pending.
 */
#include "knowledge/background_sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace {

TEST(BackgroundSyncTest, AFlushOfAFileSucceedsAndIsWaitedForOnce) {
  TempDir dir;
  const int fd = open(dir.File("f").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "ab", 2), 2);
  BackgroundSync sync;
  EXPECT_EQ(sync.Wait(), 0);  // nothing started
  ASSERT_TRUE(sync.Start(fd));
  EXPECT_EQ(sync.Wait(), 0);
  EXPECT_EQ(sync.Wait(), 0);
  // Closed only after Wait, so that the descriptor stays valid for as long as the flush may run.
  close(fd);
}

TEST(BackgroundSyncTest, AFailedFlushReportsTheSystemsReasonWhenWaitedFor) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  BackgroundSync sync;
  // A pipe takes the request but cannot be flushed.
  ASSERT_TRUE(sync.Start(pipe_ends[1]));
  EXPECT_EQ(sync.Wait(), EINVAL);
  EXPECT_EQ(sync.Wait(), 0);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST(BackgroundSyncTest, ADescriptorThatIsNotOpenIsRefusedAtOnce) {
  BackgroundSync sync;
  EXPECT_FALSE(sync.Start(-1));
  EXPECT_EQ(sync.Wait(), 0);
}

}  // namespace
