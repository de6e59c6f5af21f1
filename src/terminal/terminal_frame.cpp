#include "terminal/terminal_frame.h"

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/charset.h"
#include "text/sjis_string.h"
#include "text/utf8.h"

namespace {

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kUpperHalfBlock = U'\u2580';
constexpr char32_t kRightHalfBlock = U'\u2590';

// The mean of intensities 0–15 on the scale 0–255 of the palette's colours (v × 17), rounded.
uint8_t Mean(int sum, int pixels) {
  return static_cast<uint8_t>((sum * 17 * 2 + pixels) / (pixels * 2));
}

Rgb MeanColour(const ColourSum& s) {
  if (s.pixels == 0) return {};
  return {Mean(s.r, s.pixels), Mean(s.g, s.pixels), Mean(s.b, s.pixels)};
}

// The 4 × 8 pixels of one quarter of a cell (row and column 0-based; q as in Quarter).
ColourSum QuarterSum(const Screen& screen, int row, int column, int q) {
  ColourSum sum;
  const int top = row * 16 + (q / 2) * 8;
  const int left = column * 8 + (q % 2) * 4;
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + 4; ++x) {
      const uint16_t colour = screen.palette[screen.Pixel(x, y) & 0x0F];
      sum.g += (colour >> 8) & 0x0F;
      sum.r += (colour >> 4) & 0x0F;
      sum.b += colour & 0x0F;
    }
  }
  sum.pixels = 32;
  return sum;
}

// Cp932CharToUnicode, remembered: a screen is drawn anew after every key.
std::optional<char32_t> UnicodeOf(std::string_view character) {
  static std::unordered_map<std::string, std::optional<char32_t>> known;
  const std::string key(character);
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  return known[key] = Cp932CharToUnicode(character);
}

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

bool IsBlankByte(unsigned char b) { return b <= 0x20 || b == 0x7F; }

// A lead byte that ended its printed text is one character without a glyph: a blank cell.
bool ShowsBlank(const Cell& cell) { return cell.lone_lead || IsBlankByte(cell.byte); }

struct ShownGlyph {
  char32_t glyph;
  char32_t tail;  // 0, or what follows a narrow glyph in the second of its two cells
};

// The sign of a character that has no glyph or does not fit into its cells. Where ambiguous
// characters are wide, the replacement sign is one of them: there the geta mark of two columns
// stands in for a character of two cells, a question mark for one of one.
ShownGlyph Replacement(int cells, AmbiguousWidth width) {
  if (width == AmbiguousWidth::Wide)
    return cells == 2 ? ShownGlyph{U'\u3013', 0} : ShownGlyph{U'?', 0};
  return {kReplacement, cells == 2 ? U' ' : 0};
}

// Characters of unambiguous width in the place of ambiguous ones of two cells that the
// program's own texts use or that look alike: the half-width forms, two periods for the
// two-dot leader. The others become the replacement sign.
constexpr struct {
  char32_t ambiguous;
  ShownGlyph stand_in;
} kStandIns[] = {
    {U'\u2025', {U'.', U'.'}},       // ‥
    {U'\u2026', {U'\u22EF', U' '}},  // … as ⋯
    {U'\u2190', {U'\uFFE9', U' '}},  // ← ￩
    {U'\u2191', {U'\uFFEA', U' '}},  // ↑ ￪
    {U'\u2192', {U'\uFFEB', U' '}},  // → ￫
    {U'\u2193', {U'\uFFEC', U' '}},  // ↓ ￬
    {U'\u2502', {U'\uFFE8', U' '}},  // │ ￨
    {U'\u25A0', {U'\uFFED', U' '}},  // ■ ￭
    {U'\u25CB', {U'\uFFEE', U' '}},  // ○ ￮
    {U'\u2605', {U'\u272D', U' '}},  // ★ ✭
    {U'\u2606', {U'\u2729', U' '}},  // ☆ ✩
};

ShownGlyph StandInOf(char32_t ambiguous, int cells) {
  if (cells == 2) {
    for (const auto& s : kStandIns) {
      if (s.ambiguous == ambiguous) return s.stand_in;
    }
  }
  return Replacement(cells, AmbiguousWidth::Wide);
}

// The glyph of one or two CP932 bytes, or the replacement sign when it has none or it does
// not fit into `cells` terminal columns.
ShownGlyph GlyphOf(std::string_view bytes, int cells, AmbiguousWidth width) {
  const auto unicode = UnicodeOf(bytes);
  if (unicode && width == AmbiguousWidth::Wide && IsAmbiguousWidth(*unicode)) {
    return StandInOf(*unicode, cells);
  }
  const int columns = unicode ? ::wcwidth(static_cast<wchar_t>(*unicode)) : -1;
  if (columns == cells) return {*unicode, 0};
  if (columns == 1 && cells == 2) return {*unicode, U' '};
  return Replacement(cells, width);
}

}  // namespace

