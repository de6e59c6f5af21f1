// The indexed searches against the step-by-step ones, on generated knowledge texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "knowledge/sentence_reader.h"
#include "reasoning/chaining.h"
#include "reasoning/knowledge_index.h"
#include "reasoning/matcher.h"
#include "reasoning/reference_search.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "understanding/duplicate_scan.h"

namespace {

// Kept as converted bytes, so that texts can be joined from them and cut at any byte.
const std::string kSeparator = Sjis("　").Bytes();
const std::string kIs = Sjis("は").Bytes();
const std::string kAsterisk = Sjis("＊").Bytes();

// Random texts from a small alphabet, so that words repeat, chain and pair up.
class Generator {
 public:
  // A fixed seed repeats the same texts with one standard library. Another library may map the
  // engine's numbers to ranges differently, and the same seed then gives other texts.
  explicit Generator(unsigned seed) : random_(seed) {}

  // Gives 0 to n - 1. n must be at least 1, so callers rule out an empty pool or text first.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }

  // One- and two-byte characters, question words, brackets, blanks and the signs the matcher
  // gives a meaning; a lone lead byte shifts everything behind it.
  std::string Unit() {
    static const std::vector<std::string> units = {"a",
                                                   "b",
                                                   " ",
                                                   "?",
                                                   "*",
                                                   "\x81",
                                                   Sjis("あ").Bytes(),
                                                   Sjis("い").Bytes(),
                                                   Sjis("ア").Bytes(),
                                                   kIs,
                                                   kAsterisk,
                                                   Sjis("なに").Bytes(),
                                                   Sjis("「").Bytes(),
                                                   Sjis("」").Bytes(),
                                                   Sjis("鳥").Bytes()};
    return units[static_cast<size_t>(Below(static_cast<int>(units.size())))];
  }

  // Zero to three units, so about one new word in four is empty.
  std::string FreshWord() {
    std::string word;
    for (int n = Below(4); n > 0; --n) word += Unit();
    return word;
  }

  // Three words in brackets with half-width blanks between them, unlike the kSeparator that Line
  // puts between the words of a sentence.
  std::string Clause() {
    return Sjis("「").Bytes() + Word() + " " + Word() + " " + Word() + Sjis("」").Bytes();
  }

  // Two to nine words, at times with a long one behind them. The pool is emptied first and a
  // clause draws on what is already in it, so a clause can contain other words of the same pool.
  void NewPool() {
    pool_.clear();
    for (int n = 2 + Below(8); n > 0; --n) pool_.push_back(Chance(10) ? Clause() : FreshWord());
    if (Chance(10)) pool_.push_back(LongWord());
  }

  // Words in which names stand at very many places, with short and empty names.
  void NewCrowdedPool() { pool_ = {LongWord(), LongWord(), Unit(), Unit(), FreshWord()}; }

  // A word in which a name can stand at very many places.
  std::string LongWord() {
    std::string word;
    const std::string unit = Unit();
    // 20 to 79 units, about four in five of them the same one, so a name made of that unit finds
    // many places in the word.
    for (int n = 20 + Below(60); n > 0; --n) word += Chance(80) ? unit : Unit();
    return word;
  }

  std::string Word() {
    // Four draws in five repeat a pool word, which is what makes sentences share words. The test
    // for an empty pool must come first, as Below(0) has no valid range.
    if (!pool_.empty() && Chance(80))
      return pool_[static_cast<size_t>(Below(static_cast<int>(pool_.size())))];
    return FreshWord();
  }

  // A word with a few bytes at some place replaced: what a name-pair replacement might make.
  std::string NearWord() {
    std::string word = Word();
    const int length = static_cast<int>(word.size());
    // Two draws in five go to the very start or end, places that an even choice would seldom hit
    // in a long word. At the end nothing is erased and the insertion appends.
    const size_t at =
        static_cast<size_t>(Chance(40) ? (Chance(50) ? 0 : length) : Below(length + 1));
    // Counts bytes, so a two-byte character may be cut in half. Erasing from `at` onwards leaves
    // `at` a valid place for the insertion.
    word.erase(at, static_cast<size_t>(Below(3)));
    return word.insert(at, Chance(50) ? Unit() : Word());
  }

  std::string Verb() {
    // In all は comes up in 55 percent of the draws, すき in about 22, the asterisk in about 7 and
    // another word in about 16.
    if (Chance(55)) return kIs;
    if (Chance(50)) return Sjis("すき").Bytes();
    return Chance(30) ? kAsterisk : Word();
  }

