/*
 * Raises real signals against the installed handlers and checks what the process sees afterwards.
 * Handlers and their flags belong to the whole process, so the in-process tests pair each install
 * with a removal, while signals that end the process are raised in a death test's child.
 */
#include "terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// When standard input is no terminal, tcgetattr fails and the zeroed modes are returned.
termios CurrentModes() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  return modes;
}

TEST(TerminalSignalsTest, HangupStaysAndInterruptIsTakenOnce) {
  InstallTerminalSignals(CurrentModes(), "");
  EXPECT_FALSE(HangupArrived());
  EXPECT_FALSE(TakeInterrupt());
  raise(SIGINT);
  EXPECT_TRUE(TakeInterrupt());
  EXPECT_FALSE(TakeInterrupt());
  raise(SIGHUP);
  EXPECT_TRUE(HangupArrived());
  EXPECT_TRUE(HangupArrived());
  RemoveTerminalSignals();
  InstallTerminalSignals(CurrentModes(), "");
  EXPECT_FALSE(HangupArrived()) << "a new terminal starts without a hangup";
  RemoveTerminalSignals();
}

// A system call that one of these signals interrupts goes on where it was (a write of the
// knowledge file, a flush): the handlers are installed to restart it.
TEST(TerminalSignalsTest, InterruptedSystemCallsGoOn) {
  InstallTerminalSignals(CurrentModes(), "");
  // A null new action makes sigaction only report the installed one.
  for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction installed {};
    ASSERT_EQ(sigaction(signal, nullptr, &installed), 0);
    EXPECT_NE(installed.sa_flags & SA_RESTART, 0) << strsignal(signal);
  }
  RemoveTerminalSignals();
}

TEST(TerminalSignalsDeathTest, TerminateGivesTheTerminalBackAndEndsWith143) {
  // 143 is 128 + 15, the shell's convention for SIGTERM, reached here by a normal exit.
  EXPECT_EXIT(
      {
        InstallTerminalSignals(CurrentModes(), "\033[?1049l");
        raise(SIGTERM);
      },
      ::testing::ExitedWithCode(143), "");
}

TEST(TerminalSignalsDeathTest, ACrashStillEndsByItsSignal) {
  // Passes only if the signal itself kills the child; exiting with 134 would fail.
  EXPECT_EXIT(
      {
        InstallTerminalSignals(CurrentModes(), "");
        raise(SIGABRT);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
