// reasoning/sentence_set.h — a set of stored sentences, one bit per sentence in text order.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

class SentenceSet {
 public:
  SentenceSet() = default;
  explicit SentenceSet(int sentences) : bits_((static_cast<size_t>(sentences) + 63) / 64) {}

  void Add(int s) { bits_[static_cast<size_t>(s) >> 6] |= uint64_t{1} << (s & 63); }
  void Intersect(const SentenceSet& other) {
    for (size_t w = 0; w < bits_.size(); ++w) bits_[w] &= other.bits_[w];
  }
  // Calls f(s) for every sentence s of the set, in text order; f returns false to stop.
  template <typename F>
  void ForEach(F&& f) const {
    for (size_t w = 0; w < bits_.size(); ++w) {
      for (uint64_t word = bits_[w]; word != 0; word &= word - 1) {
        if (!f(static_cast<int>(w * 64) + std::countr_zero(word))) return;
      }
    }
  }

 private:
  std::vector<uint64_t> bits_;
};
