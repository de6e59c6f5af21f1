/*
 * Serves builds without Graphviz: DOT text is written, pictures are refused with a reason.
 */
#include "map/map_layout.h"

bool CanLayOutMaps() { return false; }

std::string WriteMap(const std::string& dot, MapFormat format, const std::string& path) {
  if (format == MapFormat::Dot) return WriteDotFile(dot, path);
  return "this ponirun is built without Graphviz (libgvc): --map writes only .dot files";
}
