// record/versioned.h — a part of the knowledge that counts its writes.
#pragma once

// Reading the part is free; a write goes through Write(), which advances the generation, so
// whatever keeps a copy of the part (the searches' index) tells a stale copy by the number alone.
// Take Write()'s reference for one write; a search between two writes would see the first only.
template <typename T>
class Versioned {
 public:
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  // The part to write; the generation advances whether or not the write changes anything.
  T& Write() {
    ++generation_;
    return value_;
  }
  [[nodiscard]] int Generation() const { return generation_; }

 private:
  T value_{};
  int generation_ = 0;
};
