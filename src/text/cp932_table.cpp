/*
 * Converts between CP932 and UTF-8 by table lookups, giving a whole text or nothing. Decoding
 * indexes the tables directly with the bytes. Encoding takes one code point at a time from the
 * UTF-8 and hands it to a lookup passed in as a parameter: a binary search of a sorted list, or an
 * array that inverts the decoding tables. Both lookups give the same kind of result, so the loop
 * that writes the bytes is shared.
 */
#include "text/cp932_table.h"

#include <algorithm>
#include <vector>

#include "text/cp932_table_data.h"
#include "text/utf8.h"

namespace {

// The code point of the UTF-8 sequence at `at`, moving `at` past it; nullopt for a sequence
// that is cut short, overlong, a surrogate or past U+10FFFF.
std::optional<char32_t> TakeUtf8(std::string_view utf8, size_t& at) {
  // Made unsigned, since a plain char may be negative from 0x80 up and the comparisons below would
  // then go wrong.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) {
    ++at;
    return first;
  }
  size_t length = 0;
  char32_t c = 0;
  // The smallest code point that needs this length; a smaller result means an overlong form. C1
  // BF, for one, gives 0x7F, which is below 0x80.
  char32_t least = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, c = first & 0x1F, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, c = first & 0x0F, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, c = first & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > utf8.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  // Moved only on success; after a nullopt `at` still points at the sequence that failed.
  at += length;
  return c;
}

// The code of a code point in `encodings` (sorted by code point).
std::optional<Cp932Encoding> FindEncoding(std::span<const Cp932Encoding> encodings, char32_t c) {
  // The binary search needs the list sorted by ascending code point; it lands on the first entry
  // not below c, which may be a different one, hence the comparison after it.
  const auto found = std::lower_bound(
      encodings.begin(), encodings.end(), c,
      [](const Cp932Encoding& e, char32_t unicode) { return e.unicode < unicode; });
  if (found == encodings.end() || found->unicode != c) return std::nullopt;
  return *found;
}

// The code of each code point of the Basic Multilingual Plane (`bytes` -1: none), made once from
// the decoding tables and the exceptions.
class EncoderFromDecodings {
 public:
  // The order of the three passes decides which code wins, since each write replaces an earlier
  // one: pairs replace single bytes, later pairs replace earlier ones, and the exceptions come
  // last to override both.
  EncoderFromDecodings() {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char16_t unicode = kCp932Singles[byte];
      // The two markers are the highest char16_t values, so this one comparison leaves out both.
      if (unicode < kFirstOfPair) by_unicode_[unicode] = {static_cast<uint16_t>(byte), 1};
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
      if (kCp932LeadRows[lead] == 0) continue;
      // Rows are numbered from 1 so that 0 can mean "no lead byte"; hence the subtraction.
      const auto& row = kCp932Pairs[kCp932LeadRows[lead] - 1u];
      for (unsigned trail = 0; trail < 256; ++trail) {
        if (row[trail] != kNoCharacter)
          by_unicode_[row[trail]] = {static_cast<uint16_t>(lead << 8 | trail), 2};
      }
    }
    for (const Cp932Encoding& e : kCp932EncodingExceptions) {
      // A code point past U+FFFF has no place in the array; Find searches the exceptions for it
      // instead.
      if (e.unicode < by_unicode_.size())
        by_unicode_[e.unicode] = {e.code, static_cast<int8_t>(e.bytes)};
    }
  }

  std::optional<Cp932Encoding> Find(char32_t c) const {
    if (c >= by_unicode_.size()) return FindEncoding(kCp932EncodingExceptions, c);
    const Code code = by_unicode_[c];
    if (code.bytes < 0) return std::nullopt;
    return Cp932Encoding{c, code.code, static_cast<uint8_t>(code.bytes)};
  }

 private:
  struct Code {
    uint16_t code = 0;
    // -1 marks a code point without a code. It must differ from 0, which is a valid entry that
    // writes no bytes.
    int8_t bytes = -1;
  };
  std::vector<Code> by_unicode_ = std::vector<Code>(0x10000);
};

template <typename Find>
std::optional<std::string> EncodeUtf8(std::string_view utf8, const Find& find) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto c = TakeUtf8(utf8, at);
    if (!c) return std::nullopt;
    const auto found = find(*c);
    if (!found) return std::nullopt;
    // The lead byte goes first: 0x82A0 is written as 82 A0. With `bytes` 0 neither line writes,
    // and the character is dropped without failing the text.
    if (found->bytes == 2) out += static_cast<char>(found->code >> 8);
    if (found->bytes >= 1) out += static_cast<char>(found->code & 0xFF);
  }
  return out;
}

}  // namespace

std::optional<std::string> TableCp932ToUtf8(std::string_view cp932) {
  std::string out;
  // Room for pairs, which take at most three bytes each in UTF-8; the string grows by itself where
  // single bytes need more.
  out.reserve(cp932.size() * 3 / 2);
  for (size_t at = 0; at < cp932.size(); ++at) {
    const auto first = static_cast<unsigned char>(cp932[at]);
    char16_t c = kCp932Singles[first];
    if (c == kFirstOfPair) {
      // Steps onto the second byte, and the loop's own increment then steps past the pair.
      if (++at == cp932.size()) return std::nullopt;
      c = kCp932Pairs[kCp932LeadRows[first] - 1u][static_cast<unsigned char>(cp932[at])];
    }
    if (c == kNoCharacter) return std::nullopt;
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> Utf8ToCp932ByDecodings(std::string_view utf8) {
  // Built by the first call and shared by the later ones; the lambda can use it without a capture
  // because it is static.
  static const EncoderFromDecodings encoder;
  return EncodeUtf8(utf8, [](char32_t c) { return encoder.Find(c); });
}

std::optional<std::string> TableUtf8ToCp932(std::string_view utf8) {
#if PONIRUN_CP932_EVERY_CODE
  return EncodeUtf8(utf8, [](char32_t c) { return FindEncoding(kCp932Encodings, c); });
#else
  return Utf8ToCp932ByDecodings(utf8);
#endif
}
