// picture/screenshot_name.h — the screenshots taken with F12.
#pragma once

#include <string>

#include "console/screen.h"

// "ponirun-YYYYMMDD-HHMMSS.png" for the local time now, in the working directory.
[[nodiscard]] std::string TimestampedScreenshotName();
// Saves the screen under a timestamped name; what to say about it (the path last), on the
// screen's last row and on stderr once the device is gone.
[[nodiscard]] std::string SaveKeyedScreenshot(const Screen& screen);
