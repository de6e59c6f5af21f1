// fuzz/harness/fuzz_support.h — scratch knowledge files and the verdict of a fuzz harness.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "text/run_stop.h"

namespace fuzz {

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
  close(fd);
}

inline std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char block[4096];
  for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;)
    bytes.append(block, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

// The scratch knowledge file of one fuzzing process, in a folder of its own that goes when
// the process ends: in memory where the system has /dev/shm, since every append syncs the file.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/ponirun-fuzz-XXXXXX" : "/tmp/ponirun-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = folder_ + "/PONIRUN.DTA";
  }
  ~ScratchFile() {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

// A dialogue state over the knowledge file at `path`, open for as long as it lives. Each one
// is built afresh in the same memory, one at a time: allocating and freeing its 450 kB on every
// input cost more than what most inputs do with it.
class OpenState {
 public:
  explicit OpenState(const std::string& path) {
    if (in_use_) std::abort();
    in_use_ = true;
    state_ = std::construct_at(reinterpret_cast<DialogueState*>(storage_));
    state_->File.path = path;
    OpenKnowledgeFile(*state_);
  }
  ~OpenState() {
    CloseKnowledgeFile(*state_);
    std::destroy_at(state_);
    in_use_ = false;
  }
  OpenState(const OpenState&) = delete;
  OpenState& operator=(const OpenState&) = delete;

  DialogueState& operator*() const { return *state_; }
  DialogueState* operator->() const { return state_; }

 private:
  alignas(DialogueState) static inline unsigned char storage_[sizeof(DialogueState)];
  static inline bool in_use_ = false;
  DialogueState* state_ = nullptr;
};

inline const char* CauseName(FatalCause cause) {
  switch (cause) {
    case FatalCause::ArgumentOutOfRange:
      return "ERR=5";
    case FatalCause::IndexOutOfRange:
      return "ERR=9 (index outside a table)";
    case FatalCause::NoRoomForTexts:
      return "ERR=14";
    case FatalCause::SystemFailure:
      break;
  }
  return "a system failure";
}

// Runs a check; a stopped run is a finding too, since no input may stop it.
template <typename Check>
std::string Verdict(Check check) {
  try {
    return check();
  } catch (const RunStopped& stop) {
    return std::string("the run stopped with ") + CauseName(stop.cause) + " in " + stop.where +
           (stop.detail.empty() ? "" : ": " + stop.detail);
  } catch (const InputEnded&) {
    return "input ended outside line input";
  }
}

// What a fuzz target does with a finding: tell it and abort, so that libFuzzer keeps the input.
inline int AbortOnFinding(const std::string& finding) {
  if (finding.empty()) return 0;
  std::fprintf(stderr, "finding: %s\n", finding.c_str());
  std::abort();
}

}  // namespace fuzz
