/*
 * Checks AskAboutLikes, where the persona picks something it likes from the previous line, asks
 * what that is and learns from the reply. Each test loads knowledge and a seed with Start, sets
 * the previous turn in the state, queues a reply with Type where a question is due, and makes one
 * call. It then compares the dialogue from TakeFlow, and often the stored text or the number of
 * draws. Seed and knowledge go together: changing either can change which thing is asked about.
 */
#include "talk/likes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/persona_fixture.h"

namespace {

using enum SentenceCode;

const std::vector<std::string> kLikes = {
    "わたし　すき　タピオカ",
    "鳥　すき　メロン",            // not the persona's like
    "ぽにるん　だいすき　メロン",  // a verb ending in "すき" makes a like too
    "わたし　きらい　おいしい",    // not a like
};

// Seed 3 draws 0.1135 (go on), 0.7003 (the candidate), 0.6130 (Endings(6)).
constexpr int kSeed = 3;

class LikesTest : public PersonaTest {
 protected:
  // The previous turn as the classifier left it.
  void PreviousUtterance(const std::string& w1, const std::string& w2, const std::string& w3,
                         SentenceCode type = PlainStatement) {
    SetLine(w1 + "　" + w2 + "　" + w3);
    state().InputWords[1] = S(w1);
    state().InputWords[2] = S(w2);
    state().InputWords[3] = S(w3);
    state().SentenceType = type;
  }
  std::string AskedAbout(const std::string& thing) {
    return SaidWithEnding("ぽにるん　すき　" + thing + "　", 6) +
           Said(thing + "　は　なに　ですか？");
  }
};

TEST_F(LikesTest, LearnsTheFirstWordOfTheAnswer) {
  Start(kLikes, kSeed);
  const std::string before = StoredText();
  PreviousUtterance("タピオカ", "は", "おいしい");
  Type({"くだもの　です"});
  AskAboutLikes(state());
  EXPECT_EQ(TakeFlow(),
            AskedAbout("タピオカ") + Typed("くだもの　です") + Said("ほい、おぼえたよ～ん。"));
  EXPECT_EQ(StoredText(), before + Cp932("タピオカ　は　くだもの") + "\r\n");
  EXPECT_EQ(state().Text->TextLength, static_cast<int>(StoredText().size()));
  EXPECT_EQ(state().InputWords[1], S("タピオカ"));
  EXPECT_EQ(state().InputWords[2], S("は"));
  EXPECT_EQ(state().InputWords[3], S("くだもの"));
  ExpectDraws(kSeed, 3);
}

TEST_F(LikesTest, CandidatesComeFromTheFirstAndThirdWordInTextOrder) {
  // Candidates タピオカ (third word) and メロン (first word); 0.7003 × 2 draws the second.
  Start(kLikes, kSeed);
  // メロン comes first in this utterance but second in kLikes, so asking about it shows that the
  // knowledge sets the order: 0.7003 × 2 = 1.4 picks index 1.
  PreviousUtterance("メロン", "すき", "タピオカ");
  Type({"くだもの"});
  AskAboutLikes(state());
  EXPECT_EQ(TakeFlow(), AskedAbout("メロン") + Typed("くだもの") + Said("ほい、おぼえたよ～ん。"));
}

TEST_F(LikesTest, RefusedAnswersStoreNothing) {
  for (const char* answer : {"えーと　わかんない", "わからない", "", "わかった　よ"}) {
    SCOPED_TRACE(answer);
    Start(kLikes, kSeed);
    const std::string before = StoredText();
    PreviousUtterance("タピオカ", "は", "おいしい");
    Type({answer});
    AskAboutLikes(state());
    EXPECT_EQ(TakeFlow(), AskedAbout("タピオカ") + Typed(answer) +
                              Said("あなた　おしえてくれない　それ　ですか～？"));
    EXPECT_EQ(StoredText(), before);
    // Each pass calls Start again, so the fixture is taken down by hand; gtest calls TearDown once
    // more after the body.
    TearDown();
  }
}

TEST_F(LikesTest, KnownAnswerIsNotStoredAgain) {
  std::vector<std::string> knowledge = kLikes;
  // The stored fact has a fourth word, yet the reply "くだもの" alone still counts as known.
  knowledge.push_back("タピオカ　は　くだもの　です");
  Start(knowledge, kSeed);
  const std::string before = StoredText();
  PreviousUtterance("タピオカ", "は", "おいしい");
  Type({"くだもの"});
  AskAboutLikes(state());
  EXPECT_EQ(TakeFlow(),
            AskedAbout("タピオカ") + Typed("くだもの") + Said("わたし　知ってる　そんなこと～"));
  EXPECT_EQ(StoredText(), before);
}

struct SilentCase {
  const char* why;
  int seed;
  const char* line;  // the previous line, InputLine at the top of the turn
  const char* w1;    // its first and third words
  const char* w3;
  SentenceCode type;
};

// The first three rows mention タピオカ, which is liked, so their silence must come from the draw, the
// sentence type or the empty line. In the last, おいしい is known only as a dislike.
const SilentCase kSilentCases[] = {
    {"first draw not below 0.4", 1, "タピオカ　は　おいしい", "タピオカ", "おいしい",
     PlainStatement},
    {"after a listing of candidates", kSeed, "タピオカ　は　どう　でしょうか？", "タピオカ", "＊",
     FullMatchQuestion},
    {"first turn of a returning user or after an empty line", kSeed, "", "タピオカ", "タピオカ",
     Unclassified},
    {"nothing liked was mentioned", kSeed, "りんご　は　おいしい", "りんご", "おいしい",
     PlainStatement},
};

TEST_F(LikesTest, SaysNothingButStillDraws) {
  for (const SilentCase& c : kSilentCases) {
    SCOPED_TRACE(c.why);
    Start(kLikes, c.seed);
    SetLine(c.line);
    state().InputWords[1] = S(c.w1);
    state().InputWords[3] = S(c.w3);
    state().SentenceType = c.type;
    AskAboutLikes(state());
    EXPECT_EQ(TakeFlow(), "");
    // One draw is used even when nothing is said, so later draws of the run keep their places.
    ExpectDraws(c.seed, 1);
    TearDown();
  }
}

TEST_F(LikesTest, TakesAtMostAsManyCandidatesAsMatchesHasRows) {
  // 520 likes of the same thing; 0.7003 × 512 = 358.5, so the draw leaves 358 (364 of 520).
  std::vector<std::string> knowledge(520, "わたし　すき　ａ");
  // All rows name the same thing, so the dialogue is alike whichever is drawn; only MatchCount
  // reveals the limit.
  Start(knowledge, kSeed);
  PreviousUtterance("ａ", "は", "もじ");
  Type({""});
  AskAboutLikes(state());
  EXPECT_EQ(state().MatchCount, 358);
  EXPECT_EQ(TakeFlow(),
            AskedAbout("ａ") + Typed("") + Said("あなた　おしえてくれない　それ　ですか～？"));
}

}  // namespace
