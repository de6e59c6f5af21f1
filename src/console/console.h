// console/console.h — the console: the screen model and the device that shows it.
#pragma once

#include <string>

#include "console/screen.h"

class Device;

struct Console {
  Screen model;                 // what the user sees; every console operation changes only this
  Device* device = nullptr;     // draws the model and delivers keys; null: no device (unit tests)
  std::string screenshot_path;  // --screenshot: PNG written right before the farewell clears
  bool screenshot_failed = false;  // the picture of --screenshot could not be written: status 1
};
