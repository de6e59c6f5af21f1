#include "knowledge/file_calls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "support/knowledge_header.h"
#include "support/temp_dir.h"
#include "text/run_stop.h"

namespace {

std::vector<int> flushed;  // the descriptors the replaced flush was given
int flush_error = 0;       // the error the replaced flush fails with; 0: it succeeds

int RecordedFlush(int fd) {
  flushed.push_back(fd);
  if (flush_error == 0) return 0;
  errno = flush_error;
  return -1;
}

// The knowledge file's flush replaced for one test, as the browser's program replaces it.
class FileCallsTest : public ::testing::Test {
 protected:
  FileCallsTest() : system_(KnowledgeFileSystemCalls()) {
    flushed.clear();
    flush_error = 0;
    WriteBytes(path_, KnowledgeHeader({}) + "ab\r\n");
    state_->File.path = path_;
    OpenKnowledgeFile(*state_);
    KnowledgeFileSystemCalls().flush = RecordedFlush;
  }
  ~FileCallsTest() override { KnowledgeFileSystemCalls() = system_; }

  const KnowledgeFileCalls system_;
  TempDir dir_;
  std::string path_ = dir_.File("PONIRUN.DTA");
  std::unique_ptr<DialogueState> state_ = std::make_unique<DialogueState>();
};

// An append is on the device before it returns: through the replaced flush, given the file.
TEST_F(FileCallsTest, AnAppendIsFlushedThroughTheReplacedCall) {
  ASSERT_TRUE(AppendText(*state_, SjisString("cd\r\n")));
  ASSERT_FALSE(flushed.empty());
  for (const int fd : flushed) EXPECT_TRUE(fd == state_->File.fd || fd == state_->File.append_fd);
  EXPECT_EQ(ReadBytes(path_), KnowledgeHeader({}) + "ab\r\ncd\r\n");
}

// A flush that the replaced call refuses takes the append back and stops the run: nothing is
// said to be learned that the store did not take.
TEST_F(FileCallsTest, ARefusedFlushTakesTheAppendBack) {
  flush_error = EIO;
  EXPECT_THROW((void)AppendText(*state_, SjisString("cd\r\n")), RunStopped);
  EXPECT_EQ(ReadBytes(path_), KnowledgeHeader({}) + "ab\r\n");
}

}  // namespace