  std::string Line() {
    if (Chance(8)) {  // a name pair
      const std::string a = Word(), b = Word();
      return a + kSeparator + kIs + kSeparator + b + "\r\n" + b + kSeparator + kIs + kSeparator +
             a + "\r\n";
    }
    if (Chance(4)) return "\r\n";
    std::string line = Word() + kSeparator + Verb() + kSeparator + Word();
    // These changes are drawn independently, so a line cut to one word may still get a second word
    // or a trailing separator, and a full one may reach four words.
    if (Chance(10)) line = Word();
    if (Chance(10)) line += kSeparator + Word();
    if (Chance(5)) line += kSeparator;
    return line + "\r\n";
  }

  std::string Text(int most_bytes) {
    std::string text;
    for (int n = Below(14); n > 0; --n) text += Line();
    if (Chance(25)) {
      // A last sentence without a line end, or with a lone "\r", makes the reading stop at the end
      // of the text and not at a line end.
      text += Word() + kSeparator + Verb() + kSeparator + Word();  // no line end
      if (Chance(30)) text += "\r";
    }
    // The cut falls on a byte count, so it may split a character, a separator or a line end.
    if (static_cast<int>(text.size()) > most_bytes) text.resize(static_cast<size_t>(most_bytes));
    return text;
  }

  std::string Query() {
    std::string query;
    // Up to three pieces with many asterisks, so the empty query and runs such as "＊＊" come up.
    for (int n = Below(4); n > 0; --n) query += Chance(40) ? kAsterisk : Unit();
    return query;
  }

  std::string KeySlot(bool chained) {
    // Of ten draws a chained slot is "*" six times and a word once; an unchained one is "*" once
    // and a word six times. Both are "?" once and empty twice.
    const int kind = Below(10);
    if (kind < (chained ? 6 : 1)) return "*";
    if (kind < 7) return Chance(30) ? NearWord() : Word();
    if (kind < 8) return "?";
    return "";
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> pool_;
};

// Does not check the size, so the text must fit TextBuffer. Bytes behind the new TextLength keep
// what they held.
void LoadText(DialogueState& state, const std::string& text) {
  StoredText& stored = state.Text.Write();
  for (size_t i = 0; i < text.size(); ++i)
    stored.TextBuffer[static_cast<int>(i)] = static_cast<unsigned char>(text[i]);
  stored.TextLength = static_cast<int>(text.size());
}

// The text grown by `more`, as an append and a reload grow it; false when it would not fit.
bool GrowText(DialogueState& state, const std::string& more) {
  // Copied out first, because LoadText writes the joined text back over the same buffer.
  const std::string before(reinterpret_cast<const char*>(&state.Text->TextBuffer[0]),
                           static_cast<size_t>(state.Text->TextLength));
  if (before.size() + more.size() > static_cast<size_t>(decltype(state.Text->TextBuffer)::kSize))
    return false;
  LoadText(state, before + more);
  return true;
}

// Two states that start alike: one searched through the index, one step by step.
struct StatePair {
  std::unique_ptr<DialogueState> indexed = std::make_unique<DialogueState>();
  std::unique_ptr<DialogueState> stepwise = std::make_unique<DialogueState>();

