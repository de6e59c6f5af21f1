#include "console/notice.h"

#include <iostream>

#include "console/device.h"

void SayOnStderr(const std::string& message) { std::cerr << "ponirun: " << message << "\n"; }

void Device::Notice(const std::string& message) { SayOnStderr(message); }

void Notice(Console& console, const std::string& message) {
  if (console.device) {
    console.device->Notice(message);
  } else {
    SayOnStderr(message);
  }
}
