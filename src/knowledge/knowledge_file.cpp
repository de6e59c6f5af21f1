#include "knowledge/knowledge_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/notice.h"
#include "knowledge/seed_sentences.h"
#include "record/dialogue_state.h"
#include "text/run_stop.h"

namespace {

constexpr int kLengthOffset = 20;  // byte 21: the name length
constexpr int kNameOffset = 21;    // bytes 22–41: the name field, 22–23 the new-user marker
constexpr unsigned char kNewUserMarker[2] = {0x82, 0x77};  // "Ｘ"

[[noreturn]] void StopOnSystemError(const char* where) {
  StopRun(FatalCause::SystemFailure, where, std::strerror(errno));
}

long FileLength(int fd, const char* where) {
  struct stat info {};
  if (fstat(fd, &info) != 0) StopOnSystemError(where);
  return static_cast<long>(info.st_size);
}

// Reads `count` bytes at `offset`; what lies past the end of the file reads as zero bytes.
std::string ReadAt(int fd, long offset, size_t count, const char* where) {
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(fd, bytes.data() + done, count - done, offset + static_cast<long>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      StopOnSystemError(where);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return bytes;
}

void WriteAt(int fd, long offset, std::string_view bytes, const char* where) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<long>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      StopOnSystemError(where);
    }
    done += static_cast<size_t>(put);
  }
  if (fdatasync(fd) != 0) StopOnSystemError(where);
}

// A fresh file: the header, zero but for the new-user marker, and the seed sentences.
std::string FreshFile() {
  std::string bytes(kHeaderBytes, '\0');
  bytes[kNameOffset] = static_cast<char>(kNewUserMarker[0]);
  bytes[kNameOffset + 1] = static_cast<char>(kNewUserMarker[1]);
  return bytes + SeedSentences().Bytes();
}

// The longest front of `name` within `limit` bytes that does not end inside a character.
std::string_view CutAtCharacter(std::string_view name, size_t limit) {
  size_t end = 0;
  for (size_t i = 0; i < name.size();) {
    const size_t width =
        IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
    if (i + width > limit) break;
    i += width;
    end = i;
  }
  return name.substr(0, end);
}

// The bytes that complete a last line without its CR LF, so that an append never joins it.
std::string MissingLineEnd(int fd, long length) {
  if (length <= kHeaderBytes) return {};
  const std::string last = ReadAt(fd, length - 1, 1, "AppendText");
  if (last[0] == '\n') return {};
  return last[0] == '\r' ? "\n" : "\r\n";
}

class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) StopOnSystemError("AppendText");
    }
  }
  ~FileLock() { flock(fd_, LOCK_UN); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// The last write could not reach the device: its lines go again, unless another run has
// appended behind them, and the run stops with the system's message.
[[noreturn]] void TakeBackUnsynced(DialogueState& state, int error) {
  KnowledgeFile& file = state.File;
  {
    FileLock lock(file.append_fd);
    if (FileLength(file.fd, file.unsynced_by) == file.unsynced_to &&
        ftruncate(file.append_fd, file.unsynced_from) == 0) {
      fdatasync(file.append_fd);
    }
  }
  errno = error;
  StopOnSystemError(file.unsynced_by);
}

// Called once the next prompt is on the screen: the flush takes the processor while the user
// types, not while the reply is drawn.
void StartAppendSync(DialogueState& state) {
  if (const int error = state.File.sync.StartDue()) TakeBackUnsynced(state, error);
}

}  // namespace

std::string CheckKnowledgeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot open " + path + " for reading and writing: " + std::strerror(errno);
  struct stat info {};
  const bool known = fstat(fd, &info) == 0;
  close(fd);
  if (!known) return "cannot read the size of " + path + ": " + std::strerror(errno);
  if (info.st_size > 0 && info.st_size < kHeaderBytes) {
    const std::string bytes = info.st_size == 1 ? " byte" : " bytes";
    return path + " is " + std::to_string(info.st_size) + bytes + " long, shorter than its " +
           std::to_string(kHeaderBytes) + "-byte header: not a knowledge file";
  }
  return {};
}

