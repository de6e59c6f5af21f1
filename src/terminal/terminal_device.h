// terminal/terminal_device.h — the terminal device.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

// The 80×25 screen in the terminal (ncursesw); nullptr with a message in `error` when impossible.
[[nodiscard]] std::unique_ptr<Device> MakeTerminalDevice(std::string& error);
