// text/run_stop.h — the stops of a run: fatal errors and the end of input.
#pragma once

#include <string>

// Why a run stops with the fatal-error report.
enum class FatalCause {
  ArgumentOutOfRange,  // "引数が許される範囲ではありません(ERR=5)"
  IndexOutOfRange,     // "配列の添字が許される範囲にありません(ERR=9)"
  NoRoomForTexts,      // "文字領域が足りません(ERR=14)"
  SystemFailure,       // a failed file operation: the system's own message
};

// Thrown to stop the run; the dialogue driver reports it with FatalError.
struct RunStopped {
  FatalCause cause;
  std::string where;   // the operation that stopped, e.g. "LeftPart"
  std::string detail;  // the system's message for SystemFailure (UTF-8), else empty
};

// Thrown by line input when the input has ended; the dialogue driver runs the farewell.
struct InputEnded {};

[[noreturn]] void StopRun(FatalCause cause, const char* where, std::string detail = {});
