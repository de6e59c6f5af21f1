// Loads the window device from its module, so that SDL2 and the libraries behind it are
// mapped only by a run that shows the window.
#include <string>

#include "text/module_loader.h"
#include "text/translation.h"
#include "window/window_device.h"

namespace {

// The library the module links for the window, and Debian's package that holds it.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kSdlPackage = "libsdl2-2.0-0";

}  // namespace

std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error) {
  using OpenWindow = Device* (*)(int, std::string*);
  std::string why;
  const auto open = reinterpret_cast<OpenWindow>(
      ModuleFunction("libponirun_window.so", "PonirunOpenWindow", why));
  if (open == nullptr) {
    // The module itself is there; what fails to load is the library it needs.
    error = why.find(kSdlLibrary) != std::string::npos
                ? Filled(_("the window needs SDL2: install the package {1}"), {kSdlPackage})
                : Filled(_("the window cannot be shown: {1}"), {why});
    return nullptr;
  }
  return std::unique_ptr<Device>(open(scale, &error));
}
