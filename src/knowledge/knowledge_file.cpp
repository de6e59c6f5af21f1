#include "knowledge/knowledge_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/device.h"
#include "console/notice.h"
#include "console/outside_wait.h"
#include "knowledge/file_calls.h"
#include "knowledge/foreign_file.h"
#include "knowledge/seed_sentences.h"
#include "record/dialogue_state.h"
#include "text/run_stop.h"
#include "text/translation.h"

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

// Reads up to `count` bytes at `offset` into `bytes`, stopping at the end of the file: the
// number read, or -1 with errno set when a read fails.
ssize_t ReadUpTo(int fd, long offset, size_t count, char* bytes) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd, bytes + done, count - done, offset + static_cast<long>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Reads `count` bytes at `offset`; what lies past the end of the file reads as zero bytes.
std::string ReadAt(int fd, long offset, size_t count, const char* where) {
  std::string bytes(count, '\0');
  if (ReadUpTo(fd, offset, count, bytes.data()) < 0) StopOnSystemError(where);
  return bytes;
}

// The flush of the knowledge file's calls, again as long as a signal interrupts it.
int Flush(int fd) {
  int result = 0;
  while ((result = KnowledgeFileSystemCalls().flush(fd)) != 0 && errno == EINTR) {
  }
  return result;
}

// One write, again as long as a signal interrupts it before it has written anything.
ssize_t WriteOnce(int fd, const char* bytes, size_t count) {
  ssize_t put = 0;
  while ((put = write(fd, bytes, count)) < 0 && errno == EINTR) {
  }
  return put;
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
  if (Flush(fd) != 0) StopOnSystemError(where);
}

// A fresh file: the header, zero but for the new-user marker, and the seed sentences.
std::string FreshFile(FreshStart start) {
  std::string bytes(kHeaderBytes, '\0');
  bytes[kNameOffset] = static_cast<char>(kNewUserMarker[0]);
  bytes[kNameOffset + 1] = static_cast<char>(kNewUserMarker[1]);
  return start == FreshStart::WithSeeds ? bytes + SeedSentences().Bytes() : bytes;
}

bool HoldsNewUserMarker(std::string_view header) {
  return header.size() > kNameOffset + 1 &&
         static_cast<unsigned char>(header[kNameOffset]) == kNewUserMarker[0] &&
         static_cast<unsigned char>(header[kNameOffset + 1]) == kNewUserMarker[1];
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

// The bytes that complete a last line without its CR LF, so that an append never joins it. The
// file's last byte is the last one the run knows when nobody wrote behind it.
std::string MissingLineEnd(const KnowledgeFile& file, long length) {
  if (length <= kHeaderBytes) return {};
  const char last = length == file.known_length && !file.known_end.empty()
                        ? file.known_end.back()
                        : ReadAt(file.fd, length - 1, 1, "AppendText")[0];
  if (last == '\n') return {};
  return last == '\r' ? "\n" : "\r\n";
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return _("a directory");
  if (S_ISFIFO(mode)) return _("a FIFO");
  if (S_ISCHR(mode)) return _("a character device");
  if (S_ISBLK(mode)) return _("a block device");
  if (S_ISSOCK(mode)) return _("a socket");
  return _("of an unknown kind");
}

std::string NotARegularFile(const std::string& path, mode_t mode) {
  return Filled(_("{1} is {2}, not a regular file: not a knowledge file"), {path, KindOf(mode)});
}

// Opens without waiting for a reader or a device; the open descriptor then says what it is.
int OpenWithoutBlocking(const std::string& path, int flags) {
  return open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
}

// Why `path` would not open: what it is when it is no regular file, else the system's reason.
std::string OpenFailure(const std::string& path) {
  const int error = errno;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return NotARegularFile(path, info.st_mode);
  }
  return Filled(_("cannot open {1} for reading and writing: {2}"), {path, std::strerror(error)});
}

