/*
 * Raises real signals against the installed handlers. An interrupt is cleared by taking it, while
 * a hangup stays set until the handlers are installed anew.
 */
#include "platform/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

termios CurrentModes() {
  termios modes{};
  // This fails when stdin is no terminal; the modes then keep the zeros they start with.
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

TEST(TerminalSignalsDeathTest, TerminateGivesTheTerminalBackAndEndsWith143) {
  // The signal is raised in a child process, so the test program survives. 143 is 128 plus 15, the
  // number of SIGTERM.
  EXPECT_EXIT(
      {
        InstallTerminalSignals(CurrentModes(), "\033[?1049l");
        raise(SIGTERM);
      },
      ::testing::ExitedWithCode(143), "");
}

TEST(TerminalSignalsDeathTest, ACrashStillEndsByItsSignal) {
  EXPECT_EXIT(
      {
        InstallTerminalSignals(CurrentModes(), "");
        raise(SIGABRT);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
