/*
 * Finds a module's file, opens it with dlopen and looks up a function in it with dlsym. Handles
 * stay in a map by module name and are not closed, so the functions handed out remain valid. The
 * entry variant turns the loader's reason into one of two messages for the user.
 */
#include "text/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>

#include "text/translation.h"

namespace {

std::string ModulePath(const char* name) {
  std::error_code failed;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    for (const auto& folder :
         {program.parent_path(), program.parent_path() / PONIRUN_MODULE_FROM_PROGRAM}) {
      const auto module = folder / name;
      if (std::filesystem::exists(module, failed)) return module.lexically_normal().string();
    }
  }
  return std::string(PONIRUN_MODULE_DIR) + "/" + name;
}

}  // namespace

void* ModuleFunction(const char* module, const char* function, std::string& error) {
  static std::map<std::string, void*> loaded;
  // A new name starts as nullptr and a failed load leaves it so, which means the next call tries
  // again.
  void*& handle = loaded[module];
  if (handle == nullptr) handle = dlopen(ModulePath(module).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* const found = handle != nullptr ? dlsym(handle, function) : nullptr;
  // dlerror describes the latest failure of the dl functions, here either dlopen's or dlsym's.
  if (found == nullptr) error = dlerror();
  return found;
}

void* ModuleEntryFunction(const ModuleEntry& entry, std::string_view missing,
                          std::string_view failed, std::string& error) {
  std::string why;
  void* const found = ModuleFunction(entry.module, entry.function, why);
  if (found == nullptr) {
    error = why.find(entry.library) != std::string::npos ? Filled(missing, {entry.package})
                                                         : Filled(failed, {why});
  }
  return found;
}
