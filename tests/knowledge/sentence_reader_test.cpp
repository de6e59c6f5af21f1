/*
 * Drives the knowledge text reader over CP932 texts held in a DialogueState, and the builder of
 * name pairs over the same kind of text. ReadSentence takes one line from ReadPos, leaves its
 * words in numbered slots and moves ReadPos on; BuildNamePairs works through a whole text and
 * fills a table of rows. One DialogueState serves as every argument of both calls, so text,
 * position, words and table are all read back from it. The text and its length must be in place
 * before either call.
 */
#include "knowledge/sentence_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "record/dialogue_state.h"
#include "support/knowledge_text.h"
#include "text/literal.h"

namespace {

struct ReadCase {
  const char* label;
  std::string text;                // CP932 bytes of the knowledge text
  std::vector<std::string> words;  // Words(1..5) after one ReadSentence, CP932
  // Can exceed the five slots: six words give 6 although the last is dropped. An empty word beside
  // a separator counts too.
  int word_count;
  int read_pos;
};

std::string S(const char* utf8) { return Sjis(utf8).Bytes(); }

TEST(SentenceReaderTest, ReadsOneLineIntoTheWordSlots) {
  // The separator is the byte pair 81 40, matched byte by byte: in 81 81 40 it is found at the
  // second byte, which leaves a lone 81 as the first word. CR LF ends a line only after at least
  // one byte of the current word; at the start of a word it becomes part of that word, and reading
  // goes on into the next line.
  const ReadCase cases[] = {
      {"three words", S("Ａ　は　Ｂ\r\nＣ"), {S("Ａ"), S("は"), S("Ｂ"), "", ""}, 3, 12},
      {"five words",
       S("１　２　３　４　５\r\n"),
       {S("１"), S("２"), S("３"), S("４"), S("５")},
       5,
       20},
      {"leading separator", S("　Ａ\r\n"), {"", S("Ａ"), "", "", ""}, 2, 6},
      {"two separators", S("Ａ　　Ｂ\r\n"), {S("Ａ"), "", S("Ｂ"), "", ""}, 3, 10},
      {"separator across a character boundary",
       "\x81\x81\x40x\r\n",
       {"\x81", "x", "", "", ""},
       2,
       6},
      {"empty line runs into the next", "\r\nab\r\n", {"\r\nab", "", "", "", ""}, 1, 6},
      {"trailing separator runs into the next line",
       S("Ａ　") + "\r\nb\r\n",
       {S("Ａ"), "\r\nb", "", "", ""},
       2,
       9},
      {"sixth word dropped",
       S("１　２　３　４　５　６\r\n"),
       {S("１"), S("２"), S("３"), S("４"), S("５")},
       6,
       24},
      {"last line without CR LF ends at the text", "ab", {"ab", "", "", "", ""}, 1, 2},
      {"last line ending in CR only", "ab\r", {"ab", "", "", "", ""}, 1, 3},
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<DialogueState>();
    StoredText& text = state->Text.Write();
    // The cases already hold CP932 bytes, one of them with a broken character, so they go into the
    // buffer as they are.
    for (size_t i = 0; i < c.text.size(); ++i)
      text.TextBuffer[static_cast<int>(i)] = static_cast<unsigned char>(c.text[i]);
    text.TextLength = static_cast<int>(c.text.size());
    state->ReadPos = 0;
    ReadSentence(*state, *state);
    for (int slot = 1; slot <= 5; ++slot)
      EXPECT_EQ(state->Words[slot].Bytes(), c.words[static_cast<size_t>(slot - 1)])
          << c.label << " slot " << slot;
    EXPECT_EQ(state->WordCount, c.word_count) << c.label;
    EXPECT_EQ(state->ReadPos, c.read_pos) << c.label;
  }
}

TEST(SentenceReaderTest, NeverReadsPastTheLoadedText) {
  auto state = std::make_unique<DialogueState>();
  LoadKnowledgeText(*state, "ab\r\ncd");
  // The text is 6 bytes long, so index 6 is the first byte beyond it; a reader that ignored
  // TextLength would return cdX.
  state->Text.Write().TextBuffer[6] = 'X';  // a leftover of an earlier, longer load
  state->ReadPos = 4;
  ReadSentence(*state, *state);
  EXPECT_EQ(state->Words[1], SjisString("cd"));
  EXPECT_EQ(state->ReadPos, 6);
}

struct PairCase {
  const char* label;
  const char* text;  // UTF-8 lines
  std::vector<std::pair<const char*, const char*>> pairs;
};

// Two lines pair when both have は in the middle and their outer words swapped. A pair uses up both
// lines, while a failed test drops only the first. The ☆ lines and those with an empty name mirror
// each other too, yet give no row.
TEST(NamePairsTest, PairsTwoLinesThatSayEachOther) {
  const PairCase cases[] = {
      {"one pair", "Ａ　は　Ｂ\r\nＢ　は　Ａ\r\n", {{"Ａ", "Ｂ"}}},
      {"a third line is a new candidate",
       "Ａ　は　Ｂ\r\nＢ　は　Ａ\r\nＢ　は　Ａ\r\n",
       {{"Ａ", "Ｂ"}}},
      {"after a failed test the second line is a candidate",
       "Ａ　は　Ｂ\r\nＣ　は　Ｄ\r\nＤ　は　Ｃ\r\n",
       {{"Ｃ", "Ｄ"}}},
      {"registration lines",
       "たろう　は　あなた\r\nあなた　は　たろう\r\n☆たろう　は　あなたの名前\r\nあなたの名前　は　"
       "☆たろう\r\n",
       {{"たろう", "あなた"}}},
      {"empty name gives no row",
       "　は　あなた\r\nあなた　は　\r\n☆　は　あなたの名前\r\nあなたの名前　は　☆\r\n",
       {}},
      {"other verbs never pair", "Ａ　すき　Ｂ\r\nＢ　すき　Ａ\r\n", {}},
      {"a candidate that is the last line ends the build", "Ａ　は　Ｂ\r\n", {}},
      {"empty text", "", {}},
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<DialogueState>();
    LoadKnowledgeText(*state, c.text);
    BuildNamePairs(*state, *state, *state);
    // LastNamePair is the index of the last row, so -1 means an empty table. The cast comes before
    // the subtraction to keep that -1 signed, and the assertion stops the test before missing rows
    // are read.
    ASSERT_EQ(state->Names->LastNamePair, static_cast<int>(c.pairs.size()) - 1) << c.label;
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ(state->Names->NamePairs(static_cast<int>(i), 0), Sjis(c.pairs[i].first)) << c.label;
      EXPECT_EQ(state->Names->NamePairs(static_cast<int>(i), 1), Sjis(c.pairs[i].second))
          << c.label;
    }
  }
}

