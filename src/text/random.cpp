/*
 * Draws numbers by adding a fixed step to a 64-bit state and mixing a copy of it, so equal seeds
 * give equal sequences.
 */
#include "text/random.h"

#include <chrono>
#include <cmath>
#include <ctime>

void SeedRandom(RandomSequence& random, int seed) {
  random.state = static_cast<uint64_t>(static_cast<int64_t>(seed));
}

double RandomFraction(RandomSequence& random) {
  random.state += 0x9E3779B97F4A7C15ULL;
  uint64_t z = random.state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The shift leaves 53 bits, which a double holds exactly; the largest result is 1 − 2^-53, never
  // 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

int ClockSeed() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(whole);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  const long rounded = std::lround(seconds);
  // The result lies between -32768 and 32766; noon, 43200 seconds, gives 10432.
  return static_cast<int>(rounded % 65535) - 32768;
}
