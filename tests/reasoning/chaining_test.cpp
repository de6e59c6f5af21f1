/*
 * Checks how subject and predicate keys become rows of ChainTable and are then widened through the
 * "は" sentences of the knowledge. A test loads its text if it needs any, seeds one or two keys,
 * runs PrepareChains when widening is examined, and reads the rows back as byte lists. Seeding
 * appends at ChainDepth, so the order of the Seed calls decides which rows a key takes. After
 * PrepareChains the subject list is expected in row 0 and the predicate list in row 1.
 */
#include "reasoning/chaining.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "record/dialogue_state.h"
#include "support/knowledge_text.h"
#include "text/literal.h"

namespace {

SjisString S(const char* utf8) { return Sjis(utf8); }

using List = std::vector<std::string>;  // the mark, then the entries from column 1, UTF-8

class ChainingTest : public ::testing::Test {
 protected:
  void SetUp() override { state_ = std::make_unique<DialogueState>(); }

  void Seed(const char* key, ChainSide side) {
    state_->ChainKey = S(key);
    state_->ChainSide = side;
    SeedChain(*state_, *state_);
  }

  // Column 0 and the list of the row: column 1, then up to the first empty column.
  List RowList(int row) const {
    List list{state_->ChainTable(row, 0).Bytes(), state_->ChainTable(row, 1).Bytes()};
    for (int c = 2; c < 512 && !state_->ChainTable(row, c).Empty(); ++c) {
      list.push_back(state_->ChainTable(row, c).Bytes());
    }
    return list;
  }

  // Takes UTF-8 literals and returns their Shift-JIS bytes, the form in which RowList reports the
  // cells.
  static List Utf8(const List& utf8) {
    List list;
    for (const std::string& word : utf8) list.push_back(Sjis(word).Bytes());
    return list;
  }

  std::unique_ptr<DialogueState> state_;
};

// RowList returns columns 0 and 1 even when they are empty, so an unused row compares equal to two
// empty strings, not to an empty list.
const List kEmptyRow = {"", ""};

// The word takes row 0 and the clause rows 1 to 3, hence depth 4. The marks of whole keys carry a
// leading space; those of the clause's parts do not.
TEST_F(ChainingTest, SeedingWritesOneRowForAWordAndThreeForAClause) {
  Seed("ぽにるん", ChainSide::Subject);
  Seed("「ぽにるん すき タピオカ」", ChainSide::Predicate);
  EXPECT_EQ(state_->ChainDepth, 4);
  EXPECT_EQ(RowList(0), Utf8({" 2", "ぽにるん"}));
  EXPECT_EQ(RowList(1), Utf8({" 0", "「ぽにるん すき タピオカ」"}));
  EXPECT_EQ(RowList(2), Utf8({"2", "ぽにるん"}));
  EXPECT_EQ(RowList(3), Utf8({"0", "タピオカ"}));
  EXPECT_EQ(state_->Pattern[2], S("すき"));
  EXPECT_EQ(state_->WordCount, 3);
  EXPECT_FALSE(state_->NotUnderstood);
}

TEST_F(ChainingTest, KeysOfOtherPartCountsAreNotUnderstood) {
  // The last key has three words but a doubled space; it is refused too, so the extra space is not
  // collapsed.
  const char* const keys[] = {"ぽにるん すき", "a b c d", "a b c d e f", "a  b c"};
  for (const char* key : keys) {
    state_ = std::make_unique<DialogueState>();
    Seed(key, ChainSide::Subject);
    EXPECT_TRUE(state_->NotUnderstood) << key;
    EXPECT_EQ(state_->ChainDepth, 0) << key;
    EXPECT_EQ(RowList(0), kEmptyRow) << key;
  }
}

// The outer parts lose the width of a bracket without a check that one is there. A full-width
// bracket is two bytes and "a" is one, so nothing remains, while the whole key stays intact in row
// 0.
TEST_F(ChainingTest, ClausePartsTooShortForTheirBracketsAreEmpty) {
  Seed("a すき c", ChainSide::Subject);
  EXPECT_EQ(state_->ChainDepth, 3);
  EXPECT_EQ(RowList(0), Utf8({" 2", "a すき c"}));
  EXPECT_EQ(RowList(1), Utf8({"2", ""}));
  EXPECT_EQ(RowList(2), Utf8({"0", ""}));
}

struct WideningCase {
  const char* label;
  const char* text;
  const char* key;
  ChainSide side;
  List row;  // the widened row 0, mark first
};

// In the second case Ａ gives Ｂ and Ｃ before either is followed further; depth first would give Ａ,
// Ｂ, Ｄ, Ｅ, Ｃ. Ｄ is reached from both Ｂ and Ｃ but entered once, and the same duplicate check ends
// the cycle of the first case.
TEST_F(ChainingTest, WideningFollowsIsSentencesBreadthFirst) {
  const WideningCase cases[] = {
      {"cycle adds nothing further",
       "ぽにるん　は　鳥\r\n鳥　は　ぽにるん\r\n",
       "ぽにるん",
       ChainSide::Subject,
       {" 2", "ぽにるん", "鳥"}},
      {"subject to what it is",
       "Ａ　は　Ｂ\r\nＡ　は　Ｃ\r\nＢ　は　Ｄ\r\nＣ　は　Ｄ\r\nＤ　は　Ｅ\r\n",
       "Ａ",
       ChainSide::Subject,
       {" 2", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"}},
      {"other verbs never widen", "鳥　すき　タピオカ\r\n", "鳥", ChainSide::Subject, {" 2", "鳥"}},
      {"exact equality only", "鳥たち　は　動物\r\n", "鳥", ChainSide::Subject, {" 2", "鳥"}},
      {"empty candidate never added",
       "Ｘ　は\r\nＸ　は　鳥\r\n",
       "Ｘ",
       ChainSide::Subject,
       {" 2", "Ｘ", "鳥"}},
  };
  for (const WideningCase& c : cases) {
    state_ = std::make_unique<DialogueState>();
    LoadKnowledgeText(*state_, c.text);
    Seed(c.key, c.side);
    Seed("後", ChainSide::Predicate);  // keeps row 1 in use, so row 0 stays where it is
    PrepareChains(*state_, *state_, *state_);
    EXPECT_EQ(RowList(0), Utf8(c.row)) << c.label;
  }
}

// A predicate is followed backwards, from the third word to the first: Ｅ finds Ｄ, Ｄ finds Ｂ and Ｃ,
// and Ｂ finds Ａ. The sentence with an empty subject adds no entry.
TEST_F(ChainingTest, PredicateWidensToWhatIsIt) {
  LoadKnowledgeText(
      *state_,
      "Ａ　は　Ｂ\r\nＡ　は　Ｃ\r\nＢ　は　Ｄ\r\nＣ　は　Ｄ\r\nＤ　は　Ｅ\r\n　は　Ｅ\r\n");
  Seed("前", ChainSide::Subject);
  Seed("Ｅ", ChainSide::Predicate);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(1), Utf8({" 0", "Ｅ", "Ｄ", "Ｂ", "Ｃ", "Ａ"}));
}

TEST_F(ChainingTest, NamePairsDoNotWiden) {
  LoadKnowledgeText(*state_, "のんたん　は　鳥\r\n");
  NamePairList& names = state_->Names.Write();
  names.NamePairs(0, 0) = S("あなた");
  names.NamePairs(0, 1) = S("のんたん");
  // Index of the last pair in use, so 0 makes the single pair above count.
  names.LastNamePair = 0;
  Seed("あなた", ChainSide::Subject);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "あなた"}));
}

