/*
 * Passes a word about the run to the console's device; where no device takes it over, only a
 * notice for the run reaches stderr, any other is dropped.
 */
#include "console/notice.h"

#include <unistd.h>

#include "console/device.h"
#include "text/whole_file.h"

void SayOnStderr(const std::string& message) {
  WriteAll(STDERR_FILENO, "ponirun: " + message + "\n");
}

void Device::Notice(const std::string& message, NoticeSpan span) {
  if (span == NoticeSpan::Run) SayOnStderr(message);
}

void Notice(Console& console, const std::string& message, NoticeSpan span) {
  if (console.device) {
    console.device->Notice(message, span);
  } else if (span == NoticeSpan::Run) {
    SayOnStderr(message);
  }
}
