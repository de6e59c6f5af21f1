/*
 * Draws text rows of the screen model into a pixel buffer in two passes. The graphics plane sets
 * every pixel of the rows, then the text plane goes over it cell by cell. Ordinary text paints
 * only its ink, so the graphics stay visible between the strokes, while reverse video covers the
 * whole cell. The order matters, because the first pass wipes out any text drawn before.
 */
#include "picture/renderer.h"

#include <array>

#include "text/sjis_string.h"

namespace {

constexpr std::array<Rgb, 8> kTextColours = {{
    {0, 0, 0},        // black
    {0, 0, 255},      // blue
    {0, 255, 0},      // green
    {0, 255, 255},    // cyan
    {255, 0, 0},      // red
    {255, 0, 255},    // magenta
    {255, 255, 0},    // yellow
    {255, 255, 255},  // white
}};
constexpr Rgb kBlack{0, 0, 0};

// The second byte of a CP932 pair lies in 40 to 7E or 80 to FC.
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// A lead byte that ended its printed text is one character without a glyph: a blank cell.
bool ShowsNothing(const Cell& cell) {
  return cell.byte == 0x20 || cell.byte == 0x00 || cell.lone_lead;
}

// DrawTextPlane recognises this one by its address, so a copy of it would not count as empty.
const Glyph kEmptyGlyph{8, {}};

template <int Channels>
void DrawGraphics(const Screen& screen, int first_row, int last_row, PixelImage<Channels>& image) {
  std::array<Rgb, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = PaletteColour(screen.palette[i]);
  for (int y = 16 * (first_row - 1); y < 16 * last_row; ++y) {
    const uint8_t* indices = screen.pixels.data() + static_cast<size_t>(y) * Screen::kWidth;
    uint8_t* pixel = image.Line(y);
    for (int x = 0; x < Screen::kWidth; ++x, pixel += Channels) {
      // The mask keeps the index inside the 16 colours, whatever the pixel byte holds.
      PixelImage<Channels>::Put(pixel, colours[indices[x] & 15]);
    }
  }
}

// One cell's share (`part` of `cells`) of a glyph, in the cell's own colour code; a cell the
// input method composes has a line under it.
template <int Channels>
void DrawCellPart(PixelImage<Channels>& image, int row, int column, const Glyph* glyph, int cells,
                  int part, const Cell& cell, BlinkPhase phase) {
  const int colour_code = cell.colour;
  // Code bit 16 is blinking. In the hidden phase nothing of the cell is drawn, neither its reverse
  // video nor its composing line, and the graphics show through.
  if ((colour_code & 16) && phase == BlinkPhase::Hidden) return;
  const bool reverse = colour_code & 8;
  const Rgb ink = TextColour(colour_code);
  const int left = 8 * (column - 1);
  const int top = 16 * (row - 1);
  for (int y = 0; y < 16; ++y) {
    // The composing line replaces the glyph's last row; in reverse video it comes out black, like
    // other ink.
    const unsigned inked = cell.composing && y == 15 ? 0xFFu : GlyphInkRow(glyph, cells, part, y);
    uint8_t* pixel = image.Line(top + y) + static_cast<size_t>(left) * Channels;
    for (unsigned bit = 0x80; bit != 0; bit >>= 1, pixel += Channels) {
      if (reverse) {
        PixelImage<Channels>::Put(pixel, inked & bit ? kBlack : ink);
      } else if (inked & bit) {
        PixelImage<Channels>::Put(pixel, ink);
      }
    }
  }
}

template <int Channels>
void DrawTextPlane(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                   int last_row, PixelImage<Channels>& image) {
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= Screen::kColumns;) {
      const Cell& first = screen.At(row, column);
      const unsigned char byte = first.byte;
      int cells = 1;
      const Glyph* glyph = &kEmptyGlyph;
      if (IsLeadByte(byte) && !first.lone_lead) {
        // A lead byte with no second byte beside it stands alone: a box.
        glyph = nullptr;
        // The column test comes first, so that a lead byte in the last column never reads a cell
        // beyond the row.
        if (column < Screen::kColumns && IsTrailByte(screen.At(row, column + 1).byte)) {
          cells = 2;
          const char pair[2] = {static_cast<char>(byte),
                                static_cast<char>(screen.At(row, column + 1).byte)};
          glyph = font.FindCp932(std::string_view(pair, 2));
        }
      } else if (!ShowsNothing(first)) {
        const char single = static_cast<char>(byte);
        glyph = font.FindCp932(std::string_view(&single, 1));
      }
      for (int part = 0; part < cells; ++part) {
        // The halves of a pair may differ in colour, blinking or reverse video, so each takes
        // these from its own cell.
        const Cell& cell = screen.At(row, column + part);
        // Blank and NUL cells show the graphics, unless reverse video covers them.
        if (glyph == &kEmptyGlyph && !(cell.colour & 8) && !cell.composing) continue;
        DrawCellPart(image, row, column + part, glyph, cells, part, cell, phase);
      }
      // A pair moves on by two, so its second byte is not taken for a character of its own.
      column += cells;
    }
  }
}

}  // namespace

Rgb PaletteColour(uint16_t entry) {
  // Times 17 spreads 0 to 15 over 0 to 255 exactly: entry 0x0F80 gives red 136, green 255, blue 0.
  const auto scale = [](int v) { return static_cast<uint8_t>((v & 15) * 17); };
  return {scale(entry >> 4), scale(entry >> 8), scale(entry)};
}

// The mask drops the reverse and blinking bits, so code 23 (16 + 7) is white like 7.
Rgb TextColour(int colour_code) { return kTextColours[static_cast<size_t>(colour_code & 7)]; }

RgbImage RenderScreen(const Screen& screen, const Font& font, BlinkPhase phase) {
  RgbImage image;
  RenderRows(screen, font, phase, 1, Screen::kRows, image);
  return image;
}

template <int Channels>
void RenderRows(const Screen& screen, const Font& font, BlinkPhase phase, int first_row,
                int last_row, PixelImage<Channels>& image) {
  DrawGraphics(screen, first_row, last_row, image);
  DrawTextPlane(screen, font, phase, first_row, last_row, image);
}

// The template's body is visible only here, so each pixel layout that other files draw into needs
// its instantiation.
template void RenderRows(const Screen&, const Font&, BlinkPhase, int, int, RgbImage&);
template void RenderRows(const Screen&, const Font&, BlinkPhase, int, int, RgbaImage&);
