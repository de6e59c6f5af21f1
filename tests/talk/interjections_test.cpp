#include "talk/interjections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/persona_fixture.h"
#include "understanding/classifier.h"
#include "understanding/interjection_lookup.h"

namespace {

struct FindCase {
  const char* typed;
  std::vector<std::string> knowledge;
  const char* key;  // the reaction key found, or nullptr for none
};

const std::vector<std::string> kGreeting = {"やあ　は　＠あいさつ", "＠あいさつ　は　こんにちは"};

const FindCase kFindCases[] = {
    {"やあ", kGreeting, "＠あいさつ"},
    // The definition's word may stand anywhere at a two-byte boundary of the typed word.
    {"やあやあ", kGreeting, "＠あいさつ"},
    {"おやあ", kGreeting, "＠あいさつ"},
    // Only the first "や" is tried; the "お" behind it fails and there is no going back.
    {"やおやあ", kGreeting, nullptr},
    // A one-byte character in front shifts every later unit.
    {"aやあ", kGreeting, nullptr},
    {"こんにちは", kGreeting, nullptr},
    // A definition needs the verb "は" and a key beginning with "＠".
    {"やあ", {"やあ　が　＠あいさつ"}, nullptr},
    {"やあ", {"やあ　は　あいさつ"}, nullptr},
    // The last fitting definition wins.
    {"やあ", {"やあ　は　＠あいさつ", "や　は　＠べつ", "ほげ　は　＠ほか"}, "＠べつ"},
    {"やあ", {"や　は　＠べつ", "やあ　は　＠あいさつ"}, "＠あいさつ"},
    // An empty stored subject fits every word.
    {"ほげ", {"　は　＠なんでも"}, "＠なんでも"},
};

class InterjectionsTest : public PersonaTest {};

TEST_F(InterjectionsTest, FindInterjectionTriesEveryStoredDefinition) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.typed);
    Start(c.knowledge);
    state().Words[1] = S(c.typed);
    FindInterjection(state(), state(), state());
    EXPECT_EQ(state().MatchCount, c.key ? 1 : 0);
    if (c.key) {
      EXPECT_EQ(state().Interjection, S(c.key));
    }
    EXPECT_EQ(state().InputWords[1], S(c.typed));
    EXPECT_EQ(state().Words[1], S(c.typed));
    TearDown();
  }
}

TEST_F(InterjectionsTest, ReactionIsDrawnFromTheKeysReactions) {
  // Seed 1 draws 0.5666 first: row 1 of two; seed 3 draws 0.1135: row 0.
  const struct {
    int seed;
    const char* reply;
  } cases[] = {{1, "おっす"}, {3, "こんにちは"}};
  for (const auto& c : cases) {
    Start({"やあ　は　＠あいさつ", "＠あいさつ　は　こんにちは", "＠べつ　は　ちがう",
           "＠あいさつ　は　おっす"},
          c.seed);
    SetLine("やあ");
    ClassifyUtterance(state());
    ASSERT_EQ(state().Kind, TurnKind::Interjection);
    ReplyToInterjection(state());
    EXPECT_EQ(state().MatchCount, 2);
    EXPECT_EQ(TakeFlow(), Said(c.reply));
    ExpectDraws(c.seed, 1);
    TearDown();
  }
}

TEST_F(InterjectionsTest, KeyWithoutReactionsGetsTheHowToTeachHint) {
  // Seed 1: the ending draw 0.5666 gives Endings(5).
  Start({"やあ　は　＠あいさつ"}, 1);
  SetLine("やあ");
  ClassifyUtterance(state());
  ReplyToInterjection(state());
  EXPECT_EQ(TakeFlow(), SaidWithEnding("この感嘆詞に対する反応詞　は　登録されていない　", 5) +
                            "      " + Cp932("「おぼえて ＠あいさつ は ｘｘｘ」で、登録してね～") +
                            "\n");
  ExpectDraws(1, 1);
}

}  // namespace
