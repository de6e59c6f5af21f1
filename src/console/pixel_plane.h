// console/pixel_plane.h — the bytes of the graphics plane, each a palette index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// N bytes, zero until drawn. The memory comes zeroed from the system (calloc) instead of being
// written at start, so that a run whose device never shows the picture (the plain stream
// without a screenshot) never touches its pages.
template <size_t N>
class PixelPlane {
 public:
  PixelPlane() : bytes_(static_cast<uint8_t*>(std::calloc(N, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }
  PixelPlane(const PixelPlane& other) : PixelPlane() { *this = other; }
  // No move: a plane moved from would have no bytes, so a move copies.
  PixelPlane& operator=(const PixelPlane& other) {
    if (this != &other) std::memcpy(data(), other.data(), N);
    return *this;
  }

  static constexpr size_t size() { return N; }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + N; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + N; }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  uint8_t operator[](size_t i) const { return bytes_[i]; }
  void fill(uint8_t value) { std::memset(data(), value, N); }

  friend bool operator==(const PixelPlane& a, const PixelPlane& b) {
    return std::memcmp(a.data(), b.data(), N) == 0;
  }

 private:
  struct Free {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
};
