#include "text/literal.h"

#include <string>

#include "text/charset.h"
#include "text/run_stop.h"

SjisString Sjis(std::string_view utf8) {
  auto bytes = Utf8ToCp932(utf8);
  // A text of our own without a CP932 form is a fault of the program: the run stops with the
  // fatal-error report, which gives the terminal back, instead of an exception nobody catches.
  if (!bytes)
    StopRun(FatalCause::SystemFailure, "Sjis",
            "text without a Shift-JIS form: " + std::string(utf8));
  return SjisString(*bytes);
}
