/*
 * Holds the parts of map output that need no Graphviz: telling the format from the file name and
 * writing DOT text.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "map/map_layout.h"

std::optional<MapFormat> MapFormatOf(const std::string& path) {
  // Only the last dot counts: "map.old.SVG" asks for svg.
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  // The lambda takes unsigned char because tolower is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "svg") return MapFormat::Svg;
  if (extension == "png") return MapFormat::Png;
  if (extension == "dot" || extension == "gv") return MapFormat::Dot;
  return std::nullopt;
}

std::string WriteDotFile(const std::string& dot, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << dot;
  // Closing flushes the buffer, so a late write error still shows in the test below.
  out.close();
  if (out) return {};
  return "cannot write " + path + ": " + std::strerror(errno);
}
