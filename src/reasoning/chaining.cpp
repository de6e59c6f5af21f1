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

bool HoldsClause(const TurnPart& turn, int row) {
  return LeftPart(turn.ChainTable(row, 1), 2) == OpeningBracket();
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
std::vector<SjisString> ChainList(const TurnPart& turn, int row) {
  std::vector<SjisString> list{turn.ChainTable(row, 1)};
  for (int column = 2; column <= kLastColumn && !turn.ChainTable(row, column).Empty(); ++column) {
    list.push_back(turn.ChainTable(row, column));
  }
  return list;
}

// Row 0 becomes the predicate list in row 1: columns 0 to 256 move, the columns after them
// keep what they hold in both rows.
void MoveLonePredicate(TurnPart& turn) {
  for (int column = 0; column < kClearedColumns; ++column) {
    turn.ChainTable(1, column) = turn.ChainTable(0, column);
    turn.ChainTable(0, column) = SjisString();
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

void SeedChain(TurnPart& turn, SearchScratch& scratch) {
  // The first key of a turn starts the clause rows afresh.
  if (turn.ChainDepth == 0) {
    for (int row = 0; row < decltype(turn.ClauseMiddles)::kSize; ++row)
      turn.ClauseMiddles[row].reset();
  }
  std::string parts[6] = {{}, {}, {}, {}, scratch.Pattern[4].Bytes(), scratch.Pattern[5].Bytes()};
  scratch.WordCount = 1;
  for (const char byte : turn.ChainKey.Bytes()) {
    if (byte == ' ') {
      ++scratch.WordCount;
    } else if (scratch.WordCount <= 5) {  // parts past the fifth have no slot
      parts[scratch.WordCount] += byte;
    }
  }
  for (int k = 1; k <= 5; ++k) scratch.Pattern[k] = SjisString(parts[k]);

  const int row = turn.ChainDepth;
  if (scratch.WordCount == 1) {
    turn.ChainTable(row, 0) = SideMark(turn.ChainSide);
    turn.ChainTable(row, 1) = turn.ChainKey;
    turn.ClauseMiddles[row].reset();
    turn.ChainDepth += 1;
  } else if (scratch.WordCount == 3) {
    turn.ChainTable(row, 0) = SideMark(turn.ChainSide);
    turn.ChainTable(row, 1) = turn.ChainKey;
    static const SjisString first_part_mark("2");
    static const SjisString last_part_mark("0");
    turn.ChainTable(row + 1, 0) = first_part_mark;
    turn.ChainTable(row + 1, 1) = WithoutFirstTwoBytes(scratch.Pattern[1]);
    turn.ChainTable(row + 2, 0) = last_part_mark;
    turn.ChainTable(row + 2, 1) = WithoutLastTwoBytes(scratch.Pattern[3]);
    turn.ClauseMiddles[row] = scratch.Pattern[2];
    turn.ClauseMiddles[row + 1].reset();
    turn.ClauseMiddles[row + 2].reset();
    turn.ChainDepth += 3;
  } else {
    turn.NotUnderstood = true;
  }
}

void PrepareChains(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch) {
  if (turn.ChainTable(1, 0).Empty() && turn.ChainTable(0, 0) == SideMark(ChainSide::Predicate)) {
    MoveLonePredicate(turn);
    turn.ClauseMiddles[1] = turn.ClauseMiddles[0];
    turn.ClauseMiddles[0].reset();
    turn.ChainDepth = 2;
  }
  for (int row = 0; row < turn.ChainDepth; ++row) ExpandChainRow(knowledge, turn, row);
  CombineClauses(turn, scratch);
}

void ExpandChainRow(KnowledgePart& knowledge, TurnPart& turn, int row) {
  turn.ChainSide = MarkedSide(turn.ChainTable(row, 0));
  const int side = static_cast<int>(turn.ChainSide);
  const size_t key_slot = static_cast<size_t>(2 - side);  // subjects for 2, predicates for 0
  const size_t found_slot = static_cast<size_t>(side);
  const KnowledgeIndex* index = nullptr;
  std::vector<char> in_row;          // the stored words among the row's entries
  std::vector<int> entry_words{-1};  // column → the word number of its entry, from column 1
  const auto& table = std::as_const(turn.ChainTable);
  int next = 2;
  int j = 1;  // the entry widened
  while (!table(row, j).Empty()) {
    if (knowledge.Text->TextLength > 0) {
      if (index == nullptr) {
        index = &CurrentKnowledgeIndex(knowledge);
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
          turn.ChainTable(row, next) = word;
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
  turn.ChainKey = table(row, j);
  // The numbers of the entries, for the searches of the turn.
  ChainRowWords& numbered = turn.ChainWords[row];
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
  numbered.writes = turn.ChainTable.Writes(row);
  numbered.text_generation = knowledge.Text.Generation();
}

void CombineClauses(TurnPart& turn, SearchScratch& scratch) {
  static const SjisString blank = Sjis(" ");
  static const SjisString closing_bracket = Sjis("」");
  for (int row = 0; row <= 3; ++row) {
    if (!HoldsClause(turn, row)) continue;
    // A seeded clause keeps its own middle part; any other row takes the last key's.
    const SjisString middle = turn.ClauseMiddles[row].value_or(scratch.Pattern[2]);
    const std::vector<SjisString> subjects = ChainList(turn, row + 1);
    const std::vector<SjisString> predicates = ChainList(turn, row + 2);
    int out = 1;
    for (const SjisString& x : subjects) {
      for (const SjisString& y : predicates) {
        if (out > kLastColumn) break;
        turn.ChainTable(row, out) =
            OpeningBracket() + x + blank + middle + blank + y + closing_bracket;
        ++out;
      }
    }
  }
  if (!HoldsClause(turn, 0)) return;
  if (turn.ChainTable(0, 0) == SideMark(ChainSide::Predicate)) {
    // A clause predicate seeded alone becomes the predicate list by the move of a lone word.
    MoveLonePredicate(turn);
    return;
  }
  for (int column = 0; column < kClearedColumns; ++column) {
    turn.ChainTable(1, column) = turn.ChainTable(3, column);
  }
}
