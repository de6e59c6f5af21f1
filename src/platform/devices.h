// platform/devices.h — making the device a run asked for.
#pragma once

#include <iostream>
#include <memory>
#include <string>

#include "platform/device.h"

enum class StreamEncoding { Utf8, Cp932 };

// Whole lines from `in`, the flow of the dialogue to `out`, the notices about the run to `err`.
std::unique_ptr<Device> MakePlainDevice(std::istream& in, std::ostream& out,
                                        StreamEncoding encoding, std::ostream& err = std::cerr);
// The 80×25 screen in the terminal (ncursesw); nullptr with a message in `error` when impossible.
std::unique_ptr<Device> MakeTerminalDevice(std::string& error);
// The 640×400 screen in an SDL2 window scaled by `scale`; nullptr with `error` without a display.
std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error);
