#include "text/width.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "text/literal.h"

namespace {

// The width table and the kana reduction, built once from readable texts.
struct WidthTables {
  std::array<uint16_t, 256> full_of_half{};  // one-byte character → its full-width pair, 0 if none
  std::unordered_map<uint16_t, unsigned char> half;  // two-byte character → its half-width byte

  void Pair(unsigned char half_byte, uint16_t full) {
    full_of_half[half_byte] = full;
    half[full] = half_byte;
  }
  // Pairs each character of `full` (UTF-8) with the half-width bytes of `halves` (UTF-8), in order.
  void PairAll(std::string_view full, std::string_view halves, bool both_ways) {
    const SjisString f = Sjis(full);
    const SjisString h = Sjis(halves);
    for (int i = 0; 2 * i < ByteLength(f); ++i) {
      const uint16_t code = static_cast<uint16_t>(f.At(2 * i + 1) << 8 | f.At(2 * i + 2));
      if (both_ways) {
        Pair(h.At(i + 1), code);
      } else {
        half[code] = h.At(i + 1);
      }
    }
  }

  WidthTables() {
    for (int i = 0; i < 10; ++i)
      Pair(static_cast<unsigned char>(0x30 + i), static_cast<uint16_t>(0x824F + i));
    for (int i = 0; i < 26; ++i)
      Pair(static_cast<unsigned char>(0x41 + i), static_cast<uint16_t>(0x8260 + i));
    for (int i = 0; i < 26; ++i)
      Pair(static_cast<unsigned char>(0x61 + i), static_cast<uint16_t>(0x8281 + i));
    PairAll(
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘ"
        "ホマミムメモヤユヨラリルレロワン゛゜",
        "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ", true);
    constexpr std::array<std::pair<unsigned char, uint16_t>, 33> kSigns{{
        {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190},
        {0x25, 0x8193}, {0x26, 0x8195}, {0x27, 0x814C}, {0x28, 0x8169}, {0x29, 0x816A},
        {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C}, {0x2E, 0x8144},
        {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8171}, {0x3D, 0x8181},
        {0x3E, 0x8172}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5C, 0x818F},
        {0x5D, 0x816E}, {0x5E, 0x814F}, {0x5F, 0x8151}, {0x60, 0x814D}, {0x7B, 0x816F},
        {0x7C, 0x8162}, {0x7D, 0x8170}, {0x7E, 0x8160},
    }};
    for (const auto& [b, code] : kSigns) Pair(b, code);
    // Kana reduction, half-width direction only: the voicing marks are dropped.
    PairAll(
        "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬね"
        "のはばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん",
        "ｧｱｨｲｩｳｪｴｫｵｶｶｷｷｸｸｹｹｺｺｻｻｼｼｽｽｾｾｿｿﾀﾀﾁﾁｯﾂﾂﾃﾃﾄﾄﾅﾆﾇﾈﾉﾊﾊﾊﾋﾋﾋﾌﾌﾌﾍﾍﾍﾎﾎﾎﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜﾜｲｴｦﾝ",
        false);
    PairAll("ガギグゲゴザジズゼゾダヂヅデドバパビピブプベペボポヮヰヱヴヵヶ",
            "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾊﾋﾋﾌﾌﾍﾍﾎﾎﾜｲｴｳｶｹ", false);
  }
};

const WidthTables& Tables() {
  static const WidthTables tables;
  return tables;
}

// Walks s by characters: a lead byte with the byte after it is one two-byte character; a lead
// byte that ends the text stands alone. `visit` gets the character's bytes and appends to out.
template <typename Visit>
SjisString MapCharacters(const SjisString& s, Visit visit) {
  std::string out;
  out.reserve(s.Bytes().size() * 2);
  const std::string_view bytes = s.View();
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(b) && i + 1 < bytes.size()) {
      visit(out, static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1])), true);
      i += 2;
    } else {
      visit(out, b, false);
      i += 1;
    }
  }
  return SjisString(out);
}

void PutCode(std::string& out, uint16_t code, bool two_bytes) {
  if (two_bytes) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace

SjisString UpperCase(const SjisString& s) {
  return MapCharacters(s, [](std::string& out, uint16_t code, bool two_bytes) {
    if (!two_bytes && code >= 0x61 && code <= 0x7A) code = static_cast<uint16_t>(code - 0x20);
    if (two_bytes && code >= 0x8281 && code <= 0x829A) code = static_cast<uint16_t>(code - 0x21);
    PutCode(out, code, two_bytes);
  });
}

SjisString ToFullWidth(const SjisString& s) {
  return MapCharacters(s, [](std::string& out, uint16_t code, bool two_bytes) {
    if (!two_bytes && Tables().full_of_half[code] != 0) {
      PutCode(out, Tables().full_of_half[code], true);
    } else {
      PutCode(out, code, two_bytes);
    }
  });
}

SjisString ToHalfWidth(const SjisString& s) {
  return MapCharacters(s, [](std::string& out, uint16_t code, bool two_bytes) {
    if (two_bytes) {
      if (auto found = Tables().half.find(code); found != Tables().half.end()) {
        out += static_cast<char>(found->second);
        return;
      }
    }
    PutCode(out, code, two_bytes);
  });
}
