// The font's binary form, as scripts/make_font_subset.py writes it from a .hex font for the
// browser, read back into the glyphs that the .hex font gives.
#include "picture/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reliability/program_run.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(PONIRUN_TEST_DATA) / ".." / "scripts" / "make_font_subset.py";
constexpr const char* kJapaneseFont = "/usr/share/unifont/unifont_jp.hex";

// The binary form of the .hex font `hex`, made by the script in `dir`.
std::string MadeGlyphFile(const TempDir& dir, const std::string& hex) {
  const std::string out = dir.File("font.glyphs");
  const auto made = reliability::RunProgram({"/usr/bin/env", "python3", kScript.string(), hex, out},
                                            "", dir.File("err"));
  EXPECT_EQ(made.status, 0) << made.err;
  return out;
}

bool SameGlyph(const Glyph* a, const Glyph* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->width == b->width && a->rows == b->rows;
}

std::string Described(const Glyph* glyph) {
  if (glyph == nullptr) return "none";
  std::string text = std::to_string(glyph->width) + " wide:";
  for (const uint16_t row : glyph->rows) text += " " + std::to_string(row);
  return text;
}

// A small .hex font: an 8-wide and a 16-wide glyph of CP932, one of a character outside CP932,
// a line that does not parse, and a glyph given twice (the later line counts, as in the reader).
constexpr const char* kSmallHexFont =
    "0041:0000000018242442427E424242420000\n"
    "3042:00000100010001601F800200022003F806240A421282210222041C0800300000\n"
    "0100:0000003C000018242442427E42424242\n"
    "not a glyph\n"
    "FF76:00000000000000000000000000000000\n"
    "FF76:000000007E02020404081020408000FF\n";

TEST(Font, TheBinaryFormHoldsTheGlyphsOfCp932sCharactersOfTheHexFont) {
  TempDir dir;
  const std::string hex = dir.File("small.hex");
  WriteBytes(hex, kSmallHexFont);
  std::string warning;
  const Font from_hex = Font::Load(hex, warning);
  const std::string made = MadeGlyphFile(dir, hex);
  EXPECT_TRUE(ReadBytes(made).starts_with("GLYPHS1\n")) << "not the binary form";
  const Font from_binary = Font::Load(made, warning);
  ASSERT_EQ(warning, "");
  for (const char32_t code : {U'A', U'\u3042', U'\uFF76'}) {
    ASSERT_NE(from_hex.Find(code), nullptr);
    EXPECT_TRUE(SameGlyph(from_binary.Find(code), from_hex.Find(code)))
        << std::hex << static_cast<uint32_t>(code) << ": " << Described(from_binary.Find(code))
        << " against " << Described(from_hex.Find(code));
  }
  EXPECT_EQ(from_binary.Find(U'\u0100'), nullptr) << "a character CP932 does not have";
  EXPECT_EQ(from_binary.Find(U'B'), nullptr) << "a character the font does not have";
}

// Every printable character, one byte or two, looks the same from both forms of the font the
// program uses; the control characters are left out.
TEST(Font, TheBrowsersFontShowsEveryCp932CharacterAsTheSystemFontDoes) {
  if (!fs::exists(kJapaneseFont)) GTEST_SKIP() << kJapaneseFont << " is not installed";
  TempDir dir;
  std::string warning;
  const Font from_hex = Font::Load(kJapaneseFont, warning);
  const Font from_binary = Font::Load(MadeGlyphFile(dir, kJapaneseFont), warning);
  ASSERT_EQ(warning, "");
  int differing = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string character(1, static_cast<char>(first));
      if (second >= 0) character += static_cast<char>(second);
      const auto code = Cp932CharToUnicode(character);
      if (code && (*code < 0x20 || (*code >= 0x7F && *code <= 0x9F))) continue;
      const Glyph* shown = from_binary.FindCp932(character);
      const Glyph* wanted = from_hex.FindCp932(character);
      if (!SameGlyph(shown, wanted) && ++differing <= 5) {
        ADD_FAILURE() << std::hex << first << " " << second
                      << " (the second byte -1: none): " << Described(shown) << " against "
                      << Described(wanted);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// A character's glyph is the one of its code point however often and in whatever order the
// characters are asked for: single bytes, the pairs that start with them, the singles again.
TEST(Font, ACharactersGlyphIsTheGlyphOfItsCodePointEveryTimeItIsAskedFor) {
  const Font& font = SystemFont();
  if (font.Empty()) GTEST_SKIP() << "unifont is not installed";
  std::vector<std::string> characters;
  for (int first = 0; first < 256; ++first) characters.emplace_back(1, static_cast<char>(first));
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      characters.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  for (int first = 0; first < 256; ++first) characters.emplace_back(1, static_cast<char>(first));
  int differing = 0;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& character : characters) {
      const auto code = Cp932CharToUnicode(character);
      const Glyph* wanted = code ? font.Find(*code) : nullptr;
      const Glyph* found = font.FindCp932(character);
      if (found != wanted && ++differing <= 5) {
        ADD_FAILURE() << "round " << round << ", bytes " << std::hex
                      << static_cast<int>(static_cast<uint8_t>(character[0])) << " "
                      << (character.size() > 1
                              ? static_cast<int>(static_cast<uint8_t>(character[1]))
                              : -1)
                      << ": " << Described(found) << " against " << Described(wanted);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// A binary font cut short, grown or with a wrong width is no font, with the warning of an
// unreadable one, rather than glyphs read from beyond the file.
TEST(Font, ABinaryFontThatIsNotWholeIsEmptyWithAWarning) {
  TempDir dir;
  const std::string hex = dir.File("small.hex");
  WriteBytes(hex, kSmallHexFont);
  const std::string whole = ReadBytes(MadeGlyphFile(dir, hex));
  ASSERT_GT(whole.size(), 20u);
  std::string wrong_width = whole;
  wrong_width[8 + 4 + 2 * 3] = 9;  // the first glyph's width, after the magic, count and steps
  std::string repeated = whole;
  repeated[8 + 4 + 2] = 0;  // the second glyph's step: the first's code point again
  repeated[8 + 4 + 3] = 0;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"only its magic", whole.substr(0, 8)},
      {"its count cut", whole.substr(0, 10)},
      {"its widths cut", whole.substr(0, 8 + 4 + 2 * 3 + 1)},
      {"a byte short", whole.substr(0, whole.size() - 1)},
      {"a byte over", whole + '\0'},
      {"a width of 9", wrong_width},
      {"a code point twice", repeated},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string path = dir.File("broken.glyphs");
    WriteBytes(path, bytes);
    std::string warning;
    const Font font = Font::Load(path, warning);
    EXPECT_TRUE(font.Empty()) << name;
    EXPECT_NE(warning.find(path), std::string::npos) << name << ": " << warning;
  }
}

}  // namespace
