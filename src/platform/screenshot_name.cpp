#include "platform/screenshot_name.h"

#include <ctime>

#include "picture/screenshot.h"

std::string TimestampedScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "ponirun-%Y%m%d-%H%M%S.png", &local);
  return name;
}

std::string SaveKeyedScreenshot(const Screen& screen) {
  const std::string name = TimestampedScreenshotName();
  return SaveScreenshot(screen, name) ? "screenshot saved to " + name
                                      : "cannot write the screenshot " + name;
}
