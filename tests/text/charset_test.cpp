// The converter between CP932 and UTF-8: typed input normalised, output that never fails.
#include "text/charset.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "text/literal.h"
#include "text/run_stop.h"

namespace {

struct ToCp932Case {
  const char* utf8;
  std::optional<std::string> cp932;
};

TEST(Charset, Utf8ToCp932) {
  const ToCp932Case cases[] = {
      {"", std::string()},
      {"abc", std::string("abc")},
      {"ぽにるん　は　鳥",
       std::string("\x82\xDB\x82\xC9\x82\xE9\x82\xF1\x81\x40\x82\xCD\x81\x40\x92\xB9")},
      // What input methods type for these becomes their CP932 form.
      {"〜‖−¢£¬", std::string("\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA")},
      {"～∥－￠￡￢", std::string("\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA")},
      {"ｱ①纊", std::string("\xB1\x87\x40\xFA\x5C")},  // 纊 by its IBM code
      {"a〜b", std::string("a\x81\x60"
                           "b")},
      {"😀", std::nullopt},
      {"a\xC1\x81", std::nullopt},
      {"\xE3\x81", std::nullopt},
      {"〜\xFF", std::nullopt},
  };
  for (const ToCp932Case& c : cases) EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
}

struct ToUtf8Case {
  std::string cp932;
  std::string utf8;
};

TEST(Charset, Cp932ToUtf8ReplacesWhatHasNoForm) {
  using namespace std::string_literals;
  const ToUtf8Case cases[] = {
      {""s, ""s},
      {"A\0B"s, "A\0B"s},
      {"\x82\xDB\x82\xC9\x82\xE9\x82\xF1"s, "ぽにるん"s},
      {"\x87\x40\xED\x40\xFA\x40"s, "①纊ⅰ"s},
      {"\x81\x60"s, "～"s},
      {"\x82"s, "\uFFFD"s},  // a lead byte at the end
      {"a\x82\x20"
       "b"s,
       "a\uFFFDb"s},  // a pair without a form, taken as one character
      {"\xFD\x82\xA0"s, "\uFFFDあ"s},
  };
  for (const ToUtf8Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
}

TEST(Charset, Cp932CharToUnicode) {
  EXPECT_EQ(Cp932CharToUnicode("A"), U'A');
  EXPECT_EQ(Cp932CharToUnicode("\xB1"), U'ｱ');
  EXPECT_EQ(Cp932CharToUnicode("\x81\x40"), U'　');
  EXPECT_EQ(Cp932CharToUnicode("\x87\x90"), U'≒');
  EXPECT_EQ(Cp932CharToUnicode("\x82"), std::nullopt);
  EXPECT_EQ(Cp932CharToUnicode("\x82\x20"), std::nullopt);
  EXPECT_EQ(Cp932CharToUnicode("AB"), std::nullopt);
}

}  // namespace

// Our own texts go through Sjis; one without a CP932 form stops the run with the fatal-error
// report rather than an exception that nothing catches.
TEST(Literal, ATextWithoutAShiftJisFormStopsTheRun) {
  EXPECT_EQ(Sjis("ぽにるん").View(), "\x82\xDB\x82\xC9\x82\xE9\x82\xF1");
  try {
    static_cast<void>(Sjis("にんじん😀"));
    FAIL() << "no stop";
  } catch (const RunStopped& stopped) {
    EXPECT_EQ(stopped.cause, FatalCause::SystemFailure);
    EXPECT_EQ(stopped.where, "Sjis");
  }
}
