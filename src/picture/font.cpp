/*
 * Loads a bitmap font and answers which pixels of a character are inked. Font::Load reads the
 * whole file and picks the parser by its opening bytes; both parsers fill one table indexed by
 * code point, where width 0 means no glyph. Find and FindCp932 return pointers into that table or
 * null, and GlyphInkRow turns such a pointer into eight pixels, with a box for null. SystemFont
 * tries the known paths in order and keeps the first font that loads.
 */
#include "picture/font.h"

#include <algorithm>
#include <optional>

#include "console/notice.h"
#include "text/charset.h"
#include "text/translation.h"
#include "text/whole_file.h"

namespace {

constexpr char32_t kPlaneSize = 0x10000;

// The Japanese glyph set first; the plain set where only that one is installed; the glyphs of
// CP932's characters of the first in the binary form, which is all the browser's build has.
constexpr std::array<const char*, 3> kSystemFontPaths = {
    "/usr/share/unifont/unifont_jp.hex",
    "/usr/share/unifont/unifont.hex",
    "/usr/share/unifont/unifont_cp932.glyphs",
};

std::optional<unsigned> HexValue(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits) {
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// One line of a .hex font; lines that do not parse are skipped.
std::optional<std::pair<char32_t, Glyph>> ParseHexLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto code = HexValue(line.substr(0, colon));
  std::string_view bits = line.substr(colon + 1);
  while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.remove_suffix(1);
  // Sixteen rows of two digits (8 pixels) make 32, and of four digits (16 pixels) make 64.
  if (!code || *code >= kPlaneSize || (bits.size() != 32 && bits.size() != 64)) return std::nullopt;
  Glyph glyph;
  glyph.width = bits.size() == 32 ? 8 : 16;
  const size_t digits_per_row = bits.size() / 16;
  for (size_t row = 0; row < 16; ++row) {
    const auto value = HexValue(bits.substr(row * digits_per_row, digits_per_row));
    if (!value) return std::nullopt;
    // A narrow row moves to the high byte, so that bit 15 is the leftmost pixel for both widths:
    // 0x18 becomes 0x1800.
    glyph.rows[row] = static_cast<uint16_t>(glyph.width == 8 ? *value << 8 : *value);
  }
  return std::pair{static_cast<char32_t>(*code), glyph};
}

constexpr std::string_view kGlyphFileMagic = "GLYPHS1\n";

// The glyphs of a file in the binary form (font.h; scripts/make_font_subset.py writes it) into
// `glyphs`, indexed by code point; false when the file is cut short or names a code point
// twice or past the plane.
bool ReadGlyphFile(std::string_view file, std::vector<Glyph>& glyphs) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  size_t at = kGlyphFileMagic.size();
  // `at` moves on even when the bytes run out, so after one failed take the later ones fail too.
  // That is why only the last take of each group is tested for null.
  const auto take = [&](size_t count) {
    const size_t from = at;
    at += count;
    return at <= file.size() ? bytes + from : nullptr;
  };
  const unsigned char* count_bytes = take(4);
  if (count_bytes == nullptr) return false;
  // The count is stored with its low byte first: 02 01 00 00 is 258.
  const size_t count = count_bytes[0] | count_bytes[1] << 8 | count_bytes[2] << 16 |
                       static_cast<size_t>(count_bytes[3]) << 24;
  if (count > kPlaneSize) return false;
  const unsigned char* steps = take(2 * count);
  const unsigned char* widths = take(count);
  if (widths == nullptr) return false;
  std::vector<char32_t> codes(count);
  size_t wide = 0;
  for (size_t i = 0; i < count; ++i) {
    // Code points are stored as steps from the one before, the first as a step from 0: steps 0x20,
    // 1, 1 give U+0020, U+0021 and U+0022. A later step of 0 would name a code point twice.
    codes[i] =
        (i == 0 ? 0 : codes[i - 1]) + static_cast<char32_t>(steps[2 * i] | steps[2 * i + 1] << 8);
    if ((i > 0 && codes[i] == codes[i - 1]) || codes[i] >= kPlaneSize) return false;
    if (widths[i] != 8 && widths[i] != 16) return false;
    wide += widths[i] == 16;
  }
  // The rows lie in three blocks: all narrow glyphs, then the left halves of all wide ones, then
  // their right halves. Their sizes follow from `wide`, and the file must end exactly after the
  // third.
  const unsigned char* narrow_rows = take(16 * (count - wide));
  const unsigned char* left_halves = take(16 * wide);
  const unsigned char* right_halves = take(16 * wide);
  if (right_halves == nullptr || at != file.size()) return false;
  // The table is touched only after every check has passed.
  glyphs.resize(kPlaneSize);
  for (size_t i = 0, narrow = 0, next_wide = 0; i < count; ++i) {
    Glyph& glyph = glyphs[codes[i]];
    glyph.width = widths[i];
    for (size_t row = 0; row < 16; ++row) {
      glyph.rows[row] =
          static_cast<uint16_t>(glyph.width == 8 ? narrow_rows[16 * narrow + row] << 8
                                                 : left_halves[16 * next_wide + row] << 8 |
                                                       right_halves[16 * next_wide + row]);
    }
    // Narrow and wide glyphs are counted apart, since each kind is indexed within its own blocks.
    ++(glyph.width == 8 ? narrow : next_wide);
  }
  return true;
}

