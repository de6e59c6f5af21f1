/*
 * Checks how a typed line in Shift-JIS is cut into five word slots and a word count. Each case
 * fills InputLine in a fresh DialogueState and hands that same record to SplitWords as both of its
 * arguments.
 */
#include "understanding/input_splitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "record/dialogue_state.h"
#include "text/literal.h"

namespace {

struct SplitCase {
  const char* line;
  std::vector<const char*> words;  // Words(1..5)
  int word_count;
};

TEST(SplitWordsTest, CutsAtTheFullWidthSpace) {
  const SplitCase cases[] = {
      {"", {"", "", "", "", ""}, 1},
      {"Ａ　は　Ｂ", {"Ａ", "は", "Ｂ", "", ""}, 3},
      {"　Ａ", {"", "Ａ", "", "", ""}, 2},
      {"Ａ　　Ｂ", {"Ａ", "", "Ｂ", "", ""}, 3},
      {"Ａ　は　Ｂ　", {"Ａ", "は", "Ｂ", "", ""}, 4},
      {"１　２　３　４　５　６　７", {"１", "２", "３", "４", "５"}, 6},
      {"「鳥 は 空」　は　ほんと", {"「鳥 は 空」", "は", "ほんと", "", ""}, 3},
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<DialogueState>();
    state->InputLine = Sjis(c.line);
    SplitWords(*state, *state);
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(state->Words[i], Sjis(c.words[static_cast<size_t>(i - 1)]))
          << c.line << " word " << i;
    EXPECT_EQ(state->WordCount, c.word_count) << c.line;
  }
}

TEST(SplitWordsTest, FindsTheSeparatorAtTheSecondByteOfACharacter) {
  // "＝" is 0x81 0x81; with 0x40 behind it the second byte and the 0x40 read as a separator.
  auto state = std::make_unique<DialogueState>();
  state->InputLine = SjisString("\x81\x81\x40z");
  SplitWords(*state, *state);
  EXPECT_EQ(state->Words[1], SjisString("\x81"));
  EXPECT_EQ(state->Words[2], SjisString("z"));
  EXPECT_EQ(state->WordCount, 2);
}

}  // namespace
