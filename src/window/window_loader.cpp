// Loads the window device from its module, so that SDL2 and the libraries behind it are
// mapped only by a run that shows the window.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "text/translation.h"
#include "window/window_device.h"

namespace {

constexpr const char* kModuleName = "libponirun_window.so";
// The library the module links for the window, and Debian's package that holds it.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kSdlPackage = "libsdl2-2.0-0";

// Beside the program (in the build folder), else where the installation puts it relative to the
// program (so that a copy unpacked under any root finds its own), else in the folder it was
// built in (test programs live elsewhere).
std::string ModulePath() {
  std::error_code failed;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    for (const auto& folder :
         {program.parent_path(), program.parent_path() / PONIRUN_MODULE_FROM_PROGRAM}) {
      const auto module = folder / kModuleName;
      if (std::filesystem::exists(module, failed)) return module.lexically_normal().string();
    }
  }
  return std::string(PONIRUN_MODULE_DIR) + "/" + kModuleName;
}

}  // namespace

std::unique_ptr<Device> MakeWindowDevice(int scale, std::string& error) {
  using OpenWindow = Device* (*)(int, std::string*);
  // Loaded once and kept for the rest of the process, as a linked library would be.
  static void* module = nullptr;
  if (module == nullptr) module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const std::string why = dlerror();
    // The module itself is there; what fails to load is the library it needs.
    error = why.find(kSdlLibrary) != std::string::npos
                ? Filled(_("the window needs SDL2: install the package {1}"), {kSdlPackage})
                : Filled(_("the window cannot be shown: {1}"), {why});
    return nullptr;
  }
  const auto open = reinterpret_cast<OpenWindow>(dlsym(module, "PonirunOpenWindow"));
  if (open == nullptr) {
    error = Filled(_("the window cannot be shown: {1}"), {dlerror()});
    return nullptr;
  }
  return std::unique_ptr<Device>(open(scale, &error));
}