// The refusal, if any, of the file open on `fd` and `append_fd`.
std::string RefusalOf(const std::string& path, int fd, int append_fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return Filled(_("cannot read the size of {1}: {2}"), {path, std::strerror(errno)});
  }
  if (!S_ISREG(info.st_mode)) return NotARegularFile(path, info.st_mode);
  if (append_fd < 0) return OpenFailure(path);
  struct stat appended {};
  if (fstat(append_fd, &appended) != 0 || appended.st_dev != info.st_dev ||
      appended.st_ino != info.st_ino) {
    return Filled(_("{1} was replaced while it was opened"), {path});
  }
  std::string start(kBytesToJudge, '\0');
  const ssize_t got = ReadUpTo(fd, 0, start.size(), start.data());
  if (got < 0) return Filled(_("cannot read {1}: {2}"), {path, std::strerror(errno)});
  start.resize(static_cast<size_t>(got));
  if (const std::string why = WhyNotAKnowledgeFile(start); !why.empty()) {
    return Filled(_("{1} {2}: not a knowledge file"), {path, why});
  }
  // Blocking writes from here on: the descriptors name a regular file.
  for (const int open_fd : {fd, append_fd}) {
    fcntl(open_fd, F_SETFL, fcntl(open_fd, F_GETFL) & ~O_NONBLOCK);
  }
  return {};
}

// Whether the file's lock was free and is now this run's.
bool TakeLock(int fd, const char* where) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) StopOnSystemError(where);
  }
}

// How many of the file's last bytes the run keeps to find them again before it writes.
constexpr long kKnownEndBytes = 256;

// The file is `length` bytes long, all of them seen by this run: its last bytes are kept.
void RememberEnd(KnowledgeFile& file, long length, const char* where) {
  file.known_length = length;
  const long from = std::max(0L, length - kKnownEndBytes);
  file.known_end = ReadAt(file.fd, from, static_cast<size_t>(length - from), where);
}

// The run has written `bytes` behind the `length` bytes of the file: when those were all known,
// so are the new last bytes, without reading them back.
void RememberWritten(KnowledgeFile& file, long length, std::string_view bytes, const char* where) {
  const long end = length + static_cast<long>(bytes.size());
  if (length != file.known_length) {
    RememberEnd(file, end, where);
    return;
  }
  file.known_end += bytes;
  if (file.known_end.size() > static_cast<size_t>(kKnownEndBytes))
    file.known_end.erase(0, file.known_end.size() - static_cast<size_t>(kKnownEndBytes));
  file.known_length = end;
}

// Stops the run unless the path still names the file this run has open: a file renamed over
// it or deleted would take the appends into an inode that nobody sees again.
void CheckPathNamesTheFile(const KnowledgeFile& file, const char* where) {
  struct stat named {};
  if (stat(file.path.c_str(), &named) != 0) {
    const int error = errno;
    StopRun(FatalCause::SystemFailure, where,
            error == ENOENT ? Filled(_("{1} was deleted by another program"), {file.path})
                            : Filled(_("{1} can no longer be reached: {2}"),
                                     {file.path, std::strerror(error)}));
  }
  struct stat opened {};
  if (fstat(file.fd, &opened) != 0) StopOnSystemError(where);
  if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    StopRun(FatalCause::SystemFailure, where,
            Filled(_("{1} was replaced by another program: the name leads to another file now"),
                   {file.path}));
  }
}

// The file's length under the lock, checked against what this run has seen: a file cut behind
// the run's back, or rewritten there, is not written to, lest a line land in the header, in a
// gap or behind bytes the run never read; nor is a file that its path no longer names.
long LockedLength(KnowledgeFile& file, const char* where) {
  CheckPathNamesTheFile(file, where);
  const long length = FileLength(file.fd, where);
  if (length < file.known_length) {
    StopRun(FatalCause::SystemFailure, where,
            Filled(_("{1} was cut short by another program: {2} bytes, where this run knows {3}"),
                   {file.path, std::to_string(length), std::to_string(file.known_length)}));
  }
  const long from = file.known_length - static_cast<long>(file.known_end.size());
  if (ReadAt(file.fd, from, file.known_end.size(), where) != file.known_end) {
    StopRun(FatalCause::SystemFailure, where,
            Filled(_("{1} was rewritten by another program: its bytes up to byte {2} are not "
                     "those this run read"),
                   {file.path, std::to_string(file.known_length)}));
  }
  return length;
}

