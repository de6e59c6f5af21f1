// map/knowledge_map.h — what she knows as a graph: each word a node, each stored sentence an
// arrow from its first word to its last, labelled with the words between.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "knowledge/knowledge_file.h"

struct KnowledgeGraph {
  struct Arrow {
    int from = 0;
    int to = 0;
    std::string between;  // the middle words, CP932, separated by "　"
    bool is = false;      // the verb is "は": a step of the chains she reasons along
  };
  std::vector<std::string> words;  // CP932, in order of first use
  std::vector<Arrow> arrows;       // each sentence once, in stored order
  std::optional<int> user;         // the registered name's word
  std::optional<int> persona;      // "ぽにるん"
  std::optional<int> focus;        // the word the picture is drawn around
};

// The graph of the stored sentences of at least three words; the registration's bookkeeping
// ("☆" + name　は　あなたの名前 and back) is left out.
KnowledgeGraph GraphOfKnowledge(const KnowledgeFileContents& contents);

// Only the arrows within two of `word` (CP932) and their words; nullopt when it is no word of
// the graph.
std::optional<KnowledgeGraph> AroundWord(const KnowledgeGraph& graph, const std::string& word);

// The graph in the DOT language, in UTF-8, for Graphviz's dot layout: the "は" arrows bold and
// blue, the others thin and grey; the user and ぽにるん filled; the Japanese font of the screen.
std::string GraphInDot(const KnowledgeGraph& graph);