  // Runs f on one state after the other. Random values must be drawn before the call and captured:
  // a draw inside f would happen twice and give the two states different words.
  template <typename F>
  void Both(F&& f) {
    f(*indexed);
    f(*stepwise);
  }
};

void SetNamePairRows(StatePair& pair,
                     const std::vector<std::pair<std::string, std::string>>& rows) {
  pair.Both([&](DialogueState& s) {
    NamePairList& names = s.Names.Write();
    for (size_t r = 0; r < rows.size(); ++r) {
      names.NamePairs(static_cast<int>(r), 0) = SjisString(rows[r].first);
      names.NamePairs(static_cast<int>(r), 1) = SjisString(rows[r].second);
    }
    // Without rows this becomes -1, which switches the pairs off. Rows of an earlier, longer list
    // stay in the table unread.
    names.LastNamePair = static_cast<int>(rows.size()) - 1;
  });
}

// The pairs of the text, or rows of words, short and empty names.
void SetNamePairs(Generator& gen, StatePair& pair) {
  if (gen.Chance(50)) {
    // Takes the pairs from the stored text, so the text must be loaded before this is called.
    pair.Both([](DialogueState& s) { BuildNamePairs(s, s, s); });
    return;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = gen.Below(6); r > 0; --r) {
    // About 15 percent of the names are empty and 17 percent a single unit; these have the most
    // places in a word where they can be replaced.
    const std::string name = gen.Chance(15)   ? std::string()
                             : gen.Chance(20) ? gen.Unit()
                                              : gen.Word();
    rows.emplace_back(name, gen.Chance(10) ? std::string() : gen.Word());
  }
  SetNamePairRows(pair, rows);
}

// A chain row list of `length` entries from column 1, then maybe leftovers behind an empty column.
void FillChainRow(Generator& gen, StatePair& pair, int row, int length) {
  std::vector<std::string> entries;
  for (int c = 1; c <= length; ++c) {
    // An empty entry behind column 1 ends the list early for the chain search, so the entries
    // after it must not be used.
    entries.push_back(gen.Chance(5) ? std::string() : gen.Chance(20) ? gen.NearWord() : gen.Word());
  }
  std::vector<std::pair<int, std::string>> leftovers;
  // Starts at length + 2 and so leaves column length + 1 alone. A list of 5 gets its leftovers in
  // columns 7 to 26, and a search that ran on past the empty column 6 would use them.
  for (int n = gen.Chance(30) ? gen.Below(4) : 0; n > 0; --n)
    leftovers.emplace_back(length + 2 + gen.Below(20), gen.Word());
  pair.Both([&](DialogueState& s) {
    for (int c = 1; c <= length; ++c)
      s.ChainTable(row, c) = SjisString(entries[static_cast<size_t>(c - 1)]);
    for (const auto& [c, word] : leftovers) {
      // From a length of 491 on, a leftover could land past the last column, as 491 + 2 + 19 is
      // 512.
      if (c <= 511) s.ChainTable(row, c) = SjisString(word);
    }
  });
}

// Which searches leave the reader's fields as the step-by-step read does: the duplicate scan
// when it finds no sentence, for it counts the words of the last one; the others leave them.
enum class Reader { kAlone, kAtEndWithoutDuplicate };

// Compares what a search writes, and also the places it should leave alone. A failed assert
// returns from this function and not from the test, so callers have to ask HasFatalFailure.
void ExpectSameSearchState(const DialogueState& indexed, const DialogueState& stepwise,
                           Reader reader, const std::string& label) {
  ASSERT_EQ(indexed.MatchCount, stepwise.MatchCount) << label;
  // Goes through all 512 rows and not just the first MatchCount, so a write behind the count is
  // seen. SetUpSearch puts a marker word into column 1 of each row, which such a write would
  // replace.
  for (int i = 0; i < 512; ++i) {
    for (int k = 1; k <= 3; ++k)
      ASSERT_EQ(indexed.Matches(i, k), stepwise.Matches(i, k)) << label << " row " << i;
  }
  for (int k = 0; k <= 5; ++k) {
    ASSERT_EQ(indexed.Pattern[k], stepwise.Pattern[k]) << label << " pattern " << k;
  }
  // The step-by-step flag decides: 0 means that a duplicate was found, and then the reader's
  // fields are allowed to differ.
  if (reader == Reader::kAtEndWithoutDuplicate && stepwise.MatchFlag != 0) {
    for (int k = 0; k <= 5; ++k)
      ASSERT_EQ(indexed.Words[k], stepwise.Words[k]) << label << " word " << k;
    ASSERT_EQ(indexed.WordCount, stepwise.WordCount) << label;
    ASSERT_EQ(indexed.ReadPos, stepwise.ReadPos) << label;
  }
  ASSERT_EQ(indexed.MatchFlag, stepwise.MatchFlag) << label;
  // Covers the whole table, so a change to a row or column that the search had no business with
  // counts as a difference.
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 512; ++c) {
      ASSERT_EQ(indexed.ChainTable(r, c), stepwise.ChainTable(r, c))
          << label << " chain " << r << "," << c;
    }
  }
  ASSERT_EQ(indexed.ChainKey, stepwise.ChainKey) << label;
  ASSERT_EQ(indexed.ChainSide, stepwise.ChainSide) << label;
}

// Two digits for each byte, high half first, so byte 0x0A gives "0a". The texts may hold halves of
// characters, which could not be read in a failure message otherwise.
std::string Hex(const DialogueState& state) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < state.Text->TextLength; ++i) {
    hex += digits[state.Text->TextBuffer[i] >> 4];
    hex += digits[state.Text->TextBuffer[i] & 15];
  }
  return hex;
}