// An append that failed goes again, so that the file holds no line the user was not told
// of: back to `from`, unless it is no longer `to` long (another program wrote behind it);
// then the stop with the system's message. The caller holds the lock, or `lock` says to take
// it here, waiting in silence: a wait that the user could end would end a failure as a
// farewell. Nobody else can write while an outer holder keeps the lock.
[[noreturn]] void TakeBackAppend(int fd, long from, long to, int error, bool lock = false) {
  if (lock) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  if (FileLength(fd, "AppendText") == to && ftruncate(fd, from) == 0) Flush(fd);
  if (lock) flock(fd, LOCK_UN);
  errno = error;
  StopOnSystemError("AppendText");
}

// The text area's bytes that a load takes: all of them, or past capacity the whole lines that
// fit.
struct LoadableText {
  std::string bytes;  // at most kTextCapacity of the text area's first bytes
  long length = 0;    // how many of them are loaded
};

// The text of a file `length` bytes long. One past capacity (written elsewhere) is said once a
// run, the first time it is seen: at the start, before anything is shown.
LoadableText ReadLoadableText(RunPart& run, long length, const char* where) {
  KnowledgeFile& file = run.File;
  LoadableText text;
  text.length = length > kHeaderBytes ? length - kHeaderBytes : 0;
  // Never more than the buffer holds, however long the file.
  text.bytes = ReadAt(file.fd, kHeaderBytes,
                      static_cast<size_t>(std::min<long>(text.length, kTextCapacity)), where);
  if (text.length <= kTextCapacity) return text;
  text.length = static_cast<long>(LoadedTextLength(text.bytes, static_cast<size_t>(text.length)));
  if (!file.told_past_capacity) {
    Notice(run.Console,
           Filled(_("the text area is longer than {2} bytes; only its first {3} "
                    "bytes are used: {1}"),
                  {file.path, std::to_string(kTextCapacity), std::to_string(text.length)}));
    file.told_past_capacity = true;
  }
  return text;
}

}  // namespace

KnowledgeFileLock::KnowledgeFileLock(RunPart& run, const char* where) : file_(run.File) {
  if (file_.lock_depth++ > 0 || TakeLock(file_.append_fd, where)) return;
  try {
    WaitOutside(run.Console,
                Filled(_("in use by another program, waiting until it is free: {1}"), {file_.path}),
                [&] { return TakeLock(file_.append_fd, where); });
  } catch (...) {
    --file_.lock_depth;
    throw;
  }
}

KnowledgeFileLock::~KnowledgeFileLock() {
  if (--file_.lock_depth == 0) flock(file_.append_fd, LOCK_UN);
}

long KnowledgeFileLength(const RunPart& run) {
  return FileLength(run.File.fd, "KnowledgeFileLength");
}

std::string CheckKnowledgeFile(KnowledgeFile& file) {
  file.fd = OpenWithoutBlocking(file.path, O_RDWR | O_CREAT);
  if (file.fd < 0) return OpenFailure(file.path);
  // Opened again by name, the file must be the one just opened.
  file.append_fd = OpenWithoutBlocking(file.path, O_WRONLY | O_APPEND);
  std::string refusal = RefusalOf(file.path, file.fd, file.append_fd);
  if (!refusal.empty()) file.Close();
  return refusal;
}

