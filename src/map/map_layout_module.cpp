// The layout and drawing of the map, from the module that links Graphviz: loaded by the run
// that draws a picture, so that no other run maps Graphviz at its start.
#include <string>

#include "map/map_layout.h"
#include "text/module_loader.h"

namespace {

using DrawMap = void (*)(const std::string*, bool, const std::string*, std::string*);

DrawMap DrawingFunction(std::string& error) {
  return reinterpret_cast<DrawMap>(ModuleEntryFunction(
      {"libponirun_map_layout.so", "PonirunDrawMap", "libgvc.so", "libgvc6"},
      "the map needs Graphviz: install the package {1}", "the map cannot be drawn: {1}", error));
}

}  // namespace

bool CanLayOutMaps() {
  std::string error;
  return DrawingFunction(error) != nullptr;
}

std::string WriteMap(const std::string& dot, MapFormat format, const std::string& path) {
  if (format == MapFormat::Dot) return WriteDotFile(dot, path);
  std::string failure;
  const DrawMap draw = DrawingFunction(failure);
  if (draw == nullptr) return failure;
  draw(&dot, format == MapFormat::Png, &path, &failure);
  return failure;
}
