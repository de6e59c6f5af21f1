#include "record/open_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) >= 0; }

// Both descriptors are closed and marked so, whichever of them is open, and closing again
// (as the destructor does after CloseKnowledgeFile) closes nothing that another file took.
TEST(OpenFileTest, CloseClosesWhatIsOpenOnce) {
  for (const bool append_open : {false, true}) {
    SCOPED_TRACE(append_open ? "both open" : "only the first open");
    KnowledgeFile file;
    file.fd = open("/dev/null", O_RDONLY);
    if (append_open) file.append_fd = open("/dev/null", O_WRONLY);
    const int fd = file.fd;
    const int append_fd = file.append_fd;
    file.Close();
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(file.append_fd, -1);
    EXPECT_FALSE(IsOpen(fd));
    if (append_open) {
      EXPECT_FALSE(IsOpen(append_fd));
    }
    const int other = open("/dev/null", O_RDONLY);  // takes a number just given back
    file.Close();
    EXPECT_TRUE(IsOpen(other));
    close(other);
  }
}

}  // namespace
