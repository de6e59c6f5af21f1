// terminal/terminal_signals.h — the signals that end a run at the terminal.
#pragma once

#include <termios.h>

#include <string>

// SIGHUP and SIGINT end the input (the farewell runs). SIGTERM gives the terminal back at
// once (`restore` written to stdout, `modes` set on stdin) and ends the process with 143; a
// crash gives it back the same way before the signal takes its course. One set at a time.
void InstallTerminalSignals(const termios& modes, const std::string& restore);
void RemoveTerminalSignals();

// Whether SIGHUP came: the terminal is gone for good.
bool HangupArrived();
// Whether SIGINT came since the last call.
bool TakeInterrupt();