TEST(NamePairsTest, TakesAtMost256Rows) {
  std::string text;
  // More pairs than rows: a0 to a255 fill rows 0 to 255, and a256 to a299 get none.
  for (int i = 0; i < 300; ++i) {
    const std::string a = std::string("a").append(std::to_string(i));
    text.append(a).append("　は　b\r\nb　は　").append(a).append("\r\n");
  }
  auto state = std::make_unique<DialogueState>();
  LoadKnowledgeText(*state, text.substr(0, 10000));
  BuildNamePairs(*state, *state, *state);
  EXPECT_EQ(state->Names->LastNamePair, 255);
  EXPECT_EQ(state->Names->NamePairs(255, 0), SjisString("a255"));
}

TEST(NamePairsTest, AFullTableStillReadsToTheEndOfTheText) {
  // 257 pairs, then a candidate whose second line pairs with nothing.
  std::string text;
  for (int i = 0; i < 257; ++i) {
    const std::string a = "a" + std::to_string(i);
    text += a + "　は　b\r\nb　は　" + a + "\r\n";
  }
  text += "Ｃ　は　Ｄ\r\nＥ　は　Ｆ\r\n";
  auto state = std::make_unique<DialogueState>();
  LoadKnowledgeText(*state, text);
  BuildNamePairs(*state, *state, *state);
  EXPECT_EQ(state->Names->LastNamePair, 255);
  EXPECT_EQ(state->Names->NamePairs(255, 0), SjisString("a255"));
  // The last candidate line is Ｅ　は　Ｆ, and the reader stands at the end of the text.
  EXPECT_EQ(state->InputWords[1], Sjis("Ｅ"));
  EXPECT_EQ(state->InputWords[3], Sjis("Ｆ"));
  EXPECT_EQ(state->ReadPos, state->Text->TextLength);
}

}  // namespace
