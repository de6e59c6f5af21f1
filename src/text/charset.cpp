#include "text/charset.h"

#include <array>

#if PONIRUN_CHARSET_TABLE
#include "text/cp932_table.h"
#else
#include "text/iconv_converter.h"
#endif

namespace {

#if PONIRUN_CHARSET_TABLE
// The table made from the build host's iconv converts as that iconv does, without a converter
// module loaded at start or a call of iconv per text (the browser's C library has none at all).
std::optional<std::string> ToCp932(std::string_view utf8) { return TableUtf8ToCp932(utf8); }
std::optional<std::string> ToUtf8(std::string_view cp932) { return TableCp932ToUtf8(cp932); }
#else
std::optional<std::string> ToCp932(std::string_view utf8) {
  static IconvConverter converter("CP932", "UTF-8");
  return converter.Convert(utf8);
}

std::optional<std::string> ToUtf8(std::string_view cp932) {
  static IconvConverter converter("UTF-8", "CP932");
  return converter.Convert(cp932);
}
#endif

// Characters that input methods produce in their Unicode form but that CP932 holds under
// another code point.
struct Normalisation {
  std::string_view from;  // UTF-8
  std::string_view to;    // CP932
};
constexpr std::array<Normalisation, 6> kNormalisations{{
    {"\u301C", "\x81\x60"},
    {"\u2016", "\x81\x61"},
    {"\u2212", "\x81\x7C"},
    {"\u00A2", "\x81\x91"},
    {"\u00A3", "\x81\x92"},
    {"\u00AC", "\x81\xCA"},
}};

// Bytes of the UTF-8 sequence that starts at byte i; 1 for a byte that starts none.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::string result;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const auto& n : kNormalisations) {
      if (utf8[i] == n.from[0] && utf8.substr(i).starts_with(n.from)) {
        auto piece = ToCp932(utf8.substr(start, i - start));
        if (!piece) return std::nullopt;
        result += *piece;
        result += n.to;
        i += n.from.size();
        start = i;
        replaced = true;
        break;
      }
    }
    if (!replaced) ++i;
  }
  auto rest = ToCp932(utf8.substr(start));
  if (!rest) return std::nullopt;
  result += *rest;
  return result;
}

std::string Utf8ToCp932Marked(std::string_view utf8) {
  if (auto whole = Utf8ToCp932(utf8)) return *whole;
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, i);
    const auto character = Utf8ToCp932(utf8.substr(i, length));
    bytes += character ? *character : "?";
    i += length;
  }
  return bytes;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  // Text that converts whole needs one call; only text with a byte or pair outside CP932 is
  // taken character by character.
  if (auto whole = ToUtf8(cp932)) return *whole;
  std::string result;
  for (size_t i = 0; i < cp932.size();) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const size_t width = (lead && i + 1 < cp932.size()) ? 2 : 1;
    if (b < 0x80) {
      result += static_cast<char>(b);
    } else if (auto character = ToUtf8(cp932.substr(i, width))) {
      result += *character;
    } else {
      result += "\uFFFD";
    }
    i += width;
  }
  return result;
}

std::optional<char32_t> Cp932CharToUnicode(std::string_view character) {
  auto utf8 = ToUtf8(character);
  if (!utf8 || utf8->empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8->data());
  const size_t n = utf8->size();
  if (p[0] < 0x80) return n == 1 ? std::optional<char32_t>(p[0]) : std::nullopt;
  if ((p[0] & 0xE0) == 0xC0 && n == 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if ((p[0] & 0xF0) == 0xE0 && n == 3)
    return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return std::nullopt;
}