// Seeding puts the key in the first free row, here row 0. PrepareChains has to move it, since row
// 1 is the predicate's place, and the depth grows to 2 to cover that row.
TEST_F(ChainingTest, LonePredicateMovesToRowOne) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n");
  Seed("鳥", ChainSide::Predicate);
  EXPECT_EQ(RowList(0), Utf8({" 0", "鳥"}));
  EXPECT_EQ(state_->ChainDepth, 1);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), kEmptyRow);
  EXPECT_EQ(RowList(1), Utf8({" 0", "鳥", "ぽにるん"}));
  EXPECT_EQ(state_->ChainDepth, 2);
}

TEST_F(ChainingTest, SubjectAloneLeavesRowOneEmpty) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n");
  Seed("ぽにるん", ChainSide::Subject);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "ぽにるん", "鳥"}));
  EXPECT_EQ(RowList(1), kEmptyRow);
  EXPECT_EQ(state_->ChainDepth, 1);
}

// Two widened subjects times one object give two clauses. The subject part's row 1 is emptied
// afterwards so that it cannot pass for a predicate list; the object part stays behind in row 2.
TEST_F(ChainingTest, ClauseAloneCombinesItsWidenedParts) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n");
  Seed("「ぽにるん すき タピオカ」", ChainSide::Subject);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "「ぽにるん すき タピオカ」", "「鳥 すき タピオカ」"}));
  EXPECT_EQ(RowList(1), kEmptyRow);
  EXPECT_EQ(RowList(2), Utf8({"0", "タピオカ"}));
}

TEST_F(ChainingTest, SubjectThenClausePredicate) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\nケーキ　は　タピオカ\r\n");
  Seed("ぽにるん", ChainSide::Subject);
  Seed("「ぽにるん すき タピオカ」", ChainSide::Predicate);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "ぽにるん", "鳥"}));
  // Subject parts vary slowest.
  EXPECT_EQ(RowList(1), Utf8({" 0", "「ぽにるん すき タピオカ」", "「ぽにるん すき ケーキ」",
                              "「鳥 すき タピオカ」", "「鳥 すき ケーキ」"}));
}

