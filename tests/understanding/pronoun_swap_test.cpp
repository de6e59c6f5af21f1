#include "understanding/pronoun_swap.h"

#include <gtest/gtest.h>

#include <memory>

#include "record/dialogue_state.h"
#include "text/literal.h"

namespace {

struct SwapCase {
  const char* before;
  const char* after;
};

TEST(SwapPronounsTest, RewritesFromThePersonasPointOfView) {
  const SwapCase cases[] = {
      {"", ""},
      {"わたし　は　あなた", "あなた　は　わたし"},
      {"私　は　僕", "あなた　は　僕"},  // the second pronoun moved past the fixed end of the scan
      {"ぼく　は　きみ　すき", "あなた　は　わたし　すき"},
      {"わたしたち", "あなたたち"},
      {"あなたの名前", "わたしの名前"},
      {"きみどり", "わたしどり"},
      {"おぼえて　僕　は　のんたんのお友達", "おぼえて　あなた　は　のんたんのお友達"},
      {"オレ　と　おまえ", "あなた　と　わたし"},
      {"君", "わたし"},
      {"ぽにるん　すき　タピオカ", "ぽにるん　すき　タピオカ"},
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<DialogueState>();
    state->InputLine = Sjis(c.before);
    SwapPronouns(*state);
    EXPECT_EQ(state->InputLine, Sjis(c.after)) << c.before;
  }
}

TEST(SwapPronounsTest, MatchesAtEveryBytePosition) {
  // "ヶ" is 0x83 0x96 and "僕" 0x96 0x6C: followed by "l", the second byte of "ヶ" starts a "僕".
  auto state = std::make_unique<DialogueState>();
  state->InputLine = Sjis("ヶl");
  SwapPronouns(*state);
  EXPECT_EQ(state->InputLine, SjisString("\x83") + Sjis("あなた"));
}

}  // namespace