void OpenKnowledgeFile(DialogueState& state) {
  KnowledgeFile& file = state.File;
  file.fd = open(file.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file.fd < 0) StopOnSystemError("OpenKnowledgeFile");
  file.append_fd = open(file.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (file.append_fd < 0) StopOnSystemError("OpenKnowledgeFile");
  FileLock lock(file.append_fd);
  long length = FileLength(file.fd, "OpenKnowledgeFile");
  if (length == 0) {
    const std::string fresh = FreshFile();
    WriteAt(file.fd, 0, fresh, "OpenKnowledgeFile");
    length = static_cast<long>(fresh.size());
  }
  // The first prompt makes a fresh file durable and has the helper of the appends' flushes ready.
  file.sync.Due(file.fd);
  file.unsynced_by = "OpenKnowledgeFile";
  file.unsynced_from = length;
  file.unsynced_to = length;
  state.Console.while_user_types = [&state] { StartAppendSync(state); };
}

bool IsNewUser(DialogueState& state) {
  const std::string marker = ReadAt(state.File.fd, kNameOffset, 2, "IsNewUser");
  return static_cast<unsigned char>(marker[0]) == kNewUserMarker[0] &&
         static_cast<unsigned char>(marker[1]) == kNewUserMarker[1];
}

SjisString ReadUserName(DialogueState& state) {
  const auto length =
      static_cast<unsigned char>(ReadAt(state.File.fd, kLengthOffset, 1, "ReadUserName")[0]);
  const std::string field = ReadAt(state.File.fd, kNameOffset, 20, "ReadUserName");
  return SjisString(std::string_view(field).substr(0, length < 20 ? length : 20));
}

void WriteUserName(DialogueState& state, const SjisString& name) {
  // The header ends at byte 88: a longer name is cut at a whole character.
  const std::string_view kept = CutAtCharacter(name.View(), kNameFieldBytes);
  WriteAt(state.File.fd, kLengthOffset, std::string(1, static_cast<char>(kept.size())),
          "WriteUserName");
  if (!kept.empty()) WriteAt(state.File.fd, kNameOffset, kept, "WriteUserName");
}

bool AppendText(DialogueState& state, const SjisString& lines) {
  AwaitAppendSync(state);  // the appends reach the device in order
  KnowledgeFile& file = state.File;
  const int fd = file.append_fd;
  FileLock lock(fd);
  const long length = FileLength(fd, "AppendText");
  const std::string bytes = MissingLineEnd(state.File.fd, length) + lines.Bytes();
  if (length - kHeaderBytes + static_cast<long>(bytes.size()) > kTextCapacity) return false;
  // One write at the end; a failed or short write leaves the file as it was.
  const ssize_t put = write(fd, bytes.data(), bytes.size());
  int error = 0;
  if (put < 0) {
    error = errno;
  } else if (put != static_cast<ssize_t>(bytes.size())) {
    // A short write gives no reason; trying the rest gives the system's own.
    const ssize_t rest = write(fd, bytes.data() + put, bytes.size() - static_cast<size_t>(put));
    error = rest < 0 ? errno : ENOSPC;
  }
  if (error != 0) {
    if (ftruncate(fd, length) == 0) fdatasync(fd);
    errno = error;
    StopOnSystemError("AppendText");
  }
  file.sync.Due(fd);
  file.unsynced_by = "AppendText";
  file.unsynced_from = length;
  file.unsynced_to = length + static_cast<long>(bytes.size());
  return true;
}

void AwaitAppendSync(DialogueState& state) {
  if (const int error = state.File.sync.Wait()) TakeBackUnsynced(state, error);
}

void ReloadText(DialogueState& state) {
  const long length = FileLength(state.File.fd, "ReloadText");
  long text_length = length > kHeaderBytes ? length - kHeaderBytes : 0;
  // Never more than the buffer holds, however long the file.
  const std::string text =
      ReadAt(state.File.fd, kHeaderBytes,
             static_cast<size_t>(std::min<long>(text_length, kTextCapacity)), "ReloadText");
  if (text_length > kTextCapacity) {
    // Written elsewhere: load the whole lines that fit.
    const size_t last_line_end = std::string_view(text).rfind("\r\n");
    text_length =
        last_line_end == std::string_view::npos ? 0 : static_cast<long>(last_line_end + 2);
    Notice(state.Console, state.File.path + ": the text area is longer than " +
                              std::to_string(kTextCapacity) + " bytes; only its first " +
                              std::to_string(text_length) + " bytes are used");
  }
  if (text_length > 0)
    std::memcpy(&state.TextBuffer[0], text.data(), static_cast<size_t>(text_length));
  state.TextLength = static_cast<int>(text_length);
  ++state.TextGeneration;
}

void CloseKnowledgeFile(DialogueState& state) {
  state.Console.while_user_types = nullptr;
  AwaitAppendSync(state);
  if (state.File.append_fd >= 0) close(state.File.append_fd);
  if (state.File.fd >= 0) close(state.File.fd);
  state.File.fd = -1;
  state.File.append_fd = -1;
}
