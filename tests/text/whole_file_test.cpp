#include "text/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace {

// Every byte value, CR LF and NUL among them, over more than one read's chunk.
std::string AllBytes(size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

// Each against the streams' reading and writing of the same file.
TEST(WholeFileTest, TheBytesAsTheStreamsWriteAndReadThem) {
  TempDir dir;
  for (const size_t length : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
    const std::string bytes = AllBytes(length);
    ASSERT_TRUE(WriteWholeFile(dir.File("written"), bytes)) << length;
    EXPECT_EQ(ReadBytes(dir.File("written")), bytes) << length;
    WriteBytes(dir.File("read"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.File("read")), bytes) << length;
  }
}

TEST(WholeFileTest, AWrittenFileHoldsNothingOfWhatItHeldBefore) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.File("f"), AllBytes(5000)));
  ASSERT_TRUE(WriteWholeFile(dir.File("f"), "\r\n"));
  EXPECT_EQ(ReadWholeFile(dir.File("f")), "\r\n");
}

TEST(WholeFileTest, AFileThatCannotBeOpenedSaysWhy) {
  TempDir dir;
  errno = 0;
  EXPECT_EQ(ReadWholeFile(dir.File("missing")), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(WriteWholeFile(dir.File("missing/f"), "x"));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
