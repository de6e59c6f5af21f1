/*
 * Turns the stored sentences into a graph and prints it as DOT text. GraphOfKnowledge gives each
 * distinct word a number, its index in `words`, and the arrows and the user, persona and focus
 * marks refer to words by that number. AroundWord copies part of such a graph under fresh numbers,
 * and GraphInDot prints either kind, naming the nodes w0, w1 and so on. Words stay in CP932 until
 * they are quoted for the output.
 */
#include "map/knowledge_map.h"

#include <map>
#include <queue>
#include <set>
#include <string_view>
#include <tuple>

#include "knowledge/sentence_reader.h"
#include "text/charset.h"
#include "text/literal.h"
#include "text/shared_texts.h"

namespace {

// The font of the screen's glyphs as fontconfig names it.
constexpr std::string_view kFont = "Unifont-JP";
// The most arrows that all take part in ranking the words.
constexpr size_t kRankedArrows = 400;

// A registration line that only keeps the name: a word "☆" + name, or "あなたの名前".
bool IsBookkeeping(const std::vector<std::string_view>& words) {
  static const SjisString star = Sjis("☆");
  static const SjisString name_word = Sjis("あなたの名前");
  for (const std::string_view word : words) {
    if (word.starts_with(star.View()) || word == name_word.View()) return true;
  }
  return false;
}

// A DOT string: the text in UTF-8 between double quotes.
std::string Quoted(std::string_view cp932) {
  std::string quoted = "\"";
  // The escaping has to follow the conversion: in CP932 a backslash byte can be the second half of
  // a character (表 is 95 5C), while in UTF-8 it stands only for itself.
  for (const char c : Cp932ToUtf8(cp932)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

KnowledgeGraph GraphOfKnowledge(const KnowledgeFileContents& contents) {
  KnowledgeGraph graph;
  std::map<std::string, int> numbers;
  const auto number = [&](std::string_view word) {
    // emplace leaves a known word's entry alone, so its first number comes back. A new word gets
    // the current size of `words`, which is the index it is then stored at.
    const auto [at, added] =
        numbers.emplace(std::string(word), static_cast<int>(graph.words.size()));
    if (added) graph.words.emplace_back(word);
    return at->second;
  };
  std::set<std::tuple<int, int, std::string>> seen;
  const std::string_view text = contents.text;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> words = WordsOfLine(text.substr(start, end - start));
    // After a last line without CR LF this lands two past the end of the text, which ends the
    // loop.
    start = end + 2;
    if (words.size() < 3 || words.front().empty() || words.back().empty() || IsBookkeeping(words))
      continue;
    std::string between;
    for (size_t i = 1; i + 1 < words.size(); ++i) {
      if (i > 1) between += WordSeparator().Bytes();
      between += words[i];
    }
    // Words are numbered only here, so a skipped line leaves no node without an arrow. The braces
    // evaluate from left to right, so the first word is numbered before the last.
    KnowledgeGraph::Arrow arrow{number(words.front()), number(words.back()), between,
                                between == VerbIs().Bytes()};
    if (seen.emplace(arrow.from, arrow.to, arrow.between).second) graph.arrows.push_back(arrow);
  }
  const SjisString name = NameInHeader(contents.header);
  // The user is marked only when the name begins or ends some kept sentence; otherwise `user`
  // stays unset.
  if (const auto found = numbers.find(name.Bytes()); !name.Empty() && found != numbers.end())
    graph.user = found->second;
  if (const auto found = numbers.find(Sjis("ぽにるん").Bytes()); found != numbers.end())
    graph.persona = found->second;
  return graph;
}

std::optional<KnowledgeGraph> AroundWord(const KnowledgeGraph& graph, const std::string& word) {
  int centre = -1;
  for (size_t i = 0; i < graph.words.size(); ++i)
    if (graph.words[i] == word) centre = static_cast<int>(i);
  if (centre < 0) return std::nullopt;
  // Arrows away from the word, either way round.
  std::vector<std::vector<int>> neighbours(graph.words.size());
  // Each arrow is entered at both its ends, so the search below also walks against its direction.
  for (const KnowledgeGraph::Arrow& arrow : graph.arrows) {
    neighbours[static_cast<size_t>(arrow.from)].push_back(arrow.to);
    neighbours[static_cast<size_t>(arrow.to)].push_back(arrow.from);
  }
  // 3 stands for "further than two": the search never writes a larger distance, and words it does
  // not reach keep it.
  std::vector<int> distance(graph.words.size(), 3);
  distance[static_cast<size_t>(centre)] = 0;
  std::queue<int> next;
  next.push(centre);
  while (!next.empty()) {
    const int at = next.front();
    next.pop();
    for (const int other : neighbours[static_cast<size_t>(at)]) {
      if (distance[static_cast<size_t>(other)] <= distance[static_cast<size_t>(at)] + 1) continue;
      distance[static_cast<size_t>(other)] = distance[static_cast<size_t>(at)] + 1;
      // Words at distance 2 are not expanded, which is what stops the search there.
      if (distance[static_cast<size_t>(other)] < 2) next.push(other);
    }
  }
  // The words kept are renumbered in their old order.
  KnowledgeGraph near;
  std::vector<int> renumbered(graph.words.size(), -1);
  const auto keep = [&](int old) {
    // -1 marks a word not taken over yet; the first kept arrow that names it gives it the next
    // free number.
    int& fresh = renumbered[static_cast<size_t>(old)];
    if (fresh < 0) {
      fresh = static_cast<int>(near.words.size());
      near.words.push_back(graph.words[static_cast<size_t>(old)]);
    }
    return fresh;
  };
  for (const KnowledgeGraph::Arrow& arrow : graph.arrows) {
    const int first = distance[static_cast<size_t>(arrow.from)];
    const int second = distance[static_cast<size_t>(arrow.to)];
    // In a chain A→B→C→D around A the distances are 0, 1, 2 and 3: A→B and B→C stay, C→D goes. An
    // arrow between two words that are both at distance 2 goes as well.
    if (std::min(first, second) > 1 || std::max(first, second) > 2) continue;
    near.arrows.push_back({keep(arrow.from), keep(arrow.to), arrow.between, arrow.is});
  }
  near.focus = keep(centre);
  // A mark is carried over only when its word was kept, and under the word's new number.
  if (graph.user && renumbered[static_cast<size_t>(*graph.user)] >= 0)
    near.user = renumbered[static_cast<size_t>(*graph.user)];
  if (graph.persona && renumbered[static_cast<size_t>(*graph.persona)] >= 0)
    near.persona = renumbered[static_cast<size_t>(*graph.persona)];
  return near;
}

std::string GraphInDot(const KnowledgeGraph& graph) {
  const std::string font(kFont);
  // In a big graph only the "は" arrows rank the words, the others are drawn across: ranked
  // too, the arrows that span a chain of hundreds of steps take the layout a minute.
  const bool others_rank = graph.arrows.size() <= kRankedArrows;
  std::string dot = "digraph knowledge {\n";
  dot += "  graph [rankdir=LR, fontname=\"" + font +
         "\", fontsize=12, nodesep=0.25, ranksep=0.6, forcelabels=true];\n";
  dot += "  graph [label=\"ぽにるんが知っていること　（青い矢印：「は」の文）\", labelloc=t];\n";
  dot += "  node [shape=box, style=\"rounded\", fontname=\"" + font + "\", fontsize=12];\n";
  dot += "  edge [fontname=\"" + font + "\", fontsize=12];\n";
  for (size_t i = 0; i < graph.words.size(); ++i) {
    const int word = static_cast<int>(i);
    dot += "  w" + std::to_string(i) + " [label=" + Quoted(graph.words[i]);
    // An unset optional equals no number, so a missing mark matches no word. The order decides for
    // a word with several marks: a focus that is also the user gets the user's colour.
    if (word == graph.user) {
      dot += ", style=\"rounded,filled,bold\", fillcolor=\"#ffd6e0\", peripheries=2";
    } else if (word == graph.persona) {
      dot += ", style=\"rounded,filled,bold\", fillcolor=\"#fff2a8\", peripheries=2";
    } else if (word == graph.focus) {
      dot += ", style=\"rounded,filled\", fillcolor=\"#d8f0d0\"";
    }
    dot += "];\n";
  }
  for (const KnowledgeGraph::Arrow& arrow : graph.arrows) {
    // Labels placed beside the laid-out arrows (xlabel) cost the layout nothing.
    dot += "  w" + std::to_string(arrow.from) + " -> w" + std::to_string(arrow.to) +
           " [xlabel=" + Quoted(arrow.between);
    dot += arrow.is ? ", color=\"#1f5fbf\", fontcolor=\"#1f5fbf\", penwidth=2.2, weight=4"
                    : ", color=\"#8a8a8a\", fontcolor=\"#555555\", style=dashed";
    // constraint=false takes the arrow out of the ranking; with exactly 400 arrows all of them
    // still rank.
    if (!arrow.is && !others_rank) dot += ", constraint=false";
    dot += "];\n";
  }
  return dot + "}\n";
}
