// picture/png_writer.h — a rendered picture as the bytes of a PNG file.
#pragma once

#include <optional>
#include <string>

#include "picture/renderer.h"

// 8-bit RGB, no transparency; nullopt with a message in `error` when it cannot be made.
[[nodiscard]] std::optional<std::string> EncodePng(const RgbImage& image, std::string& error);
