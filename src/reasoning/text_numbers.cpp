/*
 * Keeps each hash under its number and finds a free slot by linear probing, rebuilding the table
 * from the hashes when it grows.
 */
#include "reasoning/text_numbers.h"

void TextNumbers::Reserve(size_t count) {
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

int TextNumbers::Add(uint64_t hash) {
  const int number = static_cast<int>(hashes_.size());
  hashes_.push_back(hash);
  // The ninth hash makes 18 > 16, so the table doubles to 32; Rehash places the new number too.
  if (hashes_.size() * 2 > slots_.size()) {
    Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  } else {
    Place(number);
  }
  return number;
}

void TextNumbers::Place(int number) {
  const size_t mask = slots_.size() - 1;
  size_t slot = SlotOf(hashes_[static_cast<size_t>(number)], slots_.size());
  while (slots_[slot] >= 0) slot = (slot + 1) & mask;
  slots_[slot] = number;
}

void TextNumbers::Rehash(size_t slots) {
  slots_.assign(slots, -1);
  for (int n = 0; n < static_cast<int>(hashes_.size()); ++n) Place(n);
}
