// text/module_loader.h — the program's own modules, loaded only by a run that needs them.
//
// A library that only some modes use (ncursesw for the terminal, SDL2 for the window, libpng for
// pictures, Graphviz for the map) is linked into a module of its own, so that the other runs do
// not pay for mapping it at start.
#pragma once

#include <string>
#include <string_view>

// The function `function` of the module file `module` (e.g. "libponirun_window.so"), which is
// loaded the first time and kept for the rest of the process, as a linked library would be.
// The module is looked for in fixed places only, never on a search path from the environment:
// beside the program (the build folder), where the installation puts it relative to the
// program, else in the folder it was built in. nullptr with the loader's reason in `error`
// (which names the library that failed to load, when that is why).
void* ModuleFunction(const char* module, const char* function, std::string& error);

// A module's entry, and the system library behind it that a user may lack.
struct ModuleEntry {
  const char* module;    // the module's file, as for ModuleFunction
  const char* function;  // its entry
  const char* library;   // the library it links, as the loader names it when it is missing
  const char* package;   // Debian's package that holds that library
};

// The entry's function; nullptr when it cannot be loaded, with `error` set to `missing` (the
// package in its {1}) when the library is what failed to load, else to `failed` (the loader's
// reason in its {1}).
void* ModuleEntryFunction(const ModuleEntry& entry, std::string_view missing,
                          std::string_view failed, std::string& error);
