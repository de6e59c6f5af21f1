/*
 * Draws the map in steps: settle the format, read the file, build the graph, narrow it to the
 * focus, write it. A step that fails ends the run with status 1 and a message.
 */
#include "map/map_command.h"

#include <iostream>

#include "console/notice.h"
#include "knowledge/knowledge_file.h"
#include "map/knowledge_map.h"
#include "map/map_layout.h"
#include "text/charset.h"

int DrawKnowledgeMap(const std::string& file, const std::string& out, const std::string& focus) {
  // Settled first, so that a bad output name is refused before the knowledge file is touched.
  const std::optional<MapFormat> format = MapFormatOf(out);
  if (!format) {
    std::cerr << "ponirun: --map " << out << ": the picture is a .svg, .png or .dot file\n";
    return 1;
  }
  KnowledgeFileContents contents;
  if (const std::string refusal = ReadKnowledgeFileAt(file, contents); !refusal.empty()) {
    SayOnStderr(refusal);
    return 1;
  }
  std::optional<KnowledgeGraph> graph = GraphOfKnowledge(contents);
  if (!focus.empty()) {
    // A focus that has no CP932 form gets the same answer as an unknown word.
    const std::optional<std::string> word = Utf8ToCp932(focus);
    graph = word ? AroundWord(*graph, *word) : std::nullopt;
    if (!graph) {
      std::cerr << "ponirun: --focus " << focus << ": no stored sentence has this word\n";
      return 1;
    }
  }
  if (const std::string failure = WriteMap(GraphInDot(*graph), *format, out); !failure.empty()) {
    SayOnStderr(failure);
    return 1;
  }
  return 0;
}
