/*
 * Names a picture after the local time, saves the screen under that name and returns a message
 * telling whether that worked.
 */
#include "platform/screenshot_name.h"

#include <ctime>

#include "picture/screenshot.h"
#include "text/translation.h"

// The name counts whole seconds, so two calls within one second give the same name.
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
  return Filled(SaveScreenshot(screen, name) ? _("screenshot saved to {1}")
                                             : _("cannot write the screenshot {1}"),
                {name});
}
