/*
 * Gives the terminal back when a signal ends the run, and turns hangup and interrupt into flags
 * that the program polls. Installing stores the modes, the restore bytes and the previous
 * handlers; removing puts those handlers back. Installing twice without removing would save these
 * handlers as the previous ones, and a crash would then be raised into OnCrash again.
 */
#include "terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Everything a handler touches: fixed storage, written before the handlers are installed.
volatile sig_atomic_t hangup = 0;
volatile sig_atomic_t interrupt = 0;
termios saved_modes;
std::array<char, 256> restore_bytes;
size_t restore_length = 0;

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_hup, previous_int, previous_term;
std::array<struct sigaction, kCrashSignals.size()> previous_crash;

void GiveTerminalBack() {
  if (restore_length > 0) {
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, restore_bytes.data(), restore_length);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

void OnHangup(int) { hangup = 1; }
void OnInterrupt(int) { interrupt = 1; }

void OnTerminate(int) {
  GiveTerminalBack();
  // 143 is 128 + 15, the shell's number for SIGTERM. _exit skips the atexit handlers and stdio
  // flushing, which may not run inside a signal handler.
  _exit(143);
}

void OnCrash(int signal) {
  GiveTerminalBack();
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &previous_crash[i], nullptr);
  }
  // The signal is blocked while its own handler runs, so this one stays pending until the return
  // and then meets the previous handling restored above.
  raise(signal);
}

void Install(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  // A system call that the signal interrupts goes on: a write or flush of the knowledge file
  // must not fail for it. The waits for keys poll, which the signal still ends.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, previous);
}

}  // namespace

void InstallTerminalSignals(const termios& modes, const std::string& restore) {
  saved_modes = modes;
  // At most 256 bytes are kept, because a handler may not allocate; an empty string makes
  // GiveTerminalBack set only the modes.
  restore_length = std::min(restore.size(), restore_bytes.size());
  std::memcpy(restore_bytes.data(), restore.data(), restore_length);
  hangup = 0;
  interrupt = 0;
  Install(SIGHUP, OnHangup, &previous_hup);
  Install(SIGINT, OnInterrupt, &previous_int);
  Install(SIGTERM, OnTerminate, &previous_term);
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    Install(kCrashSignals[i], OnCrash, &previous_crash[i]);
  }
}

void RemoveTerminalSignals() {
  sigaction(SIGHUP, &previous_hup, nullptr);
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &previous_crash[i], nullptr);
  }
}

bool HangupArrived() { return hangup != 0; }

bool TakeInterrupt() {
  if (interrupt == 0) return false;
  // Several interrupts before a call count as one. The hangup flag, in contrast, stays set until
  // the next install.
  interrupt = 0;
  return true;
}
