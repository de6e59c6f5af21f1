// terminal/terminal_device.h — the terminal device.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/device.h"
#include "terminal/ambiguous_width.h"

// The 80×25 screen in the terminal (ncursesw); nullptr with a message in `error` when impossible.
// `ambiguous_width` says how the terminal draws the characters of ambiguous width; without it
// the terminal is asked at start.
[[nodiscard]] std::unique_ptr<Device> MakeTerminalDevice(
    std::optional<AmbiguousWidth> ambiguous_width, std::string& error);
