/*
 * Runs slot matching and the sentence searches on small hand-written knowledge texts whose results
 * can be followed by eye. Each test fills a new DialogueState, calls MatchSlot, CollectMatches or
 * CollectChainMatches on it, and compares the verdicts, the collected rows or the fields left
 * behind. Words are written in UTF-8 and converted on the way in, so expected rows are converted
 * too and compared as bytes. A search does not reset MatchCount, so a test that searches twice
 * either clears it or expects the rows to add up.
 */
#include "reasoning/matcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "record/dialogue_state.h"
#include "support/knowledge_text.h"
#include "text/literal.h"

namespace {

SjisString S(const char* utf8) { return Sjis(utf8); }

using Row = std::vector<std::string>;  // subject, verb, predicate, UTF-8

class MatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { state_ = std::make_unique<DialogueState>(); }

  // LastNamePair is the index of the last row in use, not a count: two pairs give 1, and an empty
  // list gives -1, which means no rows at all.
  void SetNamePairs(const std::vector<std::pair<SjisString, SjisString>>& pairs) {
    NamePairList& names = state_->Names.Write();
    for (size_t r = 0; r < pairs.size(); ++r) {
      names.NamePairs(static_cast<int>(r), 0) = pairs[r].first;
      names.NamePairs(static_cast<int>(r), 1) = pairs[r].second;
    }
    names.LastNamePair = static_cast<int>(pairs.size()) - 1;
  }

  // Tries slot 2 alone. MatchFlag starts at 7, which is no verdict, so the check for -1 (fits) or
  // 0 (does not fit) also proves that MatchSlot wrote its answer.
  bool SlotFits(const SjisString& pattern, const SjisString& word, const SjisString& query = {}) {
    state_->Pattern[2] = pattern;
    state_->Words[2] = word;
    state_->QueryWords[2] = query;
    state_->MatchFlag = 7;
    MatchSlot(*state_, *state_, *state_, 2);
    EXPECT_TRUE(state_->MatchFlag == -1 || state_->MatchFlag == 0) << state_->MatchFlag;
    return state_->MatchFlag == -1;
  }

  void SetPattern(const char* p1, const char* p2, const char* p3) {
    state_->Pattern[1] = S(p1);
    state_->Pattern[2] = S(p2);
    state_->Pattern[3] = S(p3);
  }

  void SetKeySlots(const char* k1, const char* k2, const char* k3) {
    state_->KeySlots[1] = S(k1);
    state_->KeySlots[2] = S(k2);
    state_->KeySlots[3] = S(k3);
  }

  // Entries start at column 1, since the chain search does not read column 0. Columns behind the
  // last entry are left alone; in a new state they are empty and so end the list.
  void SetChainList(int row, const std::vector<std::string>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
      state_->ChainTable(row, static_cast<int>(i) + 1) = Sjis(entries[i]);
    }
  }

  // Takes just the first MatchCount rows; the words of a row stand in columns 1 to 3.
  std::vector<Row> Result() const {
    std::vector<Row> rows;
    for (int i = 0; i < state_->MatchCount; ++i) {
      Row row;
      for (int k = 1; k <= 3; ++k) row.push_back(state_->Matches(i, k).Bytes());
      rows.push_back(row);
    }
    return rows;
  }

  static std::vector<Row> Rows(const std::vector<Row>& utf8_rows) {
    std::vector<Row> rows;
    for (const Row& row : utf8_rows) {
      Row converted;
      for (const std::string& word : row) converted.push_back(Sjis(word).Bytes());
      rows.push_back(converted);
    }
    return rows;
  }

  std::unique_ptr<DialogueState> state_;
};

struct SlotCase {
  const char* label;
  SjisString pattern;
  SjisString query;
  SjisString word;
  bool fits;
};

