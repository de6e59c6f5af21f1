#include "reasoning/chaining.h"

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "reasoning/knowledge_index.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/numbers.h"

namespace {

constexpr int kLastColumn = decltype(DialogueState::ChainTable)::kColumns - 1;
constexpr int kClearedColumns = 257;  // columns 0 to 256, the ones a turn empties

const SjisString& OpeningBracket() {
  static const SjisString text = Sjis("「");
  return text;
}

bool HoldsClause(const DialogueState& state, int row) {
  return LeftPart(state.ChainTable(row, 1), 2) == OpeningBracket();
}

// A part of a clause without its bracket; a part too short to hold one gives nothing.
SjisString WithoutFirstTwoBytes(const SjisString& part) {
  const int length = ByteLength(part);
  return length < 2 ? SjisString() : RightPart(part, length - 2);
}

SjisString WithoutLastTwoBytes(const SjisString& part) {
  const int length = ByteLength(part);
  return length < 2 ? SjisString() : LeftPart(part, length - 2);
}

// The list of a row: column 1 always, then up to the first empty column.
std::vector<SjisString> ChainList(const DialogueState& state, int row) {
  std::vector<SjisString> list{state.ChainTable(row, 1)};
  for (int column = 2; column <= kLastColumn && !state.ChainTable(row, column).Empty(); ++column) {
    list.push_back(state.ChainTable(row, column));
  }
  return list;
}

// Row 0 becomes the predicate list in row 1: columns 0 to 256 move, the columns after them
// keep what they hold in both rows.
void MoveLonePredicate(DialogueState& state) {
  for (int column = 0; column < kClearedColumns; ++column) {
    state.ChainTable(1, column) = state.ChainTable(0, column);
    state.ChainTable(0, column) = SjisString();
  }
}

}  // namespace

const SjisString& SideMark(ChainSide side) {
  static const SjisString subject = NumberToText(static_cast<int>(ChainSide::Subject));
  static const SjisString predicate = NumberToText(static_cast<int>(ChainSide::Predicate));
  return side == ChainSide::Subject ? subject : predicate;
}

ChainSide MarkedSide(const SjisString& mark) {
  const int side = TextToNumber(mark);
  assert(side == 0 || side == 2);  // the marks are " 2", " 0", "2", "0" or empty
  return side == 2 ? ChainSide::Subject : ChainSide::Predicate;
}

void SeedChain(DialogueState& state) {
  // The first key of a turn starts the clause rows afresh.
  if (state.ChainDepth == 0) {
    for (int row = 0; row < decltype(state.ClauseMiddles)::kSize; ++row)
      state.ClauseMiddles[row].reset();
  }
  std::string parts[6] = {{}, {}, {}, {}, state.Pattern[4].Bytes(), state.Pattern[5].Bytes()};
  state.WordCount = 1;
  for (const char byte : state.ChainKey.Bytes()) {
    if (byte == ' ') {
      ++state.WordCount;
    } else if (state.WordCount <= 5) {  // parts past the fifth have no slot
      parts[state.WordCount] += byte;
    }
  }
  for (int k = 1; k <= 5; ++k) state.Pattern[k] = SjisString(parts[k]);

  const int row = state.ChainDepth;
  if (state.WordCount == 1) {
    state.ChainTable(row, 0) = SideMark(state.ChainSide);
    state.ChainTable(row, 1) = state.ChainKey;
    state.ClauseMiddles[row].reset();
    state.ChainDepth += 1;
  } else if (state.WordCount == 3) {
    state.ChainTable(row, 0) = SideMark(state.ChainSide);
    state.ChainTable(row, 1) = state.ChainKey;
    static const SjisString first_part_mark("2");
    static const SjisString last_part_mark("0");
    state.ChainTable(row + 1, 0) = first_part_mark;
    state.ChainTable(row + 1, 1) = WithoutFirstTwoBytes(state.Pattern[1]);
    state.ChainTable(row + 2, 0) = last_part_mark;
    state.ChainTable(row + 2, 1) = WithoutLastTwoBytes(state.Pattern[3]);
    state.ClauseMiddles[row] = state.Pattern[2];
    state.ClauseMiddles[row + 1].reset();
    state.ClauseMiddles[row + 2].reset();
    state.ChainDepth += 3;
  } else {
    state.NotUnderstood = true;
  }
}

