// text/module_loader.h — the program's own modules, loaded only by a run that needs them.
//
// A library that only some modes use (SDL2 for the window, Graphviz for the map) is linked into
// a module of its own, so that the other runs do not pay for mapping it at start.
#pragma once

#include <string>

// The function `function` of the module file `module` (e.g. "libponirun_window.so"), which is
// loaded the first time and kept for the rest of the process, as a linked library would be.
// The module is looked for in fixed places only, never on a search path from the environment:
// beside the program (the build folder), where the installation puts it relative to the
// program, else in the folder it was built in. nullptr with the loader's reason in `error`
// (which names the library that failed to load, when that is why).
void* ModuleFunction(const char* module, const char* function, std::string& error);