void OpenKnowledgeFile(RunPart& run, FreshStart start) {
  KnowledgeFile& file = run.File;
  if (file.fd < 0) {
    if (std::string refusal = CheckKnowledgeFile(file); !refusal.empty()) {
      StopRun(FatalCause::SystemFailure, "OpenKnowledgeFile", std::move(refusal));
    }
  }
  const KnowledgeFileLock lock(run, "OpenKnowledgeFile");
  long length = LockedLength(file, "OpenKnowledgeFile");
  if (length == 0) {
    const std::string fresh = FreshFile(start);
    WriteAt(file.fd, 0, fresh, "OpenKnowledgeFile");
    length = static_cast<long>(fresh.size());
  }
  RememberEnd(file, length, "OpenKnowledgeFile");
  // A text past capacity is said now, for a new user as for one greeted by name.
  (void)ReadLoadableText(run, length, "OpenKnowledgeFile");
}

bool IsNewUser(const RunPart& run) {
  return HoldsNewUserMarker(ReadAt(run.File.fd, 0, kNameOffset + 2, "IsNewUser"));
}

SjisString ReadUserName(const RunPart& run) {
  const auto length =
      static_cast<unsigned char>(ReadAt(run.File.fd, kLengthOffset, 1, "ReadUserName")[0]);
  const std::string field = ReadAt(run.File.fd, kNameOffset, 20, "ReadUserName");
  return SjisString(std::string_view(field).substr(0, length < 20 ? length : 20));
}

void WriteUserName(RunPart& run, const SjisString& name) {
  const KnowledgeFileLock lock(run, "WriteUserName");
  const long length = LockedLength(run.File, "WriteUserName");
  // The header ends at byte 88: a longer name is cut at a whole character.
  const std::string_view kept = CutAtCharacter(name.View(), kNameFieldBytes);
  // The length and the name in one write of one sector: a kill leaves both or neither.
  WriteAt(run.File.fd, kLengthOffset, static_cast<char>(kept.size()) + std::string(kept),
          "WriteUserName");
  // A short file's last bytes are the name's.
  RememberEnd(run.File, length, "WriteUserName");
}

bool AppendText(RunPart& run, const SjisString& lines) {
  KnowledgeFile& file = run.File;
  const int fd = file.append_fd;
  long length = 0;
  long end = 0;
  {
    const KnowledgeFileLock lock(run, "AppendText");
    length = LockedLength(file, "AppendText");
    const std::string bytes = MissingLineEnd(file, length) + lines.Bytes();
    if (length - kHeaderBytes + static_cast<long>(bytes.size()) > kTextCapacity) return false;
    end = length + static_cast<long>(bytes.size());
    // One write at the end; a failed or short write leaves the file as it was.
    const ssize_t put = WriteOnce(fd, bytes.data(), bytes.size());
    if (put < 0) TakeBackAppend(fd, length, length, errno);
    if (put != static_cast<ssize_t>(bytes.size())) {
      // A short write gives no reason; trying the rest gives the system's own.
      const ssize_t rest =
          WriteOnce(fd, bytes.data() + put, bytes.size() - static_cast<size_t>(put));
      const int error = rest < 0 ? errno : ENOSPC;
      TakeBackAppend(fd, length, FileLength(fd, "AppendText"), error);
    }
    RememberWritten(file, length, bytes, "AppendText");
    // Lines behind the loaded text are kept for the reload; any other append leaves it to read.
    if (file.loaded_length >= 0 &&
        length == file.loaded_length + static_cast<long>(file.appended.size())) {
      file.appended += bytes;
    } else {
      file.loaded_length = -1;
    }
  }
  // Flushed with the lock given back, so that other runs append meanwhile; the reply that the
  // lines are kept comes after this.
  if (Flush(fd) != 0) TakeBackAppend(fd, length, end, errno, file.lock_depth == 0);
  return true;
}

