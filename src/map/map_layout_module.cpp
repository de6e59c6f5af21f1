// The layout and drawing of the map, from the module that links Graphviz: loaded by the run
// that draws a picture, so that no other run maps Graphviz at its start.
#include <string>

#include "map/map_layout.h"
#include "text/module_loader.h"

namespace {

// The library the module links, and Debian's package that holds it.
constexpr const char* kGvcLibrary = "libgvc.so";
constexpr const char* kGvcPackage = "libgvc6";

using DrawMap = void (*)(const std::string*, bool, const std::string*, std::string*);

DrawMap DrawingFunction(std::string& why) {
  return reinterpret_cast<DrawMap>(
      ModuleFunction("libponirun_map_layout.so", "PonirunDrawMap", why));
}

}  // namespace

bool CanLayOutMaps() {
  std::string why;
  return DrawingFunction(why) != nullptr;
}

std::string WriteMap(const std::string& dot, MapFormat format, const std::string& path) {
  if (format == MapFormat::Dot) return WriteDotFile(dot, path);
  std::string why;
  const DrawMap draw = DrawingFunction(why);
  if (draw == nullptr) {
    return why.find(kGvcLibrary) != std::string::npos
               ? std::string("the map needs Graphviz: install the package ") + kGvcPackage
               : "the map cannot be drawn: " + why;
  }
  std::string failure;
  draw(&dot, format == MapFormat::Png, &path, &failure);
  return failure;
}
