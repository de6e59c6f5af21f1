// The map's layout and drawing with Graphviz's libgvc, built as the module ponirun_map_layout:
// only a run that draws a map maps Graphviz and the many libraries behind it.
#include <graphviz/gvc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// Lays out the DOT graph `dot` and draws it into `path`, as PNG when `png`, else as SVG. Empty
// `failure` when it did; else the reason.
extern "C" __attribute__((visibility("default"))) void PonirunDrawMap(const std::string* dot,
                                                                      bool png,
                                                                      const std::string* path,
                                                                      std::string* failure) {
  const std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContext(), gvFreeContext);
  const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot->c_str()), agclose);
  if (!context || !graph) {
    *failure = "the graph could not be read by Graphviz";
    return;
  }
  if (gvLayout(context.get(), graph.get(), "dot") != 0) {
    *failure = "Graphviz could not lay the graph out";
    return;
  }
  if (FILE* out = std::fopen(path->c_str(), "wb"); !out) {
    *failure = "cannot write " + *path + ": " + std::strerror(errno);
  } else {
    if (gvRender(context.get(), graph.get(), png ? "png" : "svg", out) != 0)
      *failure = "Graphviz could not draw " + *path;
    if (std::fclose(out) != 0 && failure->empty())
      *failure = "cannot write " + *path + ": " + std::strerror(errno);
  }
  gvFreeLayout(context.get(), graph.get());
}