void PrepareChains(DialogueState& state) {
  if (state.ChainTable(1, 0).Empty() && state.ChainTable(0, 0) == SideMark(ChainSide::Predicate)) {
    MoveLonePredicate(state);
    state.ClauseMiddles[1] = state.ClauseMiddles[0];
    state.ClauseMiddles[0].reset();
    state.ChainDepth = 2;
  }
  for (int row = 0; row < state.ChainDepth; ++row) ExpandChainRow(state, row);
  CombineClauses(state);
}

void ExpandChainRow(DialogueState& state, int row) {
  state.ChainSide = MarkedSide(state.ChainTable(row, 0));
  const int side = static_cast<int>(state.ChainSide);
  const size_t key_slot = static_cast<size_t>(2 - side);  // subjects for 2, predicates for 0
  const size_t found_slot = static_cast<size_t>(side);
  const KnowledgeIndex* index = nullptr;
  std::vector<char> in_row;          // the stored words among the row's entries
  std::vector<int> entry_words{-1};  // column → the word number of its entry, from column 1
  const auto& table = std::as_const(state.ChainTable);
  int next = 2;
  int j = 1;  // the entry widened
  while (!table(row, j).Empty()) {
    if (state.Text->TextLength > 0) {
      if (index == nullptr) {
        index = &CurrentKnowledgeIndex(state);
        in_row.assign(index->words.size(), 0);
        entry_words.push_back(index->WordNumber(table(row, 1).View()));
        if (entry_words[1] >= 0) in_row[static_cast<size_t>(entry_words[1])] = 1;
      }
      if (const int key = entry_words[static_cast<size_t>(j)]; key >= 0) {
        for (const int s : index->is_in_slot[key_slot][key]) {
          if (next > kLastColumn) break;  // a full row takes no more words
          const int found = index->sentence_words[static_cast<size_t>(s)][found_slot];
          if (in_row[static_cast<size_t>(found)]) continue;
          const SjisString& word = index->words[static_cast<size_t>(found)];
          // The first free column may hold what an earlier turn left there.
          if (table(row, next) == word) continue;
          state.ChainTable(row, next) = word;
          in_row[static_cast<size_t>(found)] = 1;
          entry_words.push_back(found);
          ++next;
        }
      }
    }
    if (j + 1 == next) break;
    ++j;
  }
  // The entry widened last, or the empty one the row ended at.
  state.ChainKey = table(row, j);
  // The numbers of the entries, for the searches of the turn.
  ChainRowWords& numbered = state.ChainWords[row];
  if (index == nullptr) {
    numbered.text_generation = -1;
    return;
  }
  std::vector<int> numbers(entry_words.begin() + 1, entry_words.end());
  // The list runs on through what earlier turns left behind the columns written: their numbers
  // as the turn before found them, where those still name the same words.
  for (int column = next; column <= kLastColumn && !table(row, column).Empty(); ++column) {
    const SjisString& entry = table(row, column);
    const size_t at = static_cast<size_t>(column - 1);
    const int before = at < numbered.of_column.size() ? numbered.of_column[at] : -1;
    const bool same = before >= 0 && static_cast<size_t>(before) < index->words.size() &&
                      index->words[static_cast<size_t>(before)] == entry;
    numbers.push_back(same ? before : index->WordNumber(entry.View()));
  }
  numbered.of_column = std::move(numbers);
  numbered.writes = state.ChainTable.Writes(row);
  numbered.text_generation = state.Text.Generation();
}

void CombineClauses(DialogueState& state) {
  static const SjisString blank = Sjis(" ");
  static const SjisString closing_bracket = Sjis("」");
  for (int row = 0; row <= 3; ++row) {
    if (!HoldsClause(state, row)) continue;
    // A seeded clause keeps its own middle part; any other row takes the last key's.
    const SjisString middle = state.ClauseMiddles[row].value_or(state.Pattern[2]);
    const std::vector<SjisString> subjects = ChainList(state, row + 1);
    const std::vector<SjisString> predicates = ChainList(state, row + 2);
    int out = 1;
    for (const SjisString& x : subjects) {
      for (const SjisString& y : predicates) {
        if (out > kLastColumn) break;
        state.ChainTable(row, out) =
            OpeningBracket() + x + blank + middle + blank + y + closing_bracket;
        ++out;
      }
    }
  }
  if (!HoldsClause(state, 0)) return;
  if (state.ChainTable(0, 0) == SideMark(ChainSide::Predicate)) {
    // A clause predicate seeded alone becomes the predicate list by the move of a lone word.
    MoveLonePredicate(state);
    return;
  }
  for (int column = 0; column < kClearedColumns; ++column) {
    state.ChainTable(1, column) = state.ChainTable(3, column);
  }
}
