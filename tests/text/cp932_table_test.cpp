// The CP932 table converts as the host's iconv does, on every byte, pair and code point, in
// both directions, and refuses what iconv refuses.
#include "text/cp932_table.h"

#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// The whole of `in` through iconv, or nullopt where iconv refuses it.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Ready()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1))
      return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
  }

 private:
  iconv_t cd_;
};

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
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(Cp932Table, DecodesEveryByteAndPairAsIconv) {
  Iconv to_utf8("UTF-8", "CP932");
  ASSERT_TRUE(to_utf8.Ready());
  std::vector<std::string> inputs;
  for (int first = 0; first < 256; ++first) {
    inputs.push_back(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second) {
      inputs.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  int differences = 0;
  for (const std::string& in : inputs) {
    const auto want = to_utf8(in);
    const auto got = TableCp932ToUtf8(in);
    if (want != got && ++differences <= 10) {
      ADD_FAILURE() << Hex(in) << ": iconv " << (want ? Hex(*want) : "refuses") << ", table "
                    << (got ? Hex(*got) : "refuses");
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, EncodesEveryCodePointAsIconv) {
  Iconv to_cp932("CP932", "UTF-8");
  ASSERT_TRUE(to_cp932.Ready());
  int differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const std::string in = Utf8Form(c);
    const auto want = to_cp932(in);
    const auto got = TableUtf8ToCp932(in);
    if (want != got && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": iconv "
                    << (want ? Hex(*want) : "refuses") << ", table "
                    << (got ? Hex(*got) : "refuses");
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, TextsAsIconv) {
  Iconv to_utf8("UTF-8", "CP932");
  Iconv to_cp932("CP932", "UTF-8");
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
    EXPECT_EQ(TableCp932ToUtf8(in), to_utf8(in)) << Hex(in);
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
  for (const std::string& in : utf8_texts) {
    EXPECT_EQ(TableUtf8ToCp932(in), to_cp932(in)) << Hex(in);
  }
}

}  // namespace
