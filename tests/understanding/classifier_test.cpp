#include "understanding/classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/persona_fixture.h"
#include "text/numbers.h"

namespace {

const std::vector<std::string> kKnowledge = {
    "あなた　は　学生",
    "やあ　は　＠あいさつ",
    "＠あいさつ　は　こんにちは",
};

// What a line makes of the turn; SentenceType stays Unclassified and NotUnderstood false unless
// named.
struct Flags {
  TurnKind kind = TurnKind::None;
  SentenceCode type = SentenceCode::Unclassified;
  bool not_understood = false;
};

// A key handed to the chain lists: its word and the side mark of its row.
struct Seeded {
  std::string key;
  std::string mark;
};

struct DecisionCase {
  const char* line;
  Flags flags;
  std::vector<Seeded> seeded;
};

const DecisionCase kDecisionCases[] = {
    // Farewells: only the first word counts.
    {"ばいばい", {.kind = TurnKind::Farewell}, {}},
    {"さよなら", {.kind = TurnKind::Farewell}, {}},
    {"Bye", {.kind = TurnKind::Farewell}, {}},
    {"ｂｙｅ", {.kind = TurnKind::Farewell}, {}},
    {"BYEBYE", {.kind = TurnKind::Farewell}, {}},
    {"ばいばい　またね", {.kind = TurnKind::Farewell}, {}},
    {"ＢＹＥ　は　ここ　です？", {.kind = TurnKind::Farewell}, {}},
    // Help texts.
    {"?", {.kind = TurnKind::Help}, {}},
    {"？", {.kind = TurnKind::Help}, {}},
    {"文法？", {.kind = TurnKind::Grammar}, {}},
    // "文法?" with the half-width mark is a one-word utterance without a reaction.
    {"文法?", {.kind = TurnKind::NotUnderstood, .not_understood = true}, {}},
    // Questions and statements.
    {"明日の天気　は　どう　でしょうか？",
     {.kind = TurnKind::Answer, .type = SentenceCode::FullMatchQuestion},
     {}},
    {"だれ　どこでなにする　なに　でしだっけ？",
     {.kind = TurnKind::Answer, .type = SentenceCode::GeneralQuestion},
     {}},
    {"ぽにるん　すき　なに　なのです？",
     {.kind = TurnKind::Answer, .type = SentenceCode::GeneralQuestion},
     {{"ぽにるん", " 2"}}},
    {"どうぶつ　は　かわいい　ですか？",
     {.kind = TurnKind::Answer, .type = SentenceCode::GeneralQuestion},
     {{"かわいい", " 0"}}},
    {"どうして　鳥　は　空を自由にとべる　の？",
     {.kind = TurnKind::Answer, .type = SentenceCode::ReasonQuestion},
     {{"鳥", " 2"}, {"空を自由にとべる", " 0"}}},
    {"ぽにるん　すき　タピオカ　なのです？",
     {.kind = TurnKind::Answer, .type = SentenceCode::TruthQuestion},
     {{"ぽにるん", " 2"}, {"タピオカ", " 0"}}},
    {"ぽにるん　すき　タピオカ",
     {.kind = TurnKind::Answer, .type = SentenceCode::PlainStatement},
     {{"ぽにるん", " 2"}, {"タピオカ", " 0"}}},
    // A half-width "?" does not end a question.
    {"ぽにるん　すき　タピオカ　です?",
     {.kind = TurnKind::Answer, .type = SentenceCode::PlainStatement},
     {{"ぽにるん", " 2"}, {"タピオカ", " 0"}}},
    // Six or more words are a statement whatever their last word.
    {"１　２　３　４　５　６？",
     {.kind = TurnKind::Answer, .type = SentenceCode::PlainStatement},
     {{"１", " 2"}, {"３", " 0"}}},
    // Three words after "おぼえて" are needed for a remember-command.
    {"おぼえて　Ａ　Ｂ",
     {.kind = TurnKind::Answer, .type = SentenceCode::PlainStatement},
     {{"おぼえて", " 2"}, {"Ｂ", " 0"}}},
    // Empty first word with at most two words.
    {"", {.kind = TurnKind::Empty}, {}},
    {"　Ａ", {.kind = TurnKind::Empty}, {}},
    // One or two words: an interjection with a stored reaction key, or not understood.
    {"やあ", {.kind = TurnKind::Interjection}, {}},
    {"やあ　ぽにるん", {.kind = TurnKind::Interjection}, {}},
    {"ほげ", {.kind = TurnKind::NotUnderstood, .not_understood = true}, {}},
};

class ClassifierTest : public PersonaTest {};

TEST_F(ClassifierTest, EveryLineEndsInOneRowOfTheDecisionTable) {
  for (const DecisionCase& c : kDecisionCases) {
    SCOPED_TRACE(c.line);
    Start(kKnowledge);
    SetLine(c.line);
    ClassifyUtterance(state());
    EXPECT_EQ(state().Kind, c.flags.kind);
    EXPECT_EQ(state().SentenceType, c.flags.type);
    EXPECT_EQ(state().NotUnderstood, c.flags.not_understood);
    ASSERT_EQ(state().ChainDepth, static_cast<int>(c.seeded.size()));
    for (int row = 0; row < state().ChainDepth; ++row) {
      EXPECT_EQ(state().ChainTable(row, 0), S(c.seeded[row].mark));
      EXPECT_EQ(state().ChainTable(row, 1), S(c.seeded[row].key));
    }
    EXPECT_EQ(TakeFlow(), "");
    TearDown();
  }
}

TEST_F(ClassifierTest, KnownInterjectionLeavesItsReactionKey) {
  Start(kKnowledge);
  SetLine("やあ");
  ClassifyUtterance(state());
  EXPECT_EQ(state().Interjection, S("＠あいさつ"));
  EXPECT_EQ(state().MatchCount, 1);
}

TEST_F(ClassifierTest, InputAndQueryWordsOfAQuestion) {
  Start(kKnowledge);
  SetLine("だれ　どこでなにする　なに　でしだっけ？");
  ClassifyUtterance(state());
  const char* input[] = {"＊", "＊", "＊", "でしだっけ？", ""};
  const char* query[] = {"＊", "＊で＊", "＊", "でしだっけ？", ""};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(state().InputWords[i], S(input[i - 1])) << i;
    EXPECT_EQ(state().QueryWords[i], S(query[i - 1])) << i;
  }
  EXPECT_EQ(state().WordCount, 4);
}

