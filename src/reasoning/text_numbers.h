// reasoning/text_numbers.h — distinct texts numbered 0, 1, 2, … in the order they come, found
// by their hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Open addressing over the numbers, at most half full; the texts stay with the caller, who says
// whether a number stands for the text looked for.
class TextNumbers {
 public:
  // Room for `count` texts before the table grows.
  void Reserve(size_t count);
  // The number whose text has `hash` and for which `holds(number)` is true, or −1.
  template <typename Holds>
  int Find(uint64_t hash, Holds&& holds) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = SlotOf(hash, slots_.size());; slot = (slot + 1) & mask) {
      const int number = slots_[slot];
      if (number < 0) return -1;
      if (hashes_[static_cast<size_t>(number)] == hash && holds(number)) return number;
    }
  }
  // Numbers a text that Find does not know: the next number.
  int Add(uint64_t hash);

 private:
  static size_t SlotOf(uint64_t hash, size_t slots) {
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15) >> 32) & (slots - 1);
  }
  void Place(int number);
  void Rehash(size_t slots);

  std::vector<uint64_t> hashes_;  // number → the hash of its text
  std::vector<int> slots_;        // a number or −1; a power of two long
};