// One random search setting: text, name pairs, slots, queries, chain lists and a result so far.
void SetUpSearch(Generator& gen, StatePair& pair) {
  // The order matters: words come from the pool, the text from the words, and the name pairs may
  // be read out of the loaded text.
  gen.NewPool();
  const std::string text = gen.Text(10241);
  pair.Both([&](DialogueState& s) { LoadText(s, text); });
  SetNamePairs(gen, pair);
  std::string slots[4], queries[4];
  for (int k = 1; k <= 3; ++k) {
    // The chain search fills slots 1 and 3 from the lists, so "*" is frequent there. In slot 2 it
    // is rare and stands for itself.
    slots[k] = gen.KeySlot(k != 2);
    queries[k] = gen.Chance(30) ? gen.Word() : gen.Query();
  }
  const std::string verb_slot = gen.Chance(30) ? kAsterisk : gen.Word();
  // Sometimes 500 to 512 rows are already taken, so that the table fills up during the search or
  // is full before it starts.
  const int count = gen.Chance(15) ? 500 + gen.Below(13) : gen.Below(3);
  pair.Both([&](DialogueState& s) {
    for (int k = 1; k <= 3; ++k) {
      s.KeySlots[k] = SjisString(slots[k]);
      s.QueryWords[k] = SjisString(queries[k]);
    }
    s.InputWords[2] = SjisString(verb_slot);
    s.MatchCount = count;
    for (int i = 0; i < 512; ++i) s.Matches(i, 1) = Sjis("前");
  });
  // At most one list is long, because the passes multiply: 511 subjects with 5 predicates take
  // 2555 full reads of the text, while two lists of 511 would take 261121.
  const bool long_subjects = gen.Chance(5);
  const bool long_predicates = !long_subjects && gen.Chance(5);
  FillChainRow(gen, pair, 0, long_subjects ? 400 + gen.Below(112) : gen.Below(6));
  FillChainRow(gen, pair, 1, long_predicates ? 400 + gen.Below(112) : gen.Below(6));
}

// Lets each side work on its own state before comparing them. The text goes into the label as hex,
// so a failure names its input.
template <typename Indexed, typename Stepwise>
void RunBothAndCompare(StatePair& pair, Indexed indexed, Stepwise stepwise,
                       const std::string& label, Reader reader = Reader::kAlone) {
  indexed(*pair.indexed);
  stepwise(*pair.stepwise);
  ExpectSameSearchState(*pair.indexed, *pair.stepwise, reader,
                        label + " text " + Hex(*pair.indexed));
}

void ChainSearchBoth(StatePair& pair, const std::string& label) {
  RunBothAndCompare(
      pair, [](DialogueState& s) { CollectChainMatches(s, s, s); }, reference::CollectChainMatches,
      label);
}

// Widens the seeded rows in order, as the chains of a turn are prepared.
void WidenBoth(StatePair& pair, const std::string& label) {
  // Taken once before either side runs, so both widen the same rows. Both go upwards from row 0,
  // since ChainKey and ChainSide keep what the last row left there and are compared as well.
  const int depth = pair.indexed->ChainDepth;
  RunBothAndCompare(
      pair,
      [&](DialogueState& s) {
        for (int row = 0; row < depth; ++row) ExpandChainRow(s, s, row);
      },
      [&](DialogueState& s) {
        for (int row = 0; row < depth; ++row) reference::ExpandChainRow(s, row);
      },
      label);
}

// Each run starts from a new pair of states, so no index or widened row carries over from the run
// before.
TEST(SearchDifferentialTest, ChainSearchesCollectTheSameRows) {
  Generator gen(20240611);
  for (int run = 0; run < 3000; ++run) {
    StatePair pair;
    SetUpSearch(gen, pair);
    ChainSearchBoth(pair, "run " + std::to_string(run));
    // A failed assert in a helper ends just that helper, so the test itself has to ask and stop at
    // the first difference.
    if (HasFatalFailure()) return;
  }
}

TEST(SearchDifferentialTest, SingleSearchesCollectTheSameRows) {
  Generator gen(77);
  for (int run = 0; run < 3000; ++run) {
    StatePair pair;
    SetUpSearch(gen, pair);
    pair.Both([](DialogueState& s) {
      for (int k = 1; k <= 3; ++k) {
        // CollectMatches reads Pattern and does not look at KeySlots, so "*" is resolved here by
        // hand: in each of the three slots it becomes the first entry of row 0.
        s.Pattern[k] = s.KeySlots[k] == SjisString("*") ? s.ChainTable(0, 1) : s.KeySlots[k];
      }
    });
    RunBothAndCompare(
        pair, [](DialogueState& s) { CollectMatches(s, s, s); }, reference::CollectMatches,
        "run " + std::to_string(run));
    if (HasFatalFailure()) return;
  }
}

// Slots, queries and the rest of the lists still come from SetUpSearch. The text, the name pairs
// and the first entry of both lists are then replaced by crowded ones.
TEST(SearchDifferentialTest, WordsWithManyReplacementsFitTheSame) {
  Generator gen(31337);
  for (int run = 0; run < 1500; ++run) {
    StatePair pair;
    SetUpSearch(gen, pair);
    gen.NewCrowdedPool();
    std::string text;
    for (int n = 1 + gen.Below(6); n > 0; --n) text += gen.Line();
    // The empty name can go in before each byte, so a long word, having at least 20 units, has at
    // least 20 places for this pair alone.
    std::vector<std::pair<std::string, std::string>> pairs = {{"", gen.Word()},
                                                              {gen.Unit(), gen.Word()}};
    for (int n = gen.Below(4); n > 0; --n)
      pairs.emplace_back(gen.Word(), gen.Chance(20) ? "" : gen.Word());
    SetNamePairRows(pair, pairs);
    // A near word may be just what one replacement makes of a stored word, so fits through names
    // can occur and not misses alone.
    const std::string subject = gen.NearWord(), predicate = gen.NearWord();
    pair.Both([&](DialogueState& s) {
      LoadText(s, text);
      s.ChainTable(0, 1) = SjisString(subject);
      s.ChainTable(1, 1) = SjisString(predicate);
    });
    ChainSearchBoth(pair, "run " + std::to_string(run));
    if (HasFatalFailure()) return;
  }
}

