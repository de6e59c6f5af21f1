/*
 * Checks the case and width conversions of CP932 text. The tables are written in UTF-8, and Sjis
 * brings both input and expected value to CP932 before they are compared.
 */
#include "text/width.h"

#include <gtest/gtest.h>

#include "text/literal.h"
#include "text/numbers.h"

namespace {

struct WidthCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8
};

TEST(WidthTest, UpperCase) {
  const WidthCase cases[] = {{"ｂｙｅ", "ＢＹＥ"}, {"Bye!", "BYE!"}, {"ばいばい", "ばいばい"}};
  for (const auto& c : cases) EXPECT_EQ(UpperCase(Sjis(c.input)), Sjis(c.expected)) << c.input;
}

TEST(WidthTest, HalfWidthThenUpperCaseMakesFarewellsComparable) {
  for (const char* form : {"ｂｙｅ", "ＢＹＥ", "Bye"})
    EXPECT_EQ(UpperCase(ToHalfWidth(Sjis(form))), Sjis("BYE")) << form;
}

// Narrowing drops the voicing marks of kana (ガ becomes ｶ) and turns hiragana into half-width
// katakana; kanji stay as they are.
TEST(WidthTest, ToHalfWidth) {
  const WidthCase cases[] = {
      {"？", "?"}, {"文法？", "文法?"}, {"ばいばい", "ﾊｲﾊｲ"}, {"漢字", "漢字"},
      {"ガ", "ｶ"}, {"ア", "ｱ"},         {"ン", "ﾝ"},          {"ヴ", "ｳ"},
      {"ぽ", "ﾎ"}, {"ゐ", "ｲ"},         {"”", "\""},          {"～", "~"},
      {"　", " "}, {"〈〉", "<>"},      {"´｀", "'`"},        {"゛゜", "ﾞﾟ"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHalfWidth(Sjis(c.input)), Sjis(c.expected)) << c.input;
}

// Widening does not join a mark to its kana: ｶﾞ becomes カ and a separate ゛.
TEST(WidthTest, ToFullWidth) {
  const WidthCase cases[] = {
      {"ｶ", "カ"}, {"ｶﾞ", "カ゛"}, {"-12", "－１２"}, {"漢字", "漢字"}, {"\r\n", "\r\n"}};
  for (const auto& c : cases) EXPECT_EQ(ToFullWidth(Sjis(c.input)), Sjis(c.expected)) << c.input;
  // The blank in the sign place of 7 is widened as well.
  EXPECT_EQ(ToFullWidth(NumberToText(7)), Sjis("　７"));
  EXPECT_EQ(ToFullWidth(NumberToText(-12)), Sjis("－１２"));
}

TEST(WidthTest, LoneLeadByteAtTheEndStaysAsItIs) {
  const SjisString lone("a\x82");
  EXPECT_EQ(ToHalfWidth(lone), lone);
  EXPECT_EQ(UpperCase(lone), SjisString("A\x82"));
  EXPECT_EQ(ToFullWidth(lone), Sjis("ａ") + SjisString("\x82"));
}

}  // namespace