struct RememberCase {
  const char* line;
  const char* stored;  // InputLine afterwards, without its CR LF
  bool known;
};

const RememberCase kRememberCases[] = {
    {"おぼえて　あなた　は　学生", "あなた　は　学生", true},
    {"おぼえて　あなた　は　先生", "あなた　は　先生", false},
    // Only the first three words are compared.
    {"おぼえて　あなた　は　学生　です", "あなた　は　学生　です", true},
    // More than five words: the whole rest of the line is the sentence.
    {"おぼえて　Ａ　は　Ｂ　だって　事", "Ａ　は　Ｂ　だって　事", false},
    // A subject that equals a stored one only in part is new.
    {"おぼえて　あな　は　学生", "あな　は　学生", false},
};

TEST_F(ClassifierTest, RememberCommandKeepsTheSentenceAndChecksForADuplicate) {
  for (const RememberCase& c : kRememberCases) {
    SCOPED_TRACE(c.line);
    Start(kKnowledge);
    SetLine(c.line);
    ClassifyUtterance(state());
    EXPECT_EQ(state().Kind, TurnKind::Learn);
    EXPECT_EQ(state().InputLine, S(c.stored) + BytesToText({13, 10}));
    if (c.known) {
      EXPECT_EQ(state().MatchFlag, 0);
    } else {
      EXPECT_NE(state().MatchFlag, 0);
    }
    TearDown();
  }
}

TEST_F(ClassifierTest, RememberCommandCountsDownOverTheLastSentenceCompared) {
  // The last stored sentence shares the first word only: 3 − 1.
  Start({"Ｃ　が　Ｄ", "あなた　すき　学生"});
  SetLine("おぼえて　あなた　は　学生");
  ClassifyUtterance(state());
  EXPECT_EQ(state().MatchFlag, 2);
}

