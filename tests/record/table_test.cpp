#include "record/table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/sjis_string.h"

namespace {

using SmallTable = ReachTable2<SjisString, 3, 8>;

// Which cells of a row hold something, as one character per column.
std::string Filled(const SmallTable& table, int row) {
  std::string marks;
  for (int c = 0; c < SmallTable::kColumns; ++c) marks += table(row, c).Empty() ? '.' : 'x';
  return marks;
}

TEST(ReachTable2Test, EmptiesTheFirstColumnsAndKeepsTheRest) {
  SmallTable table;
  for (const int c : {0, 2, 5, 7}) table(0, c) = SjisString("a");
  table(1, 3) = SjisString("b");
  table.EmptyColumns(4);
  EXPECT_EQ(Filled(table, 0), ".....x.x");
  EXPECT_EQ(Filled(table, 1), "........");
  EXPECT_EQ(Filled(table, 2), "........");
}

// Cells written after a row was emptied are emptied by the next call, also in a row whose cells
// behind the emptied columns keep their text.
TEST(ReachTable2Test, EveryCellWrittenSinceIsEmptiedAgain) {
  SmallTable table;
  table(0, 6) = SjisString("kept");
  table(1, 4) = SjisString("b");
  table.EmptyColumns(4);
  table(1, 4) = SjisString("b");
  table(0, 1) = SjisString("a");
  table(2, 2) = SjisString("c");
  table.EmptyColumns(4);
  EXPECT_EQ(Filled(table, 0), "......x.");
  EXPECT_EQ(Filled(table, 1), "........");
  EXPECT_EQ(Filled(table, 2), "........");
  table(2, 0) = SjisString("c");
  table.EmptyColumns(4);
  EXPECT_EQ(Filled(table, 2), "........");
}

// What is worked out from a row holds while its count stands: every cell handed out for writing
// and every emptying moves the count of its row only, reading moves none.
TEST(ReachTable2Test, CountsTheWritesOfEachRow) {
  SmallTable table;
  const SmallTable& reading = table;
  const unsigned first = table.Writes(0), second = table.Writes(1);
  EXPECT_TRUE(reading(0, 3).Empty());
  EXPECT_EQ(table.Writes(0), first);
  table(0, 3) = SjisString("a");
  EXPECT_NE(table.Writes(0), first);
  EXPECT_EQ(table.Writes(1), second);
  const unsigned written = table.Writes(0);
  table.EmptyColumns(1);  // the cell written lies behind the emptied columns
  EXPECT_NE(table.Writes(0), written);
  EXPECT_NE(table.Writes(1), second);
}

}  // namespace