// Seeds one or two chains and widens them. The step-by-step widening compares words as they stand,
// so an indexed one that applied the name pairs would show up as different.
TEST(SearchDifferentialTest, ChainsWidenTheSame) {
  Generator gen(4242);
  for (int run = 0; run < 3000; ++run) {
    StatePair pair;
    gen.NewPool();
    const std::string text = gen.Text(10241);
    pair.Both([&](DialogueState& s) { LoadText(s, text); });
    SetNamePairs(gen, pair);
    for (int keys = 1 + gen.Below(2); keys > 0; --keys) {
      const std::string key = gen.Chance(25) ? gen.Clause() : gen.Word();
      const ChainSide side = gen.Chance(50) ? ChainSide::Subject : ChainSide::Predicate;
      pair.Both([&](DialogueState& s) {
        s.ChainKey = SjisString(key);
        s.ChainSide = side;
        SeedChain(s, s);
      });
    }
    // Leftovers of earlier turns anywhere behind the seeds.
    for (int n = gen.Below(12); n > 0; --n) {
      // Columns 2 to 511, so the side in column 0 and the seed in column 1 stay whole. Leftovers
      // matter because the widening also compares a candidate with the column it is about to fill.
      const int row = gen.Below(6), column = 2 + gen.Below(510);
      const std::string word = gen.Word();
      pair.Both([&](DialogueState& s) { s.ChainTable(row, column) = SjisString(word); });
    }
    WidenBoth(pair, "run " + std::to_string(run));
    if (HasFatalFailure()) return;
  }
}

// "は" sentences between the numbers 0 to `words` − 1, most of them reached from 0.
std::string LongChainText(Generator& gen, int words) {
  std::string text;
  // The tests ask for at most 699 words, so a line takes at most 14 bytes and a text at most 9786.
  // The bound cuts short the texts of larger counts.
  for (int i = 0; i < words && text.size() < 10200; ++i) {
    // Sentence i starts from a number between 0 and i and leads to i + 1 in at least 70 percent of
    // the draws. Sentence 0 thus mostly joins 0 to 1, and later numbers hang on earlier ones.
    const int from = gen.Below(i + 1), to = gen.Chance(70) ? i + 1 : gen.Below(words);
    text += std::to_string(from) + kSeparator + kIs + kSeparator + std::to_string(to) + "\r\n";
  }
  return text;
}

// One row widens forward from 0, the other backward from the middle number. The step-by-step side
// reads the whole text again for each entry of a row, up to 511 times, so raising the number of
// runs is costly.
TEST(SearchDifferentialTest, LongChainsWidenTheSame) {
  Generator gen(99);
  for (int run = 0; run < 20; ++run) {
    StatePair pair;
    const int words = 300 + gen.Below(400);
    const std::string text = LongChainText(gen, words);
    pair.Both([&](DialogueState& s) {
      LoadText(s, text);
      s.ChainKey = SjisString("0");
      s.ChainSide = ChainSide::Subject;
      SeedChain(s, s);
      s.ChainKey = SjisString(std::to_string(words / 2));
      s.ChainSide = ChainSide::Predicate;
      SeedChain(s, s);
    });
    WidenBoth(pair, "run " + std::to_string(run));
    if (HasFatalFailure()) return;
  }
}