// An empty pattern fits whatever word is stored, "?" leaves the decision to the query word, and a
// plain pattern needs equality. The query is walked in two-byte units without going back: "＊のお友達"
// takes the first の of "のんたんのお友達", meets ん where お is due, and fails. In "a明日の天気" the 天 starts at
// byte 7, counted from 0, between two unit starts, so "＊天気" misses it.
TEST_F(MatcherTest, EmptyAndWildcardSlots) {
  const SlotCase cases[] = {
      {"empty slot, word", {}, {}, S("鳥"), true},
      {"empty slot, empty word", {}, {}, {}, true},
      {"lone asterisk, word", S("?"), S("＊"), S("鳥"), true},
      {"lone asterisk, empty word", S("?"), S("＊"), {}, true},
      {"stored question mark fits at once", S("?"), S("x"), S("?"), true},
      {"asterisk then tail", S("?"), S("＊天気"), S("明日の天気"), true},
      {"head then asterisk", S("?"), S("明日＊"), S("明日の天気"), true},
      {"asterisks round a unit", S("?"), S("＊の＊"), S("明日の天気"), true},
      {"asterisk run acts as one", S("?"), S("＊＊天気"), S("明日の天気"), true},
      {"tail is not a head", S("?"), S("天気＊"), S("明日の天気"), false},
      {"rest of the stored word ignored", S("?"), S("明日"), S("明日の天気"), true},
      {"pattern longer than the word", S("?"), S("明日の天気"), S("明日"), false},
      {"no going back, later unit", S("?"), S("＊お友達"), S("のんたんのお友達"), true},
      {"no going back, first の taken", S("?"), S("＊のお友達"), S("のんたんのお友達"), false},
      {"half-width byte shifts the units", S("?"), S("＊天気"), S("a明日の天気"), false},
      {"empty query fits only the empty word", S("?"), {}, {}, true},
      {"empty query, word", S("?"), {}, S("a"), false},
      {"plain word equal", S("鳥"), {}, S("鳥"), true},
      {"plain word other", S("鳥"), {}, S("鳥類"), false},
  };
  for (const SlotCase& c : cases)
    EXPECT_EQ(SlotFits(c.pattern, c.word, c.query), c.fits) << c.label;
}

// One occurrence of a name in the stored word is replaced by its partner, and the result must
// equal the pattern. "のんたんとのんたん" can become "あなたとのんたん" or "のんたんとあなた", but "あなたとあなた" would take two
// replacements and does not fit.
TEST_F(MatcherTest, NamePairsReplaceOneOccurrence) {
  SetNamePairs({{S("のんたん"), S("あなた")}, {S("あなた"), S("のんたん")}});
  const SlotCase cases[] = {
      {"name inside a word", S("あなたのお友達"), {}, S("のんたんのお友達"), true},
      {"the other way", S("のんたんのお友達"), {}, S("あなたのお友達"), true},
      {"the whole word", S("あなた"), {}, S("のんたん"), true},
      {"both occurrences at once", S("あなたとあなた"), {}, S("のんたんとのんたん"), false},
      {"first occurrence", S("あなたとのんたん"), {}, S("のんたんとのんたん"), true},
      {"second occurrence", S("のんたんとあなた"), {}, S("のんたんとのんたん"), true},
      {"no name in the word", S("あなた"), {}, S("鳥"), false},
      {"the empty word has no positions", S("あなた"), {}, {}, false},
  };
  for (const SlotCase& c : cases) EXPECT_EQ(SlotFits(c.pattern, c.word), c.fits) << c.label;
}

// Names are looked for at bytes, not characters. "ああ" is 82 A0 82 A0, so the name A0 82 stands at
// byte 1, and putting X there gives 82 X A0. The empty name goes in before byte 0 or byte 1 of
// "ab", but not at byte 2, the end.
TEST_F(MatcherTest, NamePairsGoFromColumnZeroToColumnOneAtEveryByte) {
  SetNamePairs({{S("のんたん"), S("あなた")},
                {SjisString("\xA0\x82"), SjisString("X")},
                {{}, SjisString("y")}});
  const SlotCase cases[] = {
      {"column 0 to column 1", S("あなた"), {}, S("のんたん"), true},
      {"never column 1 to column 0", S("のんたん"), {}, S("あなた"), false},
      {"name across a character boundary", SjisString("\x82X\xA0"), {}, S("ああ"), true},
      {"empty name inserted before the first byte", SjisString("yab"), {}, SjisString("ab"), true},
      {"empty name inserted before the last byte", SjisString("ayb"), {}, SjisString("ab"), true},
      {"empty name never after the last byte", SjisString("aby"), {}, SjisString("ab"), false},
  };
  for (const SlotCase& c : cases) EXPECT_EQ(SlotFits(c.pattern, c.word), c.fits) << c.label;
}

