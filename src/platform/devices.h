// platform/devices.h — making the device a run asked for.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "console/device.h"

enum class StreamEncoding { Utf8, Cp932 };
// How the terminal draws the characters of ambiguous width: asked of it, or as the user says.
enum class AmbiguousWidthChoice { Detect, Narrow, Wide };

// Whole lines from `in`, the flow of the dialogue to `out`.
[[nodiscard]] std::unique_ptr<Device> MakePlainDevice(std::istream& in, std::ostream& out,
                                                      StreamEncoding encoding);
// The 80×25 screen in the terminal (ncursesw); nullptr with a message in `error` when impossible.
[[nodiscard]] std::unique_ptr<Device> MakeTerminalDevice(AmbiguousWidthChoice ambiguous_width,
                                                         std::string& error);
// The 640×400 screen in an SDL2 window scaled by `scale`; nullptr with `error` without a display.
[[nodiscard]] std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error);
