/*
 * Checks the conversions between numbers, their decimal text and texts of given byte codes, over
 * the whole signed 16-bit range and every byte value.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include "text/run_stop.h"

namespace {

TEST(NumbersTest, NumberToTextHasASignPlace) {
  EXPECT_EQ(NumberToText(0), SjisString(" 0"));
  EXPECT_EQ(NumberToText(512), SjisString(" 512"));
  EXPECT_EQ(NumberToText(-3), SjisString("-3"));
}

TEST(NumbersTest, TextToNumberReadsBackEverySixteenBitNumber) {
  for (int n = -32768; n <= 32767; ++n) ASSERT_EQ(TextToNumber(NumberToText(n)), n) << n;
  EXPECT_EQ(TextToNumber(SjisString(" 2")), 2);
  EXPECT_EQ(TextToNumber(SjisString("0")), 0);
  // Empty text reads as zero, whereas FirstCode stops the run on it.
  EXPECT_EQ(TextToNumber(SjisString("")), 0);
}

TEST(NumbersTest, BytesAndFirstCode) {
  EXPECT_EQ(BytesToText({13, 10}), SjisString("\r\n"));
  for (int v = 0; v <= 255; ++v) ASSERT_EQ(FirstCode(BytesToText({v})), v);
  EXPECT_THROW(static_cast<void>(FirstCode(SjisString())), RunStopped);
}

}  // namespace
