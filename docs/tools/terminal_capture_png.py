#!/usr/bin/env python3
"""Draws the output of `tmux capture-pane -p -e` as a PNG picture: every terminal column 8 × 16
pixels, glyphs from GNU Unifont, the 256 colours of xterm.

Usage: terminal_capture_png.py CAPTURE.txt OUT.png [COLUMNS ROWS]
"""
import re
import struct
import sys
import unicodedata
import zlib

FONTS = ["/usr/share/unifont/unifont_jp.hex", "/usr/share/unifont/unifont.hex"]
DEFAULT_FG = (229, 229, 229)
DEFAULT_BG = (0, 0, 0)
BASIC = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
         (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
STEPS = [0, 95, 135, 175, 215, 255]


def xterm_colour(n):
    if n < 16:
        return BASIC[n]
    if n < 232:
        n -= 16
        return (STEPS[n // 36], STEPS[n // 6 % 6], STEPS[n % 6])
    level = 8 + 10 * (n - 232)
    return (level, level, level)


def load_font():
    glyphs = {}
    for path in FONTS:
        with open(path) as f:
            for line in f:
                code, _, bits = line.strip().partition(":")
                if bits:
                    glyphs.setdefault(int(code, 16), bits)
    return glyphs


def columns_of(ch):
    return 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1


def parse(line):
    """The cells of one captured row: (character, foreground, background, columns)."""
    fg, bg, reverse = None, None, False
    cells = []
    for token in re.findall(r"\x1b\[[0-9;]*m|.", line):
        if not token.startswith("\x1b"):
            f = xterm_colour(fg) if fg is not None else DEFAULT_FG
            b = xterm_colour(bg) if bg is not None else DEFAULT_BG
            cells.append((token, b, f) if reverse else (token, f, b))
            continue
        codes = [int(c or 0) for c in token[2:-1].split(";")]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                fg, bg, reverse = None, None, False
            elif c == 7:
                reverse = True
            elif c == 27:
                reverse = False
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38:
                    fg = codes[i + 2]
                else:
                    bg = codes[i + 2]
                i += 2
            elif 30 <= c <= 37:
                fg = c - 30
            elif 40 <= c <= 47:
                bg = c - 40
            elif c == 39:
                fg = None
            elif c == 49:
                bg = None
            i += 1
    return cells


def render(lines, width, height, glyphs):
    image = [[DEFAULT_BG] * (width * 8) for _ in range(height * 16)]
    for row, line in enumerate(lines[:height]):
        column = 0
        for ch, fg, bg in parse(line):
            span = columns_of(ch)
            bits = glyphs.get(ord(ch), "")
            glyph_width = len(bits) // 4 if bits else 8 * span
            for y in range(16):
                value = int(bits[y * glyph_width // 4:(y + 1) * glyph_width // 4], 16) if bits else 0
                for x in range(8 * span):
                    px = column * 8 + x
                    if px >= width * 8:
                        break
                    on = x < glyph_width and (value >> (glyph_width - 1 - x)) & 1
                    image[row * 16 + y][px] = fg if on else bg
            column += span
    return image


def write_png(path, image):
    height, width = len(image), len(image[0])
    raw = b"".join(b"\0" + bytes(v for pixel in line for v in pixel) for line in image)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    capture, out = sys.argv[1], sys.argv[2]
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 80
    height = int(sys.argv[4]) if len(sys.argv) > 4 else 25
    with open(capture, encoding="utf-8") as f:
        lines = f.read().split("\n")
    write_png(out, render(lines, width, height, load_font()))


if __name__ == "__main__":
    main()
