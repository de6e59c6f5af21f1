/*
 * Turns the contents of a knowledge file into text, the name line first and then the stored lines,
 * split at CR LF and escaped by WriteLineText.
 */
#include "exchange/knowledge_export.h"

#include <string_view>

std::string KnowledgeAsText(const KnowledgeFileContents& contents, TextEncoding encoding) {
  const SjisString name = NameInHeader(contents.header);
  std::string text =
      name.Empty() ? "# name:\n" : "# name: " + WriteLineText(name.View(), encoding) + "\n";
  const std::string_view area = contents.text;
  for (size_t start = 0; start < area.size();) {
    size_t end = area.find("\r\n", start);
    if (end == std::string_view::npos) end = area.size();  // a last line without its line end
    text += WriteLineText(area.substr(start, end - start), encoding) + "\n";
    // Skips the CR LF; after an unended last line this lands past area.size(), which ends the
    // loop.
    start = end + 2;
  }
  return text;
}
