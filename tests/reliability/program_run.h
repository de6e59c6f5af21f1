// reliability/program_run.h — the program as a child process: its stdin a pipe we write,
// stdout a pipe we read as it comes, stderr into a file; optionally without root's powers or
// under a file-size limit.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace reliability {

// What the child does before it starts the program.
struct ChildSetup {
  bool unprivileged = false;  // as root: without the powers that override permission bits
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes; −1: none
  std::vector<int> closed{};  // standard descriptors the program starts without
};

struct Ended {
  int status = -1;         // exit status; −1 when it did not exit
  int signal = 0;          // the signal that ended it, 0 when none
  bool timed_out = false;  // killed after the time limit
  std::string out;         // all of stdout
  std::string err;         // all of stderr
  long peak_rss_kb = 0;    // the most memory it held at once
};

// The exit status of a child that could not give up root's powers.
constexpr int kNoWayToDrop = 126;

// Root stays root (it can still reach the program wherever it lies) but loses the capabilities
// that pass over permission bits, also across exec; else it becomes nobody. Async-signal-safe.
inline bool DropOverridingPowers() {
  bool dropped = true;
  for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE}) {
    dropped = dropped && prctl(PR_CAPBSET_DROP, power, 0, 0, 0) == 0;
  }
  if (dropped) return true;
  const gid_t nobody = 65534;
  return setgroups(1, &nobody) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

class Program {
 public:
  Program(const std::vector<std::string>& args, std::string stderr_path, ChildSetup setup = {})
      : err_path_(std::move(stderr_path)) {
    signal(SIGPIPE, SIG_IGN);  // a child that is gone must not take the test with it
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The system's messages in English, whatever the locale of the tests.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (!std::string_view(*variable).starts_with("LC_ALL=")) variables.emplace_back(*variable);
    }
    variables.emplace_back("LC_ALL=C.UTF-8");
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec.
      const int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
      for (const int fd : setup.closed) close(fd);
      if (setup.file_size_limit >= 0) {
        // SIGXFSZ keeps its default action: the program itself must not be killed by it.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                           static_cast<rlim_t>(setup.file_size_limit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      if (setup.unprivileged && geteuid() == 0 && !DropOverridingPowers()) _exit(kNoWayToDrop);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_fd_ = in[1];
    out_fd_ = out[0];
  }
  ~Program() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_fd_ >= 0) close(in_fd_);
    if (out_fd_ >= 0) close(out_fd_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  void Write(std::string_view bytes) {
    while (!bytes.empty() && in_fd_ >= 0) {
      const ssize_t put = write(in_fd_, bytes.data(), bytes.size());
      if (put <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(put));
    }
  }
  void CloseInput() {
    if (in_fd_ >= 0) close(in_fd_);
    in_fd_ = -1;
  }

  // Adds to `out` what stdout delivers within `wait`; false once stdout has ended.
  bool Read(std::chrono::milliseconds wait) {
    pollfd ready{out_fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return true;
    char block[4096];
    const ssize_t got = read(out_fd_, block, sizeof block);
    if (got <= 0) return false;
    out.append(block, static_cast<size_t>(got));
    return true;
  }

  void Kill() { kill(pid_, SIGKILL); }

  // Reads stdout to its end and reaps the child; kills it after `limit`.
  Ended Finish(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Read(std::chrono::milliseconds(20))) {
      if (std::chrono::steady_clock::now() > deadline) {
        Kill();
        ended.timed_out = true;
        break;
      }
    }
    // A program without stdout ends it at once: its end is waited for within the limit too.
    int wait_status = 0;
    rusage usage{};
    while (wait4(pid_, &wait_status, WNOHANG, &usage) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        Kill();
        ended.timed_out = true;
        wait4(pid_, &wait_status, 0, &usage);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reaped_ = true;
    ended.peak_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(wait_status)) ended.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) ended.signal = WTERMSIG(wait_status);
    while (Read(std::chrono::milliseconds(0))) {
    }
    ended.out = out;
    std::ifstream err(err_path_, std::ios::binary);
    ended.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return ended;
  }

  std::string out;  // stdout read so far

 private:
  std::string err_path_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int in_fd_ = -1;
  int out_fd_ = -1;
};

// One whole run: `input` on stdin, then its end.
inline Ended RunProgram(const std::vector<std::string>& args, std::string_view input,
                        const std::string& stderr_path, ChildSetup setup = {}) {
  Program program(args, stderr_path, setup);
  program.Write(input);
  program.CloseInput();
  return program.Finish();
}

// Whether stderr holds a report of AddressSanitizer or UndefinedBehaviorSanitizer.
inline bool HasSanitizerReport(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

}  // namespace reliability
