#include "console/notice.h"

#include "console/device.h"

void Notice(Console& console, const std::string& message) {
  if (console.device) {
    console.device->Notice(message);
  } else {
    SayOnStderr(message);
  }
}
