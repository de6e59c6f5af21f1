#include "picture/font.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "text/charset.h"
#include "text/translation.h"

namespace {

constexpr char32_t kPlaneSize = 0x10000;

// The Japanese glyph set first; the plain set where only that one is installed.
constexpr std::array<const char*, 2> kSystemFontPaths = {
    "/usr/share/unifont/unifont_jp.hex",
    "/usr/share/unifont/unifont.hex",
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
  if (!code || *code >= kPlaneSize || (bits.size() != 32 && bits.size() != 64)) return std::nullopt;
  Glyph glyph;
  glyph.width = bits.size() == 32 ? 8 : 16;
  const size_t digits_per_row = bits.size() / 16;
  for (size_t row = 0; row < 16; ++row) {
    const auto value = HexValue(bits.substr(row * digits_per_row, digits_per_row));
    if (!value) return std::nullopt;
    glyph.rows[row] = static_cast<uint16_t>(glyph.width == 8 ? *value << 8 : *value);
  }
  return std::pair{static_cast<char32_t>(*code), glyph};
}

bool BoxInk(int width, int x, int y) {
  const bool on_side = (x == 1 || x == width - 2) && y >= 2 && y <= 13;
  const bool on_top_or_bottom = (y == 2 || y == 13) && x >= 1 && x <= width - 2;
  return on_side || on_top_or_bottom;
}

}  // namespace

Font Font::Load(const std::string& path, std::string& warning) {
  Font font;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    warning = Filled(_("cannot read the font {1}; characters show as boxes"), {path});
    return font;
  }
  // One read of the whole file, then its lines in place: a line at a time through the stream
  // takes several times as long where the file system is slow to call (the browser's).
  in.seekg(0, std::ios::end);
  std::string text(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  font.glyphs_.resize(kPlaneSize);
  for (std::string_view rest = text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    if (auto parsed = ParseHexLine(rest.substr(0, end)))
      font.glyphs_[parsed->first] = parsed->second;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return font;
}

const Glyph* Font::Find(char32_t code) const {
  if (code >= glyphs_.size() || glyphs_[code].width == 0) return nullptr;
  return &glyphs_[code];
}

const Glyph* Font::FindCp932(std::string_view character) const {
  const auto code = Cp932CharToUnicode(character);
  return code ? Find(*code) : nullptr;
}

bool GlyphInk(const Glyph* glyph, int cells, int x, int y) {
  const int width = 8 * cells;
  if (glyph == nullptr || glyph->width > width) return BoxInk(width, x, y);
  const int left = (width - glyph->width) / 2;
  const int gx = x - left;
  if (gx < 0 || gx >= glyph->width) return false;
  return (glyph->rows[static_cast<size_t>(y)] >> (15 - gx)) & 1;
}

const Font& SystemFont() {
  static const Font font = [] {
    std::string first_warning;
    for (const char* path : kSystemFontPaths) {
      std::string warning;
      Font loaded = Font::Load(path, warning);
      if (!loaded.Empty()) return loaded;
      if (first_warning.empty()) first_warning = warning;
    }
    std::cerr << "ponirun: " << first_warning << "\n";
    return Font{};
  }();
  return font;
}
