#!/usr/bin/env python3
"""Writes the glyphs of CP932's printable characters from a .hex font in the font's binary
form (picture/font.h): make_font_subset.py FONT.hex OUT. The browser loads these instead of
the whole font: a tenth of the text's size to read, and a third less to transfer compressed.

The form, its numbers little-endian: the 8 bytes "GLYPHS1\\n", the number of glyphs (4 bytes),
then for each glyph in the order of its code point the step from the one before (2 bytes; the
first from 0), then each glyph's width (1 byte: 8 or 16), then the rows (16 bytes each) of the
8-wide glyphs, then the rows' left halves of the 16-wide glyphs, then their right halves. Alike
bytes lie together, which is what makes it compress well."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cp932_table import decodings  # noqa: E402

MAGIC = b"GLYPHS1\n"


def printable(code):
    return code >= 0x20 and not 0x7F <= code <= 0x9F and code < 0xFFFE


def read_hex(path, wanted):
    """The glyphs of `wanted` code points as (code point, rows' bytes), by code point."""
    glyphs = {}
    with open(path) as font:
        for line in font:
            code, _, bits = line.strip().partition(":")
            try:
                value = int(code, 16)
                rows = bytes.fromhex(bits)
            except ValueError:
                continue
            if value in wanted and len(rows) in (16, 32):
                glyphs[value] = rows
    return sorted(glyphs.items())


def glyph_file(glyphs):
    steps = b"".join(struct.pack("<H", code - before) for (code, _), before
                     in zip(glyphs, [0] + [code for code, _ in glyphs]))
    widths = bytes(8 if len(rows) == 16 else 16 for _, rows in glyphs)
    narrow = b"".join(rows for _, rows in glyphs if len(rows) == 16)
    left = b"".join(rows[0::2] for _, rows in glyphs if len(rows) == 32)
    right = b"".join(rows[1::2] for _, rows in glyphs if len(rows) == 32)
    return MAGIC + struct.pack("<I", len(glyphs)) + steps + widths + narrow + left + right


def main():
    singles, pairs = decodings()
    wanted = {c for c in singles if printable(c)}
    for row in pairs.values():
        wanted.update(c for c in row if printable(c))
    glyphs = read_hex(sys.argv[1], wanted)
    with open(sys.argv[2], "wb") as out:
        out.write(glyph_file(glyphs))
    print("font: %d of CP932's %d printable characters" % (len(glyphs), len(wanted)))


main()
