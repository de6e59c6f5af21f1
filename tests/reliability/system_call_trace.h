// reliability/system_call_trace.h — reading what `strace -f -y -xx` recorded of a run.
#pragma once

#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {

constexpr const char* kStrace = "/usr/bin/strace";

// Whether strace can trace a child here (it cannot in some containers).
// The strace command that records `calls` of a program and its children into `trace`, whole
// byte strings in hex, without leak checks in a sanitized program; the program's own command
// follows it.
inline std::vector<std::string> StraceCommand(const std::string& calls, const std::string& trace) {
  return {kStrace,          "-f",  "-y",  "-xx",         "-s",
          "65536",          "-qq", "-e",  "signal=none", "-e",
          "trace=" + calls, "-o",  trace, "-E",          "ASAN_OPTIONS=detect_leaks=0"};
}

inline bool StraceWorks(const TempDir& dir) {
  if (access(kStrace, X_OK) != 0) return false;
  const Ended probe = RunProgram({kStrace, "-f", "-o", dir.File("probe.trace"), "/bin/true"}, "",
                                 dir.File("probe.err"));
  return probe.status == 0;
}

// The bytes of the quoted strings of one strace line written with -xx ("\x41\x42").
inline std::string QuotedBytes(std::string_view line) {
  std::string bytes;
  bool inside = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      inside = !inside;
    } else if (inside && line.substr(i, 2) == "\\x" && i + 3 < line.size()) {
      bytes += static_cast<char>(std::stoi(std::string(line.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    }
  }
  return bytes;
}

// A text as strace -xx writes it, every byte in hex.
inline std::string InHex(std::string_view text) {
  std::string hex;
  for (const unsigned char c : text) {
    constexpr char kDigits[] = "0123456789abcdef";
    hex += std::string("\\x") + kDigits[c >> 4] + kDigits[c & 15];
  }
  return hex;
}

// One system call of the trace, or one half of it: a call may be split between threads into
// its start ("<unfinished ...>") and its end ("<... NAME resumed>"); the end's `call` then holds
// the whole call, its start's arguments and its result.
struct TracedCall {
  std::string thread;
  std::string call;
  bool starts = true;  // the line shows the call's start
  bool ends = true;    // and its end, with the result
};

inline std::vector<TracedCall> ReadCalls(const std::string& trace) {
  std::vector<TracedCall> calls;
  std::map<std::string, std::string> unfinished;  // by thread: the start of its call
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    TracedCall traced{line.substr(0, blank), line.substr(line.find_first_not_of(' ', blank))};
    if (traced.call.ends_with("<unfinished ...>")) {
      unfinished[traced.thread] = traced.call;
      traced.ends = false;
    } else if (traced.call.starts_with("<... ")) {
      traced.call =
          unfinished[traced.thread] + traced.call.substr(traced.call.find("resumed>") + 8);
      traced.starts = false;
    }
    calls.push_back(std::move(traced));
  }
  return calls;
}

}  // namespace reliability
