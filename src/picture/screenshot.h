// picture/screenshot.h — keeping the screen as a PNG picture.
#pragma once

#include <string>

#include "console/console.h"

// Writes the PNG of the screen (blinking text in its visible phase) to `path`, never over the
// file open on `kept_fd` (when ≥ 0) by any name, and through a last symbolic link only to a
// file that is there; false with a message in `error` when it does not.
[[nodiscard]] bool WriteScreenshot(const Screen& screen, const std::string& path, int kept_fd,
                                   std::string& error);
// Renders the screen (blinking text in its visible phase) and writes it as a PNG; false on failure.
// A last symbolic link is followed only to a file that is there.
[[nodiscard]] bool SaveScreenshot(const Screen& screen, const std::string& path);
// Writes the screen to `path` when one was asked for (not empty), but not over the knowledge file
// open on `knowledge_fd`, by any name; false, said on stderr, when it cannot.
[[nodiscard]] bool SaveRequestedScreenshot(const Screen& screen, const std::string& path,
                                           int knowledge_fd);
