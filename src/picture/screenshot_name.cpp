#include "picture/screenshot_name.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "picture/screenshot.h"
#include "text/translation.h"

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
  // Said with its folder, which a run started from a menu does not show; the name alone when
  // the working directory cannot be told.
  std::error_code error;
  const std::filesystem::path where = std::filesystem::absolute(name, error);
  return Filled(SaveScreenshot(screen, name) ? _("screenshot saved to {1}")
                                             : _("cannot write the screenshot {1}"),
                {error ? name : where.string()});
}
