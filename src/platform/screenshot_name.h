// platform/screenshot_name.h — the file name of a screenshot taken with F12.
#pragma once

#include <string>

// "ponirun-YYYYMMDD-HHMMSS.png" for the local time now, in the working directory.
std::string TimestampedScreenshotName();