void ReadHexFont(std::string_view text, std::vector<Glyph>& glyphs) {
  glyphs.resize(kPlaneSize);
  for (std::string_view rest = text; !rest.empty();) {
    // find gives npos for a last line without a newline, and min turns that into the rest of the
    // text.
    const size_t end = std::min(rest.find('\n'), rest.size());
    if (auto parsed = ParseHexLine(rest.substr(0, end))) glyphs[parsed->first] = parsed->second;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

// A one-pixel outline: for width 16 it runs along columns 1 and 14 and rows 2 and 13.
bool BoxInk(int width, int x, int y) {
  const bool on_side = (x == 1 || x == width - 2) && y >= 2 && y <= 13;
  const bool on_top_or_bottom = (y == 2 || y == 13) && x >= 1 && x <= width - 2;
  return on_side || on_top_or_bottom;
}

}  // namespace

Font Font::Load(const std::string& path, std::string& warning) {
  Font font;
  // One read of the whole file, then its lines in place: a line at a time takes several times
  // as long where the file system is slow to call (the browser's).
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    warning = Filled(_("cannot read the font {1}; characters show as boxes"), {path});
    return font;
  }
  if (!text->starts_with(kGlyphFileMagic)) {
    ReadHexFont(*text, font.glyphs_);
  } else if (!ReadGlyphFile(*text, font.glyphs_)) {
    font.glyphs_.clear();
    warning = Filled(_("cannot read the font {1}; characters show as boxes"), {path});
  }
  return font;
}

const Glyph* Font::Find(char32_t code) const {
  // The size test also covers an empty font, whose table has no entries.
  if (code >= glyphs_.size() || glyphs_[code].width == 0) return nullptr;
  return &glyphs_[code];
}

const Glyph* Font::FindCp932(std::string_view character) const {
  const auto look_up = [&]() -> const Glyph* {
    const auto code = Cp932CharToUnicode(character);
    return code ? Find(*code) : nullptr;
  };
  // Only one or two bytes make a key for the cache; other lengths are looked up afresh.
  if (character.empty() || character.size() > 2) return look_up();
  constexpr int32_t kNotAsked = -2;
  constexpr int32_t kNone = -1;
  const auto byte = [&](size_t i) {
    return static_cast<size_t>(static_cast<uint8_t>(character[i]));
  };
  // The byte 0x41 gives key 65, and the pair 82 A0 gives 256 + 0x82A0 = 33696, so single bytes and
  // pairs never share a key.
  const size_t key = character.size() == 1 ? byte(0) : 256 + (byte(0) << 8 | byte(1));
  if (cp932_glyphs_.empty()) cp932_glyphs_.assign(256 + 65536, kNotAsked);
  int32_t& found = cp932_glyphs_[key];
  if (found == kNotAsked) {
    const Glyph* glyph = look_up();
    // An index is kept, not a pointer, so the entries stay right when the Font is copied. Misses
    // are remembered too, as kNone.
    found = glyph ? static_cast<int32_t>(glyph - glyphs_.data()) : kNone;
  }
  return found == kNone ? nullptr : &glyphs_[static_cast<size_t>(found)];
}

bool GlyphInk(const Glyph* glyph, int cells, int x, int y) {
  // Pixel 10 lies in part 1 at bit 5, as bit 7 is the leftmost.
  return (GlyphInkRow(glyph, cells, x / 8, y) >> (7 - x % 8)) & 1;
}

uint8_t GlyphInkRow(const Glyph* glyph, int cells, int part, int y) {
  const int width = 8 * cells;
  if (glyph == nullptr || glyph->width > width) {
    uint8_t ink = 0;
    for (int x = 0; x < 8; ++x)
      ink |= static_cast<uint8_t>(BoxInk(width, 8 * part + x, y) << (7 - x));
    return ink;
  }
  // The line's pixels from bit 31 on, moved right to stand in the middle of the cells.
  const uint32_t line = static_cast<uint32_t>(glyph->rows[static_cast<size_t>(y)]) << 16 >>
                        ((width - glyph->width) / 2);
  // Part 0 is the top byte, part 1 the next. For an 8-wide row 0xFF00 in two cells the line was
  // moved by 4 to 0x0FF00000, so the parts are 0x0F and 0xF0.
  return static_cast<uint8_t>(line >> (24 - 8 * part));
}

const Font& SystemFont() {
  static const Font font = [] {
    std::string first_warning;
    for (const char* path : kSystemFontPaths) {
      std::string warning;
      Font loaded = Font::Load(path, warning);
      if (!loaded.Empty()) return loaded;
      // Only the warning for the preferred path is kept, and it is printed only when no path gives
      // a font.
      if (first_warning.empty()) first_warning = warning;
    }
    SayOnStderr(first_warning);
    return Font{};
  }();
  return font;
}
