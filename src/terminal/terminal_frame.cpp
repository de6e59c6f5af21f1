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

// The mean of intensities 0–15 on the scale 0–255 of the palette's colours (v × 17), rounded.
uint8_t Mean(int sum, int pixels) {
  return static_cast<uint8_t>((sum * 17 * 2 + pixels) / (pixels * 2));
}

Rgb MeanColour(const ColourSum& s) {
  if (s.pixels == 0) return {};
  return {Mean(s.r, s.pixels), Mean(s.g, s.pixels), Mean(s.b, s.pixels)};
}

// The 8 × 8 pixels of one half of a cell (row and column 0-based, half 0 upper, 1 lower).
ColourSum HalfCellSum(const Screen& screen, int row, int column, int half) {
  ColourSum sum;
  const int top = row * 16 + half * 8;
  const int left = column * 8;
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + 8; ++x) {
      const uint16_t colour = screen.palette[screen.Pixel(x, y) & 0x0F];
      sum.g += (colour >> 8) & 0x0F;
      sum.r += (colour >> 4) & 0x0F;
      sum.b += colour & 0x0F;
    }
  }
  sum.pixels = 64;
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

// The glyph of one or two CP932 bytes, or the replacement sign when it has none or it does
// not fit into `cells` terminal columns.
char32_t GlyphOf(std::string_view bytes, int cells, bool& narrow) {
  const auto unicode = UnicodeOf(bytes);
  const int width = unicode ? ::wcwidth(static_cast<wchar_t>(*unicode)) : -1;
  narrow = false;
  if (width == cells) return *unicode;
  if (width == 1 && cells == 2) {
    narrow = true;
    return *unicode;
  }
  narrow = cells == 2;
  return kReplacement;
}

}  // namespace

void GraphicsBehind::Update(const Screen& screen) {
  if (summed_ && screen.pixels == pixels_ && screen.palette == palette_) return;
  pixels_ = screen.pixels;
  palette_ = screen.palette;
  summed_ = true;
  for (int r = 0; r < Screen::kRows; ++r) {
    for (int c = 0; c < Screen::kColumns; ++c) {
      for (int half = 0; half < 2; ++half) {
        halves_[static_cast<size_t>((r * Screen::kColumns + c) * 2 + half)] =
            HalfCellSum(screen, r, c, half);
      }
    }
  }
}

Frame BuildFrame(const Screen& screen, const GraphicsBehind* graphics) {
  Frame frame;
  for (int r = 0; r < Screen::kRows; ++r) {
    std::array<ColourSum, Screen::kColumns> upper{}, lower{};
    if (graphics && screen.graphics_mode) {
      for (int c = 0; c < Screen::kColumns; ++c) {
        upper[c] = graphics->Half(r, c, 0);
        lower[c] = graphics->Half(r, c, 1);
      }
    }
    const auto& cells = screen.cells[static_cast<size_t>(r)];
    for (int c = 0; c < Screen::kColumns;) {
      FrameCell& out = frame[r][c];
      const Cell& cell = cells[c];
      out.colour = cell.colour;
      ColourSum behind = upper[c];
      behind += lower[c];
      // A two-byte character: a lead byte followed by a trail byte printed in the same colour.
      // A lead byte that ended its text, or whose neighbour was overwritten by other text,
      // stands alone.
      if (IsLeadByte(cell.byte) && !cell.lone_lead && c + 1 < Screen::kColumns &&
          IsTrailByte(cells[c + 1].byte) && cells[c + 1].colour == cell.colour) {
        const char pair[2] = {static_cast<char>(cell.byte), static_cast<char>(cells[c + 1].byte)};
        if (Cp932CharToUnicode(std::string_view(pair, 2))) {
          out.glyph = GlyphOf(std::string_view(pair, 2), 2, out.pad);
          out.cells = 2;
          behind += upper[c + 1];
          behind += lower[c + 1];
          out.upper = out.lower = MeanColour(behind);
          FrameCell& second = frame[r][c + 1];
          second = out;
          second.cells = 0;
          c += 2;
          continue;
        }
      }
      if (ShowsBlank(cell)) {
        out.upper = MeanColour(upper[c]);
        out.lower = MeanColour(lower[c]);
      } else {
        const char single = static_cast<char>(cell.byte);
        out.glyph = GlyphOf(std::string_view(&single, 1), 1, out.pad);
        out.upper = out.lower = MeanColour(behind);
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
      if (cell.pad) line += ' ';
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