// The searches of turns over rows that were widened: what the widening worked out for a row
// serves only while the row and the knowledge stay as the widening left them, and a row long
// enough to pass column 256 runs on into what the turn before left there.
TEST(SearchDifferentialTest, WidenedRowsAreSearchedTheSame) {
  Generator gen(1618);
  for (int run = 0; run < 400; ++run) {
    StatePair pair;
    gen.NewPool();
    const bool long_chains = gen.Chance(15);
    const std::string text =
        long_chains ? LongChainText(gen, 300 + gen.Below(400)) : gen.Text(10241);
    pair.Both([&](DialogueState& s) { LoadText(s, text); });
    SetNamePairs(gen, pair);
    for (int turn = 0; turn < 3; ++turn) {
      const std::string label = "run " + std::to_string(run) + " turn " + std::to_string(turn);
      // The numbers 0, 1 and 2 stand near the start of the chain, so a subject row seeded with one
      // of them tends to grow long.
      const std::string subject = long_chains ? std::to_string(gen.Below(3)) : gen.Word();
      // A long subject row meets a short predicate row, for the passes step by step are many.
      const std::string predicate = long_chains ? gen.FreshWord() : gen.Word();
      pair.Both([&](DialogueState& s) {
        s.ChainTable.EmptyColumns(256);
        // With the depth back at 0, the two seeds take rows 0 and 1 again, the rows that the chain
        // search reads.
        s.ChainDepth = 0;
        s.ChainKey = SjisString(subject);
        s.ChainSide = ChainSide::Subject;
        SeedChain(s, s);
        s.ChainKey = SjisString(predicate);
        s.ChainSide = ChainSide::Predicate;
        SeedChain(s, s);
      });
      WidenBoth(pair, label);
      if (HasFatalFailure()) return;
      // Draws 4 and 5 change nothing, so about a third of the turns search the rows just as the
      // widening left them. Each of the other draws alters one thing that a kept result could
      // depend on.
      const int change = gen.Below(6);
      if (change == 0) {  // an entry of a widened row rewritten, or one added behind it
        // Long rows are changed anywhere in columns 1 to 511, short ones in columns 1 to 4, where
        // their entries are likely to stand.
        const int row = gen.Below(2), column = 1 + gen.Below(long_chains ? 511 : 4);
        const std::string word = gen.Chance(70) ? gen.Word() : std::to_string(gen.Below(700));
        pair.Both([&](DialogueState& s) { s.ChainTable(row, column) = SjisString(word); });
      } else if (change == 1) {  // a learned line
        const std::string line = gen.Line();
        // If the line does not fit, GrowText leaves the text of both states as it was, and the
        // turn goes on without a change.
        pair.Both([&](DialogueState& s) { GrowText(s, line); });
      } else if (change == 2) {  // another text, numbered otherwise
        const std::string other = gen.Text(10241);
        pair.Both([&](DialogueState& s) { LoadText(s, other); });
      } else if (change == 3) {
        SetNamePairs(gen, pair);
      }
      const std::string verb = gen.Chance(50) ? kIs : gen.Chance(50) ? std::string() : gen.Word();
      const std::string predicate_slot = gen.Chance(70) ? "*" : gen.Word();
      pair.Both([&](DialogueState& s) {
        s.KeySlots[1] = SjisString("*");
        s.KeySlots[2] = SjisString(verb);
        s.KeySlots[3] = SjisString(predicate_slot);
        // Searches append, so without this the rows of earlier turns could fill the table and hide
        // a difference in later ones.
        s.MatchCount = 0;
      });
      ChainSearchBoth(pair, label);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SearchDifferentialTest, SearchesFollowTheTextAndThePairsAsTheyChange) {
  Generator gen(5);
  for (int run = 0; run < 500; ++run) {
    StatePair pair;
    SetUpSearch(gen, pair);
    // Each step searches first and then changes the input, so the next search meets an index made
    // for the old one. About half the changes append a line, up to a quarter alter one byte, and
    // the others set new pairs.
    for (int step = 0; step < 4; ++step) {
      ChainSearchBoth(pair, "run " + std::to_string(run) + " step " + std::to_string(step));
      if (HasFatalFailure()) return;
      if (gen.Chance(50)) {  // a learned sentence, appended and reloaded
        const std::string line = gen.Line();
        pair.Both([&](DialogueState& s) { GrowText(s, line); });
      } else if (gen.Chance(50) &&
                 pair.indexed->Text->TextLength > 0) {  // another text of the same length
        const int cell = gen.Below(pair.indexed->Text->TextLength);
        const unsigned char byte = static_cast<unsigned char>(gen.Unit()[0]);
        // The length stays the same, so TextLength alone does not tell that the index is out of
        // date. The byte may be a lead byte, which regroups the characters behind it.
        pair.Both([&](DialogueState& s) { s.Text.Write().TextBuffer[cell] = byte; });
      } else {
        SetNamePairs(gen, pair);
      }
      pair.Both([](DialogueState& s) { s.MatchCount = 0; });
    }
  }
}

// A search, a learned line read onto the index, the same search again: what the index kept of
// the first search's fits must not hide a sentence of the line.
TEST(SearchDifferentialTest, ALearnedLineJoinsTheFitsThatASearchKept) {
  struct Case {
    const char* what;
    const char* stored;
    const char* learned;
    const char* pattern;  // of the subject
  };
  // In the last case the pattern こいぬ first finds the いぬ sentence through the pair いぬ to こいぬ, while
  // ねこ gives いぬ and does not fit. The learned こねこ also becomes こいぬ, so the second search must find
  // two rows.
  const Case cases[] = {
      {"the pattern's own word", "いぬ　すき　ほね\r\n", "いぬ　すき　にく\r\n", "いぬ"},
      {"a word that became the pattern before", "いぬ　すき　ほね\r\nねこ　すき　さかな\r\n",
       "ねこ　すき　ねずみ\r\n", "いぬ"},
      {"a new word that becomes the pattern", "いぬ　すき　ほね\r\n", "ねこ　すき　さかな\r\n",
       "いぬ"},
      {"a new word that becomes it among others", "いぬ　すき　ほね\r\nねこ　すき　さかな\r\n",
       "こねこ　すき　ミルク\r\n", "こいぬ"},
  };
  for (const Case& c : cases) {
    StatePair pair;
    pair.Both([&](DialogueState& s) { LoadText(s, Sjis(c.stored).Bytes()); });
    SetNamePairRows(pair, {{Sjis("ねこ").Bytes(), Sjis("いぬ").Bytes()},
                           {Sjis("こねこ").Bytes(), Sjis("こいぬ").Bytes()},
                           {Sjis("いぬ").Bytes(), Sjis("こいぬ").Bytes()}});
    pair.Both([&](DialogueState& s) {
      s.Pattern[1] = Sjis(c.pattern);
      s.Pattern[2] = SjisString();
      s.Pattern[3] = SjisString();
    });
    for (const char* step : {"before", "after"}) {
      pair.Both([](DialogueState& s) { s.MatchCount = 0; });
      RunBothAndCompare(
          pair, [](DialogueState& s) { CollectMatches(s, s, s); }, reference::CollectMatches,
          std::string(c.what) + ", " + step);
      if (HasFatalFailure()) return;
      if (std::string(step) == "before") {
        // The address is taken before the text grows. The assert below calls CurrentKnowledgeIndex
        // again, which reads the learned line in, and the same address then shows that the index
        // was extended and not replaced.
        const KnowledgeIndex* before = &CurrentKnowledgeIndex(*pair.indexed);
        pair.Both([&](DialogueState& s) { GrowText(s, Sjis(c.learned).Bytes()); });
        ASSERT_EQ(&CurrentKnowledgeIndex(*pair.indexed), before) << "read onto the index";
      }
    }
  }
}

// Everything a search reads from an index, compared between two indexes of one text.
void ExpectSameIndex(const KnowledgeIndex& grown, const KnowledgeIndex& built,
                     const std::string& label) {
  ASSERT_EQ(grown.text, built.text) << label;
  ASSERT_EQ(grown.sentence_count, built.sentence_count) << label;
  ASSERT_EQ(grown.sentence_words, built.sentence_words) << label;
  ASSERT_EQ(grown.words, built.words) << label;
  ASSERT_EQ(grown.is_sentence, built.is_sentence) << label;
  for (size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(grown.slot_words[k], built.slot_words[k]) << label << " slot " << k;
    for (int w = 0; w < static_cast<int>(built.words.size()); ++w) {
      // The sentences that hold word w in this slot, as ranges, so they are compared element by
      // element and in order.
      const auto in = grown.in_slot[k][w], is_in = grown.is_in_slot[k][w];
      const auto built_in = built.in_slot[k][w], built_is_in = built.is_in_slot[k][w];
      ASSERT_TRUE(std::equal(in.begin(), in.end(), built_in.begin(), built_in.end()))
          << label << " slot " << k << " word " << w;
      ASSERT_TRUE(std::equal(is_in.begin(), is_in.end(), built_is_in.begin(), built_is_in.end()))
          << label << " slot " << k << " word " << w;
      // Looks the word up by its bytes and expects its own position, which checks the lookup along
      // with the list.
      ASSERT_EQ(grown.WordNumber(built.words[static_cast<size_t>(w)].View()), w) << label;
    }
  }
  ASSERT_EQ(grown.end_pos, built.end_pos) << label;
  ASSERT_EQ(grown.last_words, built.last_words) << label;
  ASSERT_EQ(grown.last_word_count, built.last_word_count) << label;
  ASSERT_EQ(grown.last_line_ended, built.last_line_ended) << label;
  ASSERT_EQ(grown.crowded_words, built.crowded_words) << label;
  // Variants of one hash may stand in any order; the searches sort what they find.
  const auto key = [](const NameVariant& v) { return std::tuple(v.hash, v.word, v.pair_and_at); };
  auto grown_variants = grown.variants, built_variants = built.variants;
  // Asked before the sorting below, which would hide a grown list that had lost its order by hash.
  ASSERT_TRUE(
      std::is_sorted(grown_variants.begin(), grown_variants.end(),
                     [](const NameVariant& a, const NameVariant& b) { return a.hash < b.hash; }))
      << label;
  for (auto* variants : {&grown_variants, &built_variants}) {
    std::sort(variants->begin(), variants->end(),
              [&](const NameVariant& a, const NameVariant& b) { return key(a) < key(b); });
  }
  ASSERT_EQ(grown_variants.size(), built_variants.size()) << label;
  for (size_t i = 0; i < built_variants.size(); ++i)
    ASSERT_EQ(key(grown_variants[i]), key(built_variants[i])) << label << " variant " << i;
}

TEST(SearchDifferentialTest, AnIndexGrownByLinesIsTheOneBuiltAnew) {
  Generator gen(6061);
  int extended = 0;
  for (int run = 0; run < 1500; ++run) {
    gen.NewPool();
    auto state = std::make_unique<DialogueState>();
    // The limit of 9000 bytes leaves room behind the text, so that the steps below can append to
    // it.
    LoadText(*state, gen.Text(9000));
    if (gen.Chance(70)) BuildNamePairs(*state, *state, *state);
    CurrentKnowledgeIndex(*state);
    for (int step = 0; step < 3; ++step) {
      // Learned lines, or anything another run appended.
      const std::string more = gen.Chance(70) ? gen.Line() : gen.Text(300);
      // The text so far may lack a line end, in which case the added bytes carry on its last
      // sentence instead of starting a new one.
      if (!GrowText(*state, more)) break;
      const KnowledgeIndex* before = state->Index.get();
      const KnowledgeIndex& grown = CurrentKnowledgeIndex(*state);
      // Adds 1 when the same object came back, which means that it was extended in place.
      extended += &grown == before;
      // Moving the owner out keeps the grown index alive, so the reference to it stays valid. The
      // state is left without an index, and the next call builds one from the whole text.
      IndexOwner kept = std::move(state->Index);
      const KnowledgeIndex& built = CurrentKnowledgeIndex(*state);
      ExpectSameIndex(
          grown, built,
          "run " + std::to_string(run) + " step " + std::to_string(step) + " text " + Hex(*state));
      if (HasFatalFailure()) return;
      // Puts the grown index back, so the next step extends one that may already have been
      // extended, and errors can add up. The reference `built` must not be used after this.
      state->Index = std::move(kept);
    }
  }
  // Of at most 4500 steps, more than a third must have extended the index. Without this check the
  // test could pass by comparing rebuilt indexes with each other.
  EXPECT_GT(extended, 1500) << "the grown texts should mostly extend the index in place";
}

TEST(SearchDifferentialTest, DuplicateScansStopAtTheSameSentence) {
  Generator gen(2718);
  for (int run = 0; run < 3000; ++run) {
    StatePair pair;
    gen.NewPool();
    const std::string text = gen.Text(10241);
    pair.Both([&](DialogueState& s) { LoadText(s, text); });
    // Often the words of a stored sentence, else words that may or may not stand together.
    std::array<std::string, 3> words;
    const SentenceSpans stored = SplitSentenceAt(*pair.indexed, 0);
    for (size_t k = 0; k < 3; ++k) {
      // Drawn word by word, so the input often shares one or two words with the first sentence but
      // not the third. An empty text has no words to copy.
      words[k] = gen.Chance(30) && text.size() > 0 ? std::string(stored.words[k + 1])
                 : gen.Chance(20)                  ? gen.NearWord()
                                                   : gen.Word();
    }
    // Takes all three words from one sentence, up to 11 sentences further on, so that full
    // duplicates also occur behind the first sentence.
    if (gen.Chance(30)) {  // a later sentence's words
      int pos = 0;
      for (int n = gen.Below(12); n > 0 && pos < pair.indexed->Text->TextLength; --n)
        pos = SplitSentenceAt(*pair.indexed, pos).next_pos;
      if (pos < pair.indexed->Text->TextLength) {
        const SentenceSpans later = SplitSentenceAt(*pair.indexed, pos);
        for (size_t k = 0; k < 3; ++k) words[k] = std::string(later.words[k + 1]);
      }
    }
    // The scan compares InputWords 1 to 3 or 2 to 4, depending on where the input starts.
    const int first = gen.Chance(50) ? 1 : 2;
    pair.Both([&](DialogueState& s) {
      for (int k = 0; k < 3; ++k)
        s.InputWords[first + k] = SjisString(words[static_cast<size_t>(k)]);
    });
    // Without a duplicate the scan has gone through the whole text, so the reader's words, word
    // count and position must agree here as well.
    RunBothAndCompare(
        pair, [&](DialogueState& s) { ScanForDuplicate(s, s, s, first); },
        [&](DialogueState& s) { reference::ScanForDuplicate(s, first); },
        "run " + std::to_string(run), Reader::kAtEndWithoutDuplicate);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
