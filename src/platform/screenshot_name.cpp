#include "platform/screenshot_name.h"

#include <ctime>

std::string TimestampedScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "ponirun-%Y%m%d-%H%M%S.png", &local);
  return name;
}
