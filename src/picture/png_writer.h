// picture/png_writer.h — writing a rendered picture as a PNG file.
#pragma once

#include <string>

#include "picture/renderer.h"

// 8-bit RGB, no transparency; false with a message in `error` when the file cannot be written.
[[nodiscard]] bool WritePng(const RgbImage& image, const std::string& path, std::string& error);
