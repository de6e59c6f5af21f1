// plain/plain_device.h — the plain device: whole lines in, the flow of the dialogue out.
#pragma once

#include <iosfwd>
#include <memory>

#include "console/device.h"

enum class StreamEncoding { Utf8, Cp932 };

// Whole lines from `in`, the flow of the dialogue to `out`.
[[nodiscard]] std::unique_ptr<Device> MakePlainDevice(std::istream& in, std::ostream& out,
                                                      StreamEncoding encoding);
