// picture/screenshot.h — keeping the screen as a PNG picture.
#pragma once

#include <string>

#include "console/console.h"

// Renders the screen (blinking text in its visible phase) and writes it as a PNG; false on failure.
[[nodiscard]] bool SaveScreenshot(const Screen& screen, const std::string& path);
// Writes console.screenshot_path when one was asked for (right before the farewell clears).
void SaveRequestedScreenshot(Console& console);