TEST_F(MatcherTest, RowsPastTheLastNamePairAreNotRead) {
  SetNamePairs({{S("のんたん"), S("あなた")}});
  // Row 0 still holds its names, so the failed fit shows that LastNamePair decides what is read,
  // not the content of the rows.
  state_->Names.Write().LastNamePair = -1;
  EXPECT_FALSE(SlotFits(S("あなた"), S("のんたん")));
}

TEST_F(MatcherTest, EmptyPatternCollectsEveryStoredSentenceInOrder) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n猫　すき\r\n　は　ｘ\r\n\r\nｙ\r\n");
  SetPattern("", "", "");
  CollectMatches(*state_, *state_, *state_);
  // The empty line runs into the next one.
  EXPECT_EQ(Result(),
            Rows({{"鳥", "は", "動物"}, {"猫", "すき", ""}, {"", "は", "ｘ"}, {"\r\nｙ", "", ""}}));
  EXPECT_EQ(state_->MatchFlag, -1);
}

// The result takes the stored words, not the pattern: のんたん fits あなた through the name pair but is
// collected as のんたん. The last sentence fails on 猫, which leaves MatchFlag at 0 although two rows
// were found.
TEST_F(MatcherTest, CollectsTheStoredWordsAndLeavesTheLastVerdict) {
  SetNamePairs({{S("のんたん"), S("あなた")}});
  LoadKnowledgeText(*state_, "のんたん　すき　鳥\r\nあなた　すき　鳥\r\n猫　すき　鳥\r\n");
  SetPattern("あなた", "すき", "鳥");
  // The search reads the index; the reader's fields keep what they held.
  state_->ReadPos = 7;
  state_->Words[1] = S("前");
  state_->WordCount = 2;
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"のんたん", "すき", "鳥"}, {"あなた", "すき", "鳥"}}));
  EXPECT_EQ(state_->MatchFlag, 0);
  EXPECT_EQ(state_->ReadPos, 7);
  EXPECT_EQ(state_->Words[1], S("前"));
  EXPECT_EQ(state_->WordCount, 2);
}

// With "＊" as InputWords[2], a sentence whose verb is は is passed over even where the pattern asks
// for は, so the second search finds nothing.
TEST_F(MatcherTest, QuestionWordInTheVerbSlotSkipsIsSentences) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n鳥　すき　虫\r\n");
  state_->InputWords[2] = S("＊");
  SetPattern("鳥", "", "");
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"鳥", "すき", "虫"}}));
  SetPattern("鳥", "は", "");
  state_->MatchCount = 0;
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(state_->MatchCount, 0);
}

// 猫 comes first in the result although 鳥 comes first in the text, because the second search
// appends behind the rows of the first.
TEST_F(MatcherTest, SearchesWithoutResetAccumulate) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n猫　すき　魚\r\n");
  SetPattern("猫", "", "");
  CollectMatches(*state_, *state_, *state_);
  SetPattern("鳥", "", "");
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"猫", "すき", "魚"}, {"鳥", "は", "動物"}}));
}

TEST_F(MatcherTest, EmptyTextReadsNothing) {
  state_->MatchCount = 3;
  state_->ReadPos = 40;
  state_->Words[1] = S("前");
  SetPattern("", "", "");
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(state_->MatchCount, 3);
  EXPECT_EQ(state_->ReadPos, 40);
  EXPECT_EQ(state_->MatchFlag, 0);
  EXPECT_EQ(state_->Words[1], S("前"));
}

// 600 one-word sentences meet a table of 512 rows. Rows count from 0 and the sentences from 1, so
// row 511 holds "512". A second search on the full table neither adds a row nor overwrites the
// last one.
TEST_F(MatcherTest, ResultStopsAtTheLastRowOfTheTable) {
  std::string text;
  for (int i = 1; i <= 600; ++i) text += std::to_string(i) + "\r\n";
  LoadKnowledgeText(*state_, text);
  SetPattern("", "", "");
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(state_->MatchCount, 512);
  EXPECT_EQ(state_->Matches(511, 1), SjisString("512"));
  CollectMatches(*state_, *state_, *state_);
  EXPECT_EQ(state_->MatchCount, 512);
  EXPECT_EQ(state_->Matches(511, 1), SjisString("512"));
}

