/*
 * Checks how the contents of a knowledge file become a graph of words and arrows, how that graph
 * is cut down around one word, and how it is written as DOT text. GraphOfKnowledge builds the
 * graph from a header and CP932 lines; AroundWord and GraphInDot each start from such a graph.
 * Arrows refer to words by index, so the helpers turn indexes back into UTF-8 words for
 * comparison.
 */
#include "map/knowledge_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/knowledge_header.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

// Takes UTF-8 and stores CP932, the encoding the graph keeps its words in. With an empty name the
// graph has no user word.
KnowledgeFileContents Contents(std::string_view name_utf8, std::string_view lines_utf8) {
  KnowledgeFileContents contents;
  contents.header = KnowledgeHeader(Sjis(name_utf8).Bytes());
  contents.text = Sjis(lines_utf8).Bytes();
  return contents;
}

// The arrows as "from -(between)-> to" in UTF-8, "=" for the "は" ones.
std::vector<std::string> Arrows(const KnowledgeGraph& graph) {
  std::vector<std::string> arrows;
  for (const KnowledgeGraph::Arrow& arrow : graph.arrows) {
    arrows.push_back(Cp932ToUtf8(graph.words[static_cast<size_t>(arrow.from)]) +
                     (arrow.is ? " =" : " -") + Cp932ToUtf8(arrow.between) + "-> " +
                     Cp932ToUtf8(graph.words[static_cast<size_t>(arrow.to)]));
  }
  return arrows;
}

// The index counts in this graph's words, so a cut graph has to be passed with its own focus or
// user.
std::string Word(const KnowledgeGraph& graph, std::optional<int> word) {
  return word ? Cp932ToUtf8(graph.words[static_cast<size_t>(*word)]) : "(none)";
}

TEST(KnowledgeMapTest, EachSentenceIsAnArrowFromItsFirstWordToItsLast) {
  const KnowledgeGraph graph =
      GraphOfKnowledge(Contents("はなこ",
                                "はなこ　は　あなた\r\n"
                                "あなた　は　はなこ\r\n"
                                "☆はなこ　は　あなたの名前\r\n"  // the registration's bookkeeping
                                "あなたの名前　は　☆はなこ\r\n"
                                "ぽにるん　は　うさぎ\r\n"
                                "うさぎ　すき　にんじん　です\r\n"  // four words: two between
                                "ぽにるん　は　うさぎ　だよ\r\n"
                                "ぽにるん　は　うさぎ\r\n"  // the same sentence again: one arrow
                                "ひとこと\r\n"              // no sentence
                                "ふたつ　の\r\n"
                                "から　は　\r\n"
                                "\r\n"));
  // Arrows keep the order of the lines. A は right after the first word makes the = kind even when
  // more words follow, as before だよ. Lines with fewer than three filled words add nothing.
  EXPECT_EQ(Arrows(graph), (std::vector<std::string>{
                               "はなこ =は-> あなた",
                               "あなた =は-> はなこ",
                               "ぽにるん =は-> うさぎ",
                               "うさぎ -すき　にんじん-> です",
                               "ぽにるん -は　うさぎ-> だよ",
                           }));
  EXPECT_EQ(Word(graph, graph.user), "はなこ");
  EXPECT_EQ(Word(graph, graph.persona), "ぽにるん");
  EXPECT_EQ(Word(graph, graph.focus), "(none)");
  // はなこ, あなた, ぽにるん, うさぎ, です and だよ; a word that stands only in between, such as にんじん, is no node.
  EXPECT_EQ(graph.words.size(), 6u);
}

TEST(KnowledgeMapTest, AFocusKeepsWhatLiesWithinTwoArrowsEitherWay) {
  // A chain A → B → C → D → E → F, a side arrow X → B, and G → H apart.
  const KnowledgeGraph graph = GraphOfKnowledge(Contents(
      "",
      "A　は　B\r\nB　は　C\r\nC　は　D\r\nD　は　E\r\nE　は　F\r\nX　すき　B\r\nG　は　H\r\n"));
  // D and E are reached along the arrows, B, A and X against them. F is three arrows away, so E →
  // F goes too.
  const std::optional<KnowledgeGraph> near = AroundWord(graph, "C");
  ASSERT_TRUE(near);
  EXPECT_EQ(Arrows(*near), (std::vector<std::string>{"A =は-> B", "B =は-> C", "C =は-> D",
                                                     "D =は-> E", "X -すき-> B"}));
  EXPECT_EQ(Word(*near, near->focus), "C");
  EXPECT_EQ(Word(*near, near->user), "(none)");
  // An unknown word gives no graph at all, not an empty one.
  EXPECT_FALSE(AroundWord(graph, "Z"));
  EXPECT_EQ(Arrows(*AroundWord(graph, "H")), std::vector<std::string>{"G =は-> H"});
}

TEST(KnowledgeMapTest, TheDotGraphDrawsTheChainsApartAndMarksWhoIsWho) {
  const KnowledgeGraph graph = GraphOfKnowledge(
      Contents("はなこ", "はなこ　は　あなた\r\nぽにるん　すき　\"にん\\じん\"\r\n"));
  const std::string dot = GraphInDot(graph);
  // Nodes are numbered by first appearance. は arrows are blue, others grey and dashed. A quote or
  // backslash inside a word gets a backslash before it, as DOT strings need.
  for (const char* part : {
           "fontname=\"Unifont-JP\"",
           "w0 [label=\"はなこ\", style=\"rounded,filled,bold\", fillcolor=\"#ffd6e0\"",
           "w1 [label=\"あなた\"];",
           "w2 [label=\"ぽにるん\", style=\"rounded,filled,bold\", fillcolor=\"#fff2a8\"",
           "w3 [label=\"\\\"にん\\\\じん\\\"\"];",
           "w0 -> w1 [xlabel=\"は\", color=\"#1f5fbf\"",
           "w2 -> w3 [xlabel=\"すき\", color=\"#8a8a8a\", fontcolor=\"#555555\", style=dashed];",
       }) {
    EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
  }
}

}  // namespace
