// record/table.h — the fixed tables of the dialogue state; an index outside stops the run.
#pragma once

#include <array>
#include <vector>

#include "text/run_stop.h"

// Cells 0 to N − 1.
template <typename T, int N>
class Table {
 public:
  static constexpr int kSize = N;
  T& operator[](int i) { return cells_[Checked(i)]; }
  const T& operator[](int i) const { return cells_[Checked(i)]; }

 private:
  static size_t Checked(int i) {
    if (i < 0 || i >= N) StopRun(FatalCause::IndexOutOfRange, "Table");
    return static_cast<size_t>(i);
  }
  std::array<T, N> cells_{};
};

// Rows 0 to R − 1, columns 0 to C − 1.
template <typename T, int R, int C>
class Table2 {
 public:
  static constexpr int kRows = R;
  static constexpr int kColumns = C;
  Table2() : cells_(static_cast<size_t>(R) * C) {}
  T& operator()(int r, int c) { return cells_[Checked(r, c)]; }
  const T& operator()(int r, int c) const { return cells_[Checked(r, c)]; }

 private:
  static size_t Checked(int r, int c) {
    if (r < 0 || r >= R || c < 0 || c >= C) StopRun(FatalCause::IndexOutOfRange, "Table2");
    return static_cast<size_t>(r) * C + static_cast<size_t>(c);
  }
  std::vector<T> cells_;
};

// A Table2 that remembers, for every row, the highest column handed out for writing since the
// row was last emptied, so that emptying the first columns of the rows reads only cells that
// may hold something, and how often a cell of the row was handed out for writing, so that what
// is worked out from a row can tell that the row has not changed since. A reference to a cell
// is written through only before the next cell is handed out.
template <typename T, int R, int C>
class ReachTable2 {
 public:
  static constexpr int kRows = R;
  static constexpr int kColumns = C;
  ReachTable2() {
    reach_.fill(-1);
    writes_.fill(0);
  }
  T& operator()(int r, int c) {
    T& cell = cells_(r, c);
    int& reach = reach_[static_cast<size_t>(r)];
    if (c > reach) reach = c;
    ++writes_[static_cast<size_t>(r)];
    return cell;
  }
  const T& operator()(int r, int c) const { return cells_(r, c); }

  // Empties columns 0 to `last` of every row; the columns after them keep what they hold.
  void EmptyColumns(int last) {
    for (int r = 0; r < R; ++r) {
      int& reach = reach_[static_cast<size_t>(r)];
      for (int c = 0; c <= last && c <= reach; ++c) cells_(r, c) = T{};
      reach = -1;  // the cells after `last` are never emptied, so their writes need no mark
      ++writes_[static_cast<size_t>(r)];
    }
  }

  // Counts the cells of row `r` handed out for writing and the emptyings; equal counts mean an
  // unchanged row.
  [[nodiscard]] unsigned Writes(int r) const { return writes_[Row(r)]; }

 private:
  static size_t Row(int r) {
    if (r < 0 || r >= R) StopRun(FatalCause::IndexOutOfRange, "ReachTable2");
    return static_cast<size_t>(r);
  }
  Table2<T, R, C> cells_;
  std::array<int, R> reach_;
  std::array<unsigned, R> writes_;
};
