#include "picture/screenshot.h"

#include <iostream>

#include "picture/font.h"
#include "picture/png_writer.h"
#include "picture/renderer.h"

namespace {

bool WriteScreenshot(const Screen& screen, const std::string& path, std::string& error) {
  return WritePng(RenderScreen(screen, SystemFont(), BlinkPhase::Shown), path, error);
}

}  // namespace

bool SaveScreenshot(const Screen& screen, const std::string& path) {
  std::string error;
  return WriteScreenshot(screen, path, error);
}

void SaveRequestedScreenshot(Console& console) {
  if (console.screenshot_path.empty()) return;
  std::string error;
  if (!WriteScreenshot(console.model, console.screenshot_path, error)) {
    std::cerr << "ponirun: " << error << "\n";
  }
}