TEST_F(ClassifierTest, RememberCommandOnAnEmptyTextReadsNothing) {
  StartWithText("");
  SetLine("おぼえて　あなた　は　学生");
  ClassifyUtterance(state());
  EXPECT_EQ(state().MatchFlag, 3);
  EXPECT_EQ(state().ReadPos, 0);
}

TEST_F(ClassifierTest, QuestionWordInTheVerbSlotWithoutSuruGetsTheHintAndIsStillAQuestion) {
  Start(kKnowledge);
  SetLine("Ａ　なに　Ｂ　ですか？");
  ClassifyUtterance(state());
  EXPECT_EQ(TakeFlow(), Said("動詞疑問詞句の語尾には「する」をつけてねー！"));
  EXPECT_TRUE(state().NotUnderstood);
  EXPECT_EQ(state().Kind, TurnKind::Answer);
  EXPECT_EQ(state().SentenceType, SentenceCode::GeneralQuestion);
  ASSERT_EQ(state().ChainDepth, 1);
  EXPECT_EQ(state().ChainTable(0, 1), S("Ａ"));
}

// Words(1..4) before the marking, and QueryWords(1..3) and Words(1..3) after it.
struct MarkCase {
  const char* words[4];
  const char* query[3];
  const char* marked[3];
  bool hint;
};

const MarkCase kMarkCases[] = {
    // A question word inside a longer word.
    {{"どうぶつ", "は", "かわいい", "ですか？"},
     {"＊ぶつ", "は", "かわいい"},
     {"＊", "は", "かわいい"},
     false},
    // Two question words in one slot, and the "する" cut in the verb slot.
    {{"だれ", "どこでなにする", "なに", "？"}, {"＊", "＊で＊", "＊"}, {"＊", "＊", "＊"}, false},
    // Right behind a replaced word the scan goes on: "なになに" becomes "＊＊".
    {{"なになに", "は", "Ｂ", "？"}, {"＊＊", "は", "Ｂ"}, {"＊", "は", "Ｂ"}, false},
    // The scan tests every byte: behind a one-byte character the word starts at byte 2.
    {{"aどこ", "は", "Ｂ", "？"}, {"a＊", "は", "Ｂ"}, {"＊", "は", "Ｂ"}, false},
    // A typed "＊" counts as a question word.
    {{"＊", "は", "Ｂ", "？"}, {"＊", "は", "Ｂ"}, {"＊", "は", "Ｂ"}, false},
    {{"Ａ", "なにする", "Ｂ", "？"}, {"Ａ", "＊", "Ｂ"}, {"Ａ", "＊", "Ｂ"}, false},
    {{"Ａ", "なに", "Ｂ", "？"}, {"Ａ", "＊", "Ｂ"}, {"Ａ", "＊", "Ｂ"}, true},
    {{"Ａ", "＊", "Ｂ", "？"}, {"Ａ", "＊", "Ｂ"}, {"Ａ", "＊", "Ｂ"}, true},
    // Only questions whose fourth word ends in "？" are marked.
    {{"どこ", "は", "なに", "です"}, {"どこ", "は", "なに"}, {"どこ", "は", "なに"}, false},
    {{"どこ", "は", "なに", "です?"}, {"どこ", "は", "なに"}, {"どこ", "は", "なに"}, false},
};

TEST_F(ClassifierTest, MarkQuestionWordsScansEveryByteOfTheFirstThreeSlots) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(std::string(c.words[0]) + "　" + c.words[1] + "　" + c.words[2]);
    Start({});
    for (int i = 1; i <= 4; ++i) state().Words[i] = S(c.words[i - 1]);
    state().Words[5] = S("なに");
    MarkQuestionWords(state());
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(state().QueryWords[i], S(c.query[i - 1])) << i;
      EXPECT_EQ(state().Words[i], S(c.marked[i - 1])) << i;
    }
    // Slots 4 and 5 are copied and never marked.
    EXPECT_EQ(state().QueryWords[4], S(c.words[3]));
    EXPECT_EQ(state().QueryWords[5], S("なに"));
    EXPECT_EQ(state().NotUnderstood, c.hint);
    EXPECT_EQ(TakeFlow(), c.hint ? Said("動詞疑問詞句の語尾には「する」をつけてねー！") : "");
    TearDown();
  }
}

}  // namespace
