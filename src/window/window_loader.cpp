// Loads the window device from its module, so that SDL2 and the libraries behind it are
// mapped only by a run that shows the window.
#include <string>

#include "text/module_loader.h"
#include "text/translation.h"
#include "window/window_device.h"

std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error) {
  using OpenWindow = Device* (*)(int, std::string*);
  const auto open = reinterpret_cast<OpenWindow>(ModuleEntryFunction(
      {"libponirun_window.so", "PonirunOpenWindow", "libSDL2-2.0.so.0", "libsdl2-2.0-0"},
      _("the window needs SDL2: install the package {1}"), _("the window cannot be shown: {1}"),
      error));
  if (open == nullptr) return nullptr;
  return std::unique_ptr<Device>(open(scale, &error));
}