void ReloadText(RunPart& run, KnowledgePart& knowledge) {
  KnowledgeFile& file = run.File;
  const long length = FileLength(file.fd, "ReloadText");
  // After the run's own appends, when nobody else wrote and the text is as loaded, the file
  // holds the loaded text and the appended lines: nothing to read back.
  const bool only_own_lines =
      file.loaded_length >= kHeaderBytes && knowledge.Text.Generation() == file.loaded_generation &&
      knowledge.Text->TextLength == file.loaded_length - kHeaderBytes &&
      length == file.known_length &&
      length == file.loaded_length + static_cast<long>(file.appended.size());
  StoredText& stored = knowledge.Text.Write();
  if (only_own_lines) {
    if (!file.appended.empty()) {
      std::memcpy(&stored.TextBuffer[stored.TextLength], file.appended.data(),
                  file.appended.size());
    }
    stored.TextLength += static_cast<int>(file.appended.size());
  } else {
    if (length >= file.known_length) RememberEnd(file, length, "ReloadText");
    const LoadableText text = ReadLoadableText(run, length, "ReloadText");
    if (text.length > 0)
      std::memcpy(&stored.TextBuffer[0], text.bytes.data(), static_cast<size_t>(text.length));
    stored.TextLength = static_cast<int>(text.length);
  }
  const bool whole = stored.TextLength == std::max(0L, length - kHeaderBytes);
  file.loaded_length = whole ? length : -1;
  file.appended.clear();
  file.loaded_generation = knowledge.Text.Generation();
}

SjisString ReadTextEnd(const RunPart& run, int count) {
  const long length = FileLength(run.File.fd, "ReadTextEnd");
  const long from = std::max<long>(kHeaderBytes, length - count);
  if (from >= length) return SjisString();
  return SjisString(ReadAt(run.File.fd, from, static_cast<size_t>(length - from), "ReadTextEnd"));
}

size_t LoadedTextLength(std::string_view start, size_t length) {
  constexpr auto kCapacity = static_cast<size_t>(kTextCapacity);
  if (length <= kCapacity) return length;
  const size_t last_line_end = start.substr(0, kCapacity).rfind("\r\n");
  return last_line_end == std::string_view::npos ? 0 : last_line_end + 2;
}

void CloseKnowledgeFile(RunPart& run) { run.File.Close(); }

std::string ReadKnowledgeFileAt(const std::string& path, KnowledgeFileContents& contents) {
  const int fd = OpenWithoutBlocking(path, O_RDONLY);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return NotARegularFile(path, info.st_mode);
    }
    return Filled(_("cannot open {1} for reading: {2}"), {path, std::strerror(error)});
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return Filled(_("cannot read the size of {1}: {2}"), {path, std::strerror(errno)});
  }
  if (!S_ISREG(info.st_mode)) return NotARegularFile(path, info.st_mode);
  // Shared with other readers; a run that appends holds it alone for its write.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    SayOnStderr(Filled(_("in use by another program, waiting until it is free: {1}"), {path}));
    while (flock(fd, LOCK_SH) != 0) {
      if (errno != EINTR) return Filled(_("cannot lock {1}: {2}"), {path, std::strerror(errno)});
    }
  }
  std::string bytes;
  char block[8192];
  for (long at = 0;;) {
    const ssize_t got = pread(fd, block, sizeof block, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Filled(_("cannot read {1}: {2}"), {path, std::strerror(errno)});
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
    at += got;
  }
  flock(fd, LOCK_UN);
  if (const std::string why = WhyNotAKnowledgeFile(
          std::string_view(bytes).substr(0, std::min(bytes.size(), kBytesToJudge)));
      !why.empty()) {
    return Filled(_("{1} {2}: not a knowledge file"), {path, why});
  }
  contents.header = bytes.substr(0, std::min<size_t>(bytes.size(), kHeaderBytes));
  contents.text = bytes.size() > kHeaderBytes ? bytes.substr(kHeaderBytes) : std::string();
  return {};
}

SjisString NameInHeader(std::string_view header) {
  if (header.size() < kHeaderBytes || HoldsNewUserMarker(header)) return {};
  const size_t length =
      std::min<size_t>(static_cast<unsigned char>(header[kLengthOffset]), kNameFieldBytes);
  return SjisString(header.substr(kNameOffset, length));
}
