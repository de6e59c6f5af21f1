/*
 * Reads the knowledge file afresh at each call, turns it into a graph, narrows that to the
 * surroundings of the word the page names, and passes the result to the page's script as one JSON
 * string. The word arrives as UTF-8 and is looked up as CP932; the graph's words make the opposite
 * trip on their way out. Nothing is kept between calls.
 */
#include "knowledge_map_page.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/notice.h"
#include "knowledge/knowledge_file.h"
#include "map/knowledge_map.h"
#include "text/charset.h"

namespace {

// The word the map is drawn around, UTF-8; empty for the whole map.
EM_JS(void, PageMapFocus, (char* word, int size),
      { stringToUTF8(ponirunPage.mapFocus(), word, size); });
// The graph as JSON (see GraphInJson).
EM_JS(void, PageKnowledgeMap, (const char* json),
      { ponirunPage.knowledgeMap(JSON.parse(UTF8ToString(json))); });

// A JSON string of CP932 text, in UTF-8.
std::string JsonString(std::string_view cp932) {
  std::string quoted = "\"";
  // Escaping works on the converted text: the second byte of a CP932 character can be 0x5C, the
  // backslash (表 is 95 5C), and escaping before the conversion would tear it apart.
  for (const char c : Cp932ToUtf8(cp932)) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Tests whether a number is present, not its value, so word 0 gives "0" and only a missing one
// gives "null".
std::string JsonNumber(const std::optional<int>& word) {
  return word ? std::to_string(*word) : "null";
}

// {"words": [...], "arrows": [[from, to, between, is], ...], "user", "persona", "focus" (a
// word's number or null), "known": every word of the knowledge, to pick the focus from}.
std::string GraphInJson(const KnowledgeGraph& shown, const KnowledgeGraph& whole) {
  const auto list = [](const std::vector<std::string>& words) {
    std::string json = "[";
    for (size_t i = 0; i < words.size(); ++i) json += (i ? "," : "") + JsonString(words[i]);
    return json + "]";
  };
  std::string json = "{\"words\":" + list(shown.words) + ",\"arrows\":[";
  for (size_t i = 0; i < shown.arrows.size(); ++i) {
    const KnowledgeGraph::Arrow& arrow = shown.arrows[i];
    json += std::string(i ? "," : "") + "[" + std::to_string(arrow.from) + "," +
            std::to_string(arrow.to) + "," + JsonString(arrow.between) + "," +
            (arrow.is ? "true" : "false") + "]";
  }
  json += "],\"user\":" + JsonNumber(shown.user) + ",\"persona\":" + JsonNumber(shown.persona) +
          ",\"focus\":" + JsonNumber(shown.focus) + ",\"known\":" + list(whole.words) + "}";
  return json;
}

}  // namespace

void ShowKnowledgeMap(const char* knowledge_path) {
  KnowledgeFileContents contents;
  struct stat info {};
  // Only a file that does not exist is passed over in silence; after another stat error the read
  // is still tried, so that its refusal gets reported.
  if (stat(knowledge_path, &info) == 0 || errno != ENOENT) {
    if (const std::string refusal = ReadKnowledgeFileAt(knowledge_path, contents);
        !refusal.empty()) {
      SayOnStderr(refusal);
      // Drops whatever the refused read had filled in, so the map comes from empty contents.
      contents = {};
    }
  }
  const KnowledgeGraph whole = GraphOfKnowledge(contents);
  char focus[1024];
  PageMapFocus(focus, sizeof focus);
  std::optional<KnowledgeGraph> around;
  if (focus[0] != '\0') {
    // A word that CP932 cannot hold leaves `around` empty, and the whole graph is shown.
    if (const std::optional<std::string> word = Utf8ToCp932(focus))
      around = AroundWord(whole, *word);
  }
  PageKnowledgeMap(GraphInJson(around ? *around : whole, whole).c_str());
}