TEST_F(ChainingTest, ClauseSubjectKeepsItsOwnMiddlePart) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n");
  Seed("「ぽにるん すき タピオカ」", ChainSide::Subject);
  Seed("鳥", ChainSide::Predicate);
  // Seeding the plain word has cleared Pattern[2], so the すき in the combined clauses below must
  // come from what was kept for the subject clause.
  EXPECT_EQ(state_->Pattern[2], SjisString());
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "「ぽにるん すき タピオカ」", "「鳥 すき タピオカ」"}));
  EXPECT_EQ(RowList(1), Utf8({" 0", "鳥", "ぽにるん"}));
}

// The second clause is seeded in rows 3 to 5 and its combined list still has to end in row 1,
// joined with きらい and not with the すき of the first.
TEST_F(ChainingTest, TwoClausesEachKeepTheirMiddlePart) {
  Seed("「Ａ すき Ｂ」", ChainSide::Subject);
  Seed("「Ｃ きらい Ｄ」", ChainSide::Predicate);
  EXPECT_EQ(state_->ChainDepth, 6);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "「Ａ すき Ｂ」"}));
  EXPECT_EQ(RowList(1), Utf8({" 0", "「Ｃ きらい Ｄ」"}));
}

TEST_F(ChainingTest, ClausePredicateAloneBecomesThePredicateList) {
  LoadKnowledgeText(*state_, "ぽにるん　は　鳥\r\n");
  Seed("「ぽにるん すき タピオカ」", ChainSide::Predicate);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), kEmptyRow);
  EXPECT_EQ(RowList(1), Utf8({" 0", "「ぽにるん すき タピオカ」", "「鳥 すき タピオカ」"}));
}

// "「Ｃ" fills only row 0, yet its bracket makes the next two rows count as its parts: row 1 holds
// "Ｅ Ｆ Ｇ" and row 2 an empty string. Joined around the latest middle part Ｆ they give the odd
// entry expected below; a すき there would have survived from the earlier turn.
TEST_F(ChainingTest, ClauseMiddlePartsDoNotOutliveTheTurn) {
  Seed("「Ａ すき Ｂ」", ChainSide::Subject);
  state_->ChainDepth = 0;  // the next turn
  for (int row = 0; row <= 5; ++row) {
    for (int c = 0; c <= 256; ++c) state_->ChainTable(row, c) = SjisString();
  }
  // A single word that only looks like a clause takes the middle part of the last split.
  Seed("「Ｃ", ChainSide::Subject);
  Seed("Ｅ Ｆ Ｇ", ChainSide::Predicate);
  PrepareChains(*state_, *state_, *state_);
  EXPECT_EQ(RowList(0), Utf8({" 2", "「Ｅ Ｆ Ｇ Ｆ 」"}));
}

// The sentences link 1 to 600, but column 0 holds the mark, which leaves columns 1 to 511 for
// words. The list must stop at "511".
TEST_F(ChainingTest, RowsTakeNoEntryPastTheLastColumn) {
  std::string text;
  for (int i = 1; i < 600; ++i)
    text += std::to_string(i) + "　は　" + std::to_string(i + 1) + "\r\n";
  LoadKnowledgeText(*state_, text);
  Seed("1", ChainSide::Subject);
  PrepareChains(*state_, *state_, *state_);
  const List row = RowList(0);
  ASSERT_EQ(row.size(), 512u);
  EXPECT_EQ(row[511], "511");
}

// Both parts widen to 30 words, which would make 900 clauses for 511 columns. Subject i with
// predicate j lands in column 30 × (i - 1) + j, so column 31 starts s2 and column 511 = 30 × 17 +
// 1 holds s18 with p1.
TEST_F(ChainingTest, CombinationsTakeNoEntryPastTheLastColumn) {
  const auto word = [](const char* letter, int n) {
    return std::string(letter).append(std::to_string(n));
  };
  std::string text;
  for (int i = 1; i < 30; ++i) {
    text.append(word("s", i)).append("　は　").append(word("s", i + 1)).append("\r\n");
    text.append(word("p", i + 1)).append("　は　").append(word("p", i)).append("\r\n");
  }
  LoadKnowledgeText(*state_, text);
  Seed("「s1 v p1」", ChainSide::Subject);
  PrepareChains(*state_, *state_, *state_);
  const List row = RowList(0);
  ASSERT_EQ(row.size(), 512u);
  EXPECT_EQ(row[1], S("「s1 v p1」").Bytes());
  EXPECT_EQ(row[30], S("「s1 v p30」").Bytes());
  EXPECT_EQ(row[31], S("「s2 v p1」").Bytes());
  EXPECT_EQ(row[511], S("「s18 v p1」").Bytes());
}

}  // namespace
