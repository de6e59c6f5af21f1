// window/window_device.h — the window device.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

// The 640×400 screen in an SDL2 window scaled by `scale`; nullptr with `error` without a display.
[[nodiscard]] std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error);
