/*
 * Checks the random sequence against known values, its seeding from negative numbers, the range of
 * its fractions and the seed taken from the clock.
 */
#include "text/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, SplitMixSequenceOfSeedOne) {
  // The first outputs of SplitMix64 from state 1, worked out from its definition.
  RandomSequence random;
  SeedRandom(random, 1);
  const double expected[] = {0.5665615751722809, 0.7457817572627011, 0.9710027535867962,
                             0.4443592170557721};
  for (double r : expected) EXPECT_DOUBLE_EQ(RandomFraction(random), r);
}

TEST(RandomTest, NegativeSeedsAreSignExtended) {
  RandomSequence a;
  RandomSequence b;
  SeedRandom(a, -1);
  // Sign extension of -1 sets all 64 bits; zero extension would leave the upper ones clear and
  // start another sequence.
  b.state = ~0ULL;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RandomFraction(a), RandomFraction(b));
}

TEST(RandomTest, FractionsStayBelowOne) {
  RandomSequence random;
  SeedRandom(random, -32768);
  for (int i = 0; i < 100000; ++i) {
    const double r = RandomFraction(random);
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(RandomTest, ClockSeedIsASixteenBitNumber) {
  const int seed = ClockSeed();
  EXPECT_GE(seed, -32768);
  // The bound is one below 32767, the largest signed 16-bit number.
  EXPECT_LE(seed, 32766);
}

}  // namespace
