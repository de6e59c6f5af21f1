#include "title/title_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/literal.h"

namespace {

// The maker's line by its rule: every letter followed by a blank, the first letter of each
// word full-width, one more blank between words, then one more blank and "PRESENTS.".
SjisString PresenterLineOf(const std::vector<std::string>& words) {
  std::string utf8;
  for (size_t w = 0; w < words.size(); ++w) {
    if (w > 0) utf8 += " ";
    for (size_t i = 0; i < words[w].size(); ++i) {
      // Full-width Latin letters lie 0xFEE0 above the ASCII ones: U+FF21 for 'A'.
      if (i == 0) {
        const char32_t wide = static_cast<char32_t>(words[w][0]) + 0xFEE0;
        utf8 += static_cast<char>(0xE0 | (wide >> 12));
        utf8 += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (wide & 0x3F));
      } else {
        utf8 += words[w][i];
      }
      utf8 += " ";
    }
  }
  return Sjis(utf8 + " PRESENTS.");
}

TEST(TitleTexts, PresenterLineFollowsTheRuleInSixtyOneBytes) {
  EXPECT_EQ(ByteLength(PresenterLine()), 61);
  EXPECT_EQ(PresenterLine(), PresenterLineOf({"Pebblebrook", "Lantern", "Works"}));
}

TEST(TitleTexts, CreditLineIsFiftyFourBytesAfterFourBlanks) {
  const SjisString& credit = CreditLine();
  EXPECT_EQ(ByteLength(credit), 54);
  EXPECT_EQ(LeftPart(credit, 4), SjisString("    "));
  EXPECT_NE(credit.At(5), ' ');
}

TEST(TitleTexts, TitleLineIsTheProgramsOwn) {
  EXPECT_EQ(TitleLine(), Sjis("ＰＯＮＩＲＵＮ.EXE --- Wobblequill v2.81"));
}

}  // namespace
