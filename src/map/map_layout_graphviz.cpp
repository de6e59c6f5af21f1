#include <graphviz/gvc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "map/map_layout.h"

bool CanLayOutMaps() { return true; }

std::string WriteMap(const std::string& dot, MapFormat format, const std::string& path) {
  if (format == MapFormat::Dot) return WriteDotFile(dot, path);
  const std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContext(), gvFreeContext);
  const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot.c_str()), agclose);
  if (!context || !graph) return "the graph could not be read by Graphviz";
  if (gvLayout(context.get(), graph.get(), "dot") != 0)
    return "Graphviz could not lay the graph out";
  std::string failure;
  if (FILE* out = std::fopen(path.c_str(), "wb"); !out) {
    failure = "cannot write " + path + ": " + std::strerror(errno);
  } else {
    if (gvRender(context.get(), graph.get(), format == MapFormat::Png ? "png" : "svg", out) != 0)
      failure = "Graphviz could not draw " + path;
    if (std::fclose(out) != 0 && failure.empty())
      failure = "cannot write " + path + ": " + std::strerror(errno);
  }
  gvFreeLayout(context.get(), graph.get());
  return failure;
}
