/*
 * Checks the cutting and joining of strings that hold CP932 bytes. Counts and positions are in
 * bytes, even inside a two-byte character, and positions start at 1. Cuts that reach past the end
 * are clipped, while bad arguments and overlong results throw RunStopped.
 */
#include "text/sjis_string.h"

#include <gtest/gtest.h>

#include <string>

#include "text/literal.h"
#include "text/run_stop.h"

namespace {

SjisString B(const char* bytes) { return SjisString(bytes); }

struct CutCase {
  const char* name;
  SjisString result;
  SjisString expected;
};

TEST(SjisStringTest, CutsCountBytes) {
  const CutCase cases[] = {
      {"LeftPart past the end", LeftPart(B("ab"), 5), B("ab")},
      {"LeftPart zero", LeftPart(B("ab"), 0), B("")},
      {"RightPart zero", RightPart(B("abc"), 0), B("")},
      {"RightPart two", RightPart(B("abc"), 2), B("bc")},
      {"MiddlePart inside", MiddlePart(B("abcdef"), 3, 2), B("cd")},
      {"MiddlePart past the end", MiddlePart(B("abc"), 4, 2), B("")},
      {"MiddlePart clipped", MiddlePart(B("abc"), 2, 9), B("bc")},
      {"LeftPart splits a character", LeftPart(Sjis("あい"), 3), B("\x82\xA0\x82")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(SjisStringTest, BadCountsStopTheRun) {
  // Runs one cut and returns the cause it stopped with. A cut that does not stop yields
  // SystemFailure, which none of the cases expects, so the comparison fails.
  auto cause_of = [](auto cut) {
    try {
      cut();
    } catch (const RunStopped& stop) {
      return stop.cause;
    }
    return FatalCause::SystemFailure;
  };
  EXPECT_EQ(cause_of([] { static_cast<void>(LeftPart(B("ab"), -1)); }),
            FatalCause::ArgumentOutOfRange);
  EXPECT_EQ(cause_of([] { static_cast<void>(RightPart(B("ab"), -1)); }),
            FatalCause::ArgumentOutOfRange);
  EXPECT_EQ(cause_of([] { static_cast<void>(MiddlePart(B("ab"), 0, 1)); }),
            FatalCause::ArgumentOutOfRange);
  EXPECT_EQ(cause_of([] { static_cast<void>(MiddlePart(B("ab"), 1, -1)); }),
            FatalCause::ArgumentOutOfRange);
}

TEST(SjisStringTest, ConcatenationStopsPastTheLimit) {
  // 16384 + 16383 is 32767 bytes, the longest result allowed; two halves make 32768, one too many.
  const SjisString half(std::string(16384, 'a'));
  const SjisString rest(std::string(16383, 'b'));
  EXPECT_EQ(ByteLength(half + rest), 32767);
  EXPECT_THROW(half + half, RunStopped);
}

}  // namespace