char32_t HalfBlockOf(AmbiguousWidth width) {
  return width == AmbiguousWidth::Wide ? kRightHalfBlock : kUpperHalfBlock;
}

void GraphicsBehind::Update(const Screen& screen) {
  if (summed_ && screen.pixels == pixels_ && screen.palette == palette_) return;
  pixels_ = screen.pixels;
  palette_ = screen.palette;
  summed_ = true;
  for (int r = 0; r < Screen::kRows; ++r) {
    for (int c = 0; c < Screen::kColumns; ++c) {
      for (int q = 0; q < 4; ++q) {
        quarters_[static_cast<size_t>((r * Screen::kColumns + c) * 4 + q)] =
            QuarterSum(screen, r, c, q);
      }
    }
  }
}

Frame BuildFrame(const Screen& screen, const GraphicsBehind* graphics, AmbiguousWidth width) {
  // The quarters under the half-block's character, and the others.
  const bool right_half = HalfBlockOf(width) == kRightHalfBlock;
  const int fore_quarters[2] = {right_half ? 1 : 0, right_half ? 3 : 1};
  const int back_quarters[2] = {right_half ? 0 : 2, right_half ? 2 : 3};
  Frame frame;
  for (int r = 0; r < Screen::kRows; ++r) {
    std::array<ColourSum, Screen::kColumns> fore{}, back{};
    if (graphics && screen.graphics_mode) {
      for (int c = 0; c < Screen::kColumns; ++c) {
        for (int k = 0; k < 2; ++k) {
          fore[c] += graphics->Quarter(r, c, fore_quarters[k]);
          back[c] += graphics->Quarter(r, c, back_quarters[k]);
        }
      }
    }
    const auto& cells = screen.cells[static_cast<size_t>(r)];
    for (int c = 0; c < Screen::kColumns;) {
      FrameCell& out = frame[r][c];
      const Cell& cell = cells[c];
      out.colour = cell.colour;
      ColourSum behind = fore[c];
      behind += back[c];
      // A two-byte character: a lead byte followed by a trail byte printed in the same colour.
      // A lead byte that ended its text, or whose neighbour was overwritten by other text,
      // stands alone.
      if (IsLeadByte(cell.byte) && !cell.lone_lead && c + 1 < Screen::kColumns &&
          IsTrailByte(cells[c + 1].byte) && cells[c + 1].colour == cell.colour) {
        const char pair[2] = {static_cast<char>(cell.byte), static_cast<char>(cells[c + 1].byte)};
        if (Cp932CharToUnicode(std::string_view(pair, 2))) {
          const ShownGlyph glyph = GlyphOf(std::string_view(pair, 2), 2, width);
          out.glyph = glyph.glyph;
          out.tail = glyph.tail;
          out.cells = 2;
          behind += fore[c + 1];
          behind += back[c + 1];
          out.fore = out.back = MeanColour(behind);
          FrameCell& second = frame[r][c + 1];
          second = out;
          second.cells = 0;
          c += 2;
          continue;
        }
      }
      if (ShowsBlank(cell)) {
        out.fore = MeanColour(fore[c]);
        out.back = MeanColour(back[c]);
      } else {
        const char single = static_cast<char>(cell.byte);
        const ShownGlyph glyph = GlyphOf(std::string_view(&single, 1), 1, width);
        out.glyph = glyph.glyph;
        out.tail = glyph.tail;
        out.fore = out.back = MeanColour(behind);
      }
      ++c;
    }
  }
  return frame;
}

std::string FrameText(const Frame& frame) {
  std::string lines[Screen::kRows];
  int first = -1;
  int last = -1;
  for (int r = 0; r < Screen::kRows; ++r) {
    std::string& line = lines[r];
    size_t text_end = 0;
    for (const FrameCell& cell : frame[r]) {
      if (cell.cells == 0) continue;
      if (cell.glyph == 0) {
        line.append(static_cast<size_t>(cell.cells), ' ');
        continue;
      }
      AppendUtf8(line, cell.glyph);
      text_end = line.size();
      if (cell.tail == 0) continue;
      AppendUtf8(line, cell.tail);
      if (cell.tail != U' ') text_end = line.size();
    }
    line.resize(text_end);
    if (!line.empty()) {
      if (first < 0) first = r;
      last = r;
    }
  }
  std::string text;
  for (int r = first; r >= 0 && r <= last; ++r) text += lines[r] + "\n";
  return text;
}
