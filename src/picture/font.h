// picture/font.h — the 16-dot bitmap font the screen's glyphs are drawn from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One glyph 16 pixels high and 8 or 16 wide; bit 15 of a row is its leftmost pixel.
struct Glyph {
  int width = 0;  // 0: no glyph for this code point
  std::array<uint16_t, 16> rows{};
};

// Glyphs of the Basic Multilingual Plane read from a font in the .hex format (one line per
// glyph: four hex digits of the code point, a colon, 32 or 64 hex digits of rows), or in the
// binary form that scripts/make_font_subset.py writes for the browser (the same glyphs, read
// in a tenth of the time): a file that starts "GLYPHS1\n" is taken as that.
class Font {
 public:
  // An unreadable file, or a binary one cut short, gives an empty font (every glyph missing) and a
  // message in `warning`.
  static Font Load(const std::string& path, std::string& warning);

  // nullptr when the font has no glyph for the code point.
  const Glyph* Find(char32_t code) const;
  // The glyph of one CP932 character of one or two bytes, or nullptr.
  const Glyph* FindCp932(std::string_view character) const;
  bool Empty() const { return glyphs_.empty(); }

 private:
  std::vector<Glyph> glyphs_;  // indexed by code point; empty when nothing was read
  // What FindCp932 found for each character it was asked for, by the character's bytes (a
  // single byte below 256, a pair from 256 on): the code point of a character is worked out
  // through a converted text, which every drawing of a cell would repeat.
  mutable std::vector<int32_t> cp932_glyphs_;
};

// Whether pixel (x, y) of a glyph drawn over `cells` cells (8 pixels each) is inked. A glyph 8
// wide in two cells stands in their middle; a missing glyph, or one too wide for its cells,
// shows as a box.
bool GlyphInk(const Glyph* glyph, int cells, int x, int y);
// The same for the 8 pixels of cell `part` (from 0) of the `cells` in line `y`, the leftmost in
// bit 7.
uint8_t GlyphInkRow(const Glyph* glyph, int cells, int part, int y);

// The Japanese glyph set of GNU Unifont as Debian installs it, read once; when it is missing
// every glyph is a box and one warning goes to stderr.
const Font& SystemFont();
