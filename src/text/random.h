// text/random.h — the run's one random sequence (SplitMix64, the same on every platform).
#pragma once

#include <cstdint>

struct RandomSequence {
  uint64_t state = 0;  // the SplitMix64 state; SeedRandom sets it, every draw advances it
};

// Starts the sequence: the state becomes the seed sign-extended to 64 bits.
void SeedRandom(RandomSequence& random, int seed);
// The next number r of the sequence, 0 ≤ r < 1, from the top 53 bits of one output.
double RandomFraction(RandomSequence& random);
// The clock seed of a run: the time of day in seconds, rounded, modulo 65535, minus 32768.
int ClockSeed();
