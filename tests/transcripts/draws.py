#!/usr/bin/env python3
"""Prints the first N random fractions of a run's seed, to work out transcripts by hand.

The run's generator is SplitMix64 started at the seed sign-extended to 64 bits; a fraction is
the top 53 bits of one output times 2^-53. Each row shows the draw's number, r and the index
floor(r * 10) that a pick from a ten-entry reply list takes.

    draws.py SEED [N]     (N defaults to 20)
"""
import sys

MASK = (1 << 64) - 1


def fractions(seed, count):
    state = seed & MASK  # sign extension: -1 becomes 0xFFFF_FFFF_FFFF_FFFF
    for _ in range(count):
        state = (state + 0x9E3779B97F4A7C15) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        yield (z >> 11) * 2.0**-53


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    seed = int(sys.argv[1])
    if not -32768 <= seed <= 32767:
        sys.exit("the seed must lie in -32768..32767")
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    for number, r in enumerate(fractions(seed, count)):
        print(f"{number:3d}  r = {r:.6f}  floor(r*10) = {int(r * 10)}")


if __name__ == "__main__":
    main()
