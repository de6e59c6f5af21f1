// support/process_state.h — what another process does now, from /proc: the system call it
// sleeps in (a wait for input, for a lock), which a test can wait for instead of a time.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_dir.h"

// The number of the system call in which process `pid` sleeps; nullopt while it runs, when it
// is gone, or when /proc does not say.
inline std::optional<long> SleepingSystemCall(pid_t pid) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/";
  const std::string stat = ReadBytes(folder + "stat");
  const size_t name_end = stat.rfind(") ");  // the name in parentheses may hold anything
  if (name_end == std::string::npos || stat.size() < name_end + 3) return std::nullopt;
  const char state = stat[name_end + 2];
  if (state != 'S' && state != 'D') return std::nullopt;
  const std::string call = ReadBytes(folder + "syscall");
  if (call.empty() || call[0] < '0' || call[0] > '9') return std::nullopt;  // "running"
  return std::atol(call.c_str());
}

// Whether process `pid` sleeps in a system call that waits for input (a key, for one).
inline bool SleepsWaitingForInput(pid_t pid) {
  static constexpr long kInputWaits[] = {
    SYS_read,
#if defined(SYS_poll)
    SYS_poll,
#endif
#if defined(SYS_select)
    SYS_select,
#endif
    SYS_ppoll,
    SYS_pselect6
  };
  const auto call = pid > 0 ? SleepingSystemCall(pid) : std::nullopt;
  return call &&
         std::find(std::begin(kInputWaits), std::end(kInputWaits), *call) != std::end(kInputWaits);
}
