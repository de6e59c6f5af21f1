// text/cp932_table_data.h — the CP932 table that the build makes from its host's iconv.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The code point of each single byte; kNoCharacter, or kFirstOfPair for a lead byte.
constexpr char16_t kNoCharacter = 0xFFFF;
constexpr char16_t kFirstOfPair = 0xFFFE;
extern const std::array<char16_t, 256> kCp932Singles;
// For a lead byte, 1 + its row of kCp932Pairs; 0 for any other byte.
extern const std::array<uint8_t, 256> kCp932LeadRows;
// The code point of each pair, by its second byte; kNoCharacter where the pair is none.
extern const std::array<char16_t, 256> kCp932Pairs[];

// The CP932 code of a code point: `bytes` 1 or 2 (lead << 8 | trail), or 0 for a character
// that the conversion drops.
struct Cp932Encoding {
  char32_t unicode;
  uint16_t code;
  uint8_t bytes;
};
// The code of a code point is the later (in byte order) of the codes that decode to it, but for
// these, by code point: the ones whose code is another, or that no code decodes to.
extern const std::span<const Cp932Encoding> kCp932EncodingExceptions;
// The code of every code point that has one, by code point (the native program's alone).
extern const std::span<const Cp932Encoding> kCp932Encodings;
