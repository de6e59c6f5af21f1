#!/usr/bin/env python3
"""Writes the glyphs of CP932's printable characters from a .hex font:
make_font_subset.py FONT.hex OUT.hex. The browser loads these instead of the whole font."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cp932_table import decodings  # noqa: E402


def printable(code):
    return code >= 0x20 and not 0x7F <= code <= 0x9F and code < 0xFFFE


def main():
    singles, pairs = decodings()
    wanted = {c for c in singles if printable(c)}
    for row in pairs.values():
        wanted.update(c for c in row if printable(c))
    kept = []
    with open(sys.argv[1]) as font:
        for line in font:
            code = line.split(":", 1)[0]
            try:
                if int(code, 16) in wanted:
                    kept.append(line)
            except ValueError:
                continue
    with open(sys.argv[2], "w") as out:
        out.writelines(kept)
    print("font: %d of CP932's %d printable characters" % (len(kept), len(wanted)))


main()
