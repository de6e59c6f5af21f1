// The CP932 table converts as the host's iconv does (the native converter), on every byte, pair and
// code point, in both directions, and refuses what iconv refuses.
#include "text/cp932_table.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "text/iconv_converter.h"
#include "text/utf8.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    static const char* digits = "0123456789ABCDEF";
    shown += digits[c >> 4];
    shown += digits[c & 15];
    shown += ' ';
  }
  return shown;
}

// A code point's UTF-8 form by the plain rule, surrogates included (which UTF-8 forbids).
std::string Utf8Form(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

TEST(Cp932Table, DecodesEveryByteAndPairAsIconv) {
  IconvConverter to_utf8("UTF-8", "CP932");
  std::vector<std::string> inputs;
  for (int first = 0; first < 256; ++first) {
    inputs.push_back(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second) {
      inputs.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  int differences = 0;
  for (const std::string& in : inputs) {
    const auto want = to_utf8.Convert(in);
    const auto got = TableCp932ToUtf8(in);
    if (want != got && ++differences <= 10) {
      ADD_FAILURE() << Hex(in) << ": iconv " << (want ? Hex(*want) : "refuses") << ", table "
                    << (got ? Hex(*got) : "refuses");
    }
  }
  EXPECT_EQ(differences, 0);
}

// Both encoders: the native program's table of every code point's code, and the browser's,
// made from the decoding tables, which only this test runs on the host.
struct Encoder {
  const char* name;
  std::optional<std::string> (*encode)(std::string_view utf8);
};
const Encoder kEncoders[] = {{"table", TableUtf8ToCp932},
                             {"made from the decodings", Utf8ToCp932ByDecodings}};

TEST(Cp932Table, EncodesEveryCodePointAsIconv) {
  IconvConverter to_cp932("CP932", "UTF-8");
  for (const Encoder& encoder : kEncoders) {
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      const std::string in = Utf8Form(c);
      const auto want = to_cp932.Convert(in);
      const auto got = encoder.encode(in);
      if (want != got && ++differences <= 10) {
        ADD_FAILURE() << encoder.name << ": U+" << std::hex << static_cast<unsigned>(c)
                      << ": iconv " << (want ? Hex(*want) : "refuses") << ", encoder "
                      << (got ? Hex(*got) : "refuses");
      }
    }
    EXPECT_EQ(differences, 0) << encoder.name;
  }
}

TEST(Cp932Table, TextsAsIconv) {
  IconvConverter to_utf8("UTF-8", "CP932");
  IconvConverter to_cp932("CP932", "UTF-8");
  // Whole texts, and the malformed ones that each direction must refuse.
  const std::vector<std::string> cp932_texts = {
      "",
      "ABC\r\n",
      "\x82\xDB\x82\xC9\x82\xE9\x82\xF1\x81\x40\x82\xCD",  // ぽにるん　は
      "\xB1\xB2\xB3",                                      // half-width katakana
      "\x87\x40\xED\x40\xFA\x40\xEE\xFC",                  // NEC row 13 and the IBM extensions
      "\x82",                                              // a lead byte at the end
      "abc\x82",
      "\x82\x20",
      "\x80\xA0\xFD\xFE\xFF",
  };
  for (const std::string& in : cp932_texts) {
    EXPECT_EQ(TableCp932ToUtf8(in), to_utf8.Convert(in)) << Hex(in);
  }
  const std::vector<std::string> utf8_texts = {
      "",
      "ぽにるん　は　鳥",
      "～∥－￠￡￢",
      "〜‖−¢£¬",
      "①Ⅰ㈱纊",
      "\xC0\x80",          // an overlong NUL
      "\xC1\x81",          // an overlong A
      "\xE0\x81\x81",      // an overlong A in three bytes
      "\xF0\x80\x81\x81",  // and in four
      "\xE3\x81",          // cut short
      "\x80",              // a lone continuation byte
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\xED\xA0\x80",  // a surrogate
      "😀",
  };
  for (const Encoder& encoder : kEncoders) {
    for (const std::string& in : utf8_texts) {
      EXPECT_EQ(encoder.encode(in), to_cp932.Convert(in)) << encoder.name << ": " << Hex(in);
    }
  }
}

}  // namespace
