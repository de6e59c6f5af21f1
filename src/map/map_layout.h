// map/map_layout.h — the graph of what she knows laid out and drawn into a file.
#pragma once

#include <optional>
#include <string>

enum class MapFormat { Svg, Png, Dot };

// The format a file's name asks for: .svg, .png or .dot, in any case.
std::optional<MapFormat> MapFormatOf(const std::string& path);

// Whether this build lays graphs out (with Graphviz).
bool CanLayOutMaps();

// Writes the DOT graph to `path`: as it stands for Dot, laid out by dot and drawn for Svg and
// Png. Empty when it did; else the reason.
std::string WriteMap(const std::string& dot, MapFormat format, const std::string& path);

// The DOT graph as it stands, as WriteMap writes the Dot format.
std::string WriteDotFile(const std::string& dot, const std::string& path);
