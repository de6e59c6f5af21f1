// console/console.h — the console: the screen model and the device that shows it.
#pragma once

#include "console/screen.h"

class Device;

struct Console {
  Screen model;               // what the user sees; every console operation changes only this
  Device* device = nullptr;   // draws the model and delivers keys; null: no device (unit tests)
  bool picture_kept = false;  // the graphics plane is drawn even for a device that shows none,
                              // since the run keeps a picture of it (the dialogue's start)
};