TEST_F(MatcherTest, ChainSearchTriesEverySubjectWithEveryPredicate) {
  // The text lists the sentences in the reverse of the expected order, so the result shows that
  // the order comes from the two lists, with one whole search for each pair.
  LoadKnowledgeText(*state_, "Ｙ　すき　Ｑ\r\nＸ　すき　Ｑ\r\nＹ　すき　Ｐ\r\nＸ　すき　Ｐ\r\n");
  SetKeySlots("*", "すき", "*");
  SetChainList(0, {"Ｘ", "Ｙ"});
  SetChainList(1, {"Ｐ", "Ｑ"});
  CollectChainMatches(*state_, *state_, *state_);
  // Predicates in the outer loop, subjects in the inner one.
  EXPECT_EQ(Result(), Rows({{"Ｘ", "すき", "Ｐ"},
                            {"Ｙ", "すき", "Ｐ"},
                            {"Ｘ", "すき", "Ｑ"},
                            {"Ｙ", "すき", "Ｑ"}}));
  // Pattern keeps the words of the last pass, the last subject with the last predicate.
  EXPECT_EQ(state_->Pattern[1], S("Ｙ"));
  EXPECT_EQ(state_->Pattern[2], S("すき"));
  EXPECT_EQ(state_->Pattern[3], S("Ｑ"));
}

TEST_F(MatcherTest, ChainSearchFindsTheWiderSubject) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n鳥　すき　タピオカ\r\n");
  SetKeySlots("*", "すき", "*");
  SetChainList(0, {"ぽにるん", "鳥"});
  SetChainList(1, {"タピオカ"});
  CollectChainMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"鳥", "すき", "タピオカ"}}));
}

// The lists set the number of passes even when no key slot is "*": three entries in row 0 and one
// pass for the empty row 1 make three searches with two hits each, six rows.
TEST_F(MatcherTest, PlainKeySlotsRepeatTheSearchForEveryChainEntry) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n猫　すき　魚\r\n鳥　すき　虫\r\n");
  SetKeySlots("鳥", "", "");
  SetChainList(0, {"a", "b", "c"});
  CollectChainMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"鳥", "は", "動物"},
                            {"鳥", "すき", "虫"},
                            {"鳥", "は", "動物"},
                            {"鳥", "すき", "虫"},
                            {"鳥", "は", "動物"},
                            {"鳥", "すき", "虫"}}));
}

// Column 1 is used before the first test for an empty column, so empty lists still give one pass,
// whose empty patterns fit both sentences.
TEST_F(MatcherTest, ChainSearchWithEmptyListsRunsOnce) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n猫　すき　魚\r\n");
  SetKeySlots("*", "", "*");
  CollectChainMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"鳥", "は", "動物"}, {"猫", "すき", "魚"}}));
}

// The first pass has an empty subject and finds both sentences; the second has 猫 and finds one,
// three rows in all.
TEST_F(MatcherTest, ChainSearchTakesColumnOneEvenWhenEmpty) {
  LoadKnowledgeText(*state_, "鳥　は　動物\r\n猫　すき　魚\r\n");
  SetKeySlots("*", "", "");
  SetChainList(0, {"", "猫"});
  CollectChainMatches(*state_, *state_, *state_);
  EXPECT_EQ(Result(), Rows({{"鳥", "は", "動物"}, {"猫", "すき", "魚"}, {"猫", "すき", "魚"}}));
}

// 511 entries fill columns 1 to 511 and leave no empty column to end the list, so the loop has to
// stop by column number. Each pass finds b and then c, so the 512 rows are full after 256 passes,
// with b in row 510 and c in row 511.
TEST_F(MatcherTest, ChainSearchOverAFullRowStopsAtItsLastColumn) {
  LoadKnowledgeText(*state_, "a　は　b\r\na　は　c\r\n");
  SetKeySlots("*", "", "");
  SetChainList(0, std::vector<std::string>(511, "a"));
  CollectChainMatches(*state_, *state_, *state_);
  EXPECT_EQ(state_->MatchCount, 512);
  EXPECT_EQ(state_->Matches(510, 3), SjisString("b"));
  EXPECT_EQ(state_->Matches(511, 3), SjisString("c"));
}

}  // namespace
