/*
 * Checks that a search reflects the current text and name pairs even when an earlier search has
 * already indexed other contents. Each case writes the knowledge, searches once, overwrites the
 * knowledge and searches again with the same pattern. The two searches share one DialogueState, so
 * anything kept from the first could show up in the second.
 */
#include "reasoning/knowledge_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reasoning/matcher.h"
#include "record/dialogue_state.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

using Rows = std::vector<std::string>;  // the collected sentences, words joined by "/", UTF-8

// What the knowledge holds before and after one write, and what a search finds after it.
struct WriteCase {
  const char* what;
  const char* text_before;
  bool pairs_before;  // のんたん → あなた
  const char* text_after;
  bool pairs_after;
  Rows found_after;
};

// The text and the pairs written as the record's writers write them, nothing else done.
void WriteKnowledge(DialogueState& state, const char* utf8, bool pairs) {
  const SjisString bytes = Sjis(utf8);
  StoredText& text = state.Text.Write();
  // TextBuffer counts from 0, At from 1. Bytes beyond the new length are not cleared here: in the
  // case of the cut text the あなた sentence is dropped by TextLength alone.
  for (int i = 0; i < ByteLength(bytes); ++i) text.TextBuffer[i] = bytes.At(i + 1);
  text.TextLength = ByteLength(bytes);
  NamePairList& names = state.Names.Write();
  names.NamePairs(0, 0) = Sjis("のんたん");
  names.NamePairs(0, 1) = Sjis("あなた");
  // The pair's words are written either way; only this index decides whether they count, with 0
  // for one pair and -1 for none.
  names.LastNamePair = pairs ? 0 : -1;
}

Rows FoundFor(DialogueState& state, const char* p1, const char* p2, const char* p3) {
  state.Pattern[1] = Sjis(p1);
  state.Pattern[2] = Sjis(p2);
  state.Pattern[3] = Sjis(p3);
  state.MatchCount = 0;
  CollectMatches(state, state, state);
  Rows rows;
  for (int i = 0; i < state.MatchCount; ++i) {
    rows.push_back(Cp932ToUtf8(state.Matches(i, 1).Bytes()) + "/" +
                   Cp932ToUtf8(state.Matches(i, 2).Bytes()) + "/" +
                   Cp932ToUtf8(state.Matches(i, 3).Bytes()));
  }
  return rows;
}

// The first case keeps the length and changes one word, so comparing lengths would not reveal the
// write. With the pair in force, a search for あなた also finds the のんたん sentence, and the row shows
// the word as stored.
TEST(KnowledgeIndexTest, EveryWriteOfTheTextOrThePairsIsSeenByTheNextSearch) {
  const char* const two_owners = "のんたん　すき　鳥\r\nあなた　すき　鳥\r\n";
  const WriteCase cases[] = {
      {"another sentence of the same length",
       "あなた　すき　空\r\n",
       false,
       "あなた　すき　鳥\r\n",
       false,
       {"あなた/すき/鳥"}},
      {"the text cut", two_owners, false, "のんたん　すき　鳥\r\n", false, {}},
      {"the text grown",
       "あなた　すき　空\r\n",
       false,
       "あなた　すき　空\r\nあなた　すき　鳥\r\n",
       false,
       {"あなた/すき/鳥"}},
      {"a pair written",
       two_owners,
       false,
       two_owners,
       true,
       {"のんたん/すき/鳥", "あなた/すき/鳥"}},
      {"the pairs emptied", two_owners, true, two_owners, false, {"あなた/すき/鳥"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = std::make_unique<DialogueState>();
    WriteKnowledge(*state, c.text_before, c.pairs_before);
    // The result is ignored, but the call is needed: without it the search below would be the
    // first on this state and could not expose an outdated index.
    FoundFor(*state, "あなた", "すき", "鳥");  // the index of the text before
    WriteKnowledge(*state, c.text_after, c.pairs_after);
    EXPECT_EQ(FoundFor(*state, "あなた", "すき", "鳥"), c.found_after);
  }
}

}  // namespace
