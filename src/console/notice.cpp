#include "console/notice.h"

#include <iostream>

#include "console/device.h"

void SayOnStderr(const std::string& message) { std::cerr << "ponirun: " << message << "\n"; }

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
