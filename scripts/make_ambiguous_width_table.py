#!/usr/bin/env python3
"""Writes the characters of East Asian Width "A" as C++ source: make_ambiguous_width_table.py OUT.

A terminal may draw these one column wide or two; the terminal device draws others in their
place where it finds them drawn wide. The ranges come from Python's unicodedata, which is made
from Unicode's EastAsianWidth.txt.
"""
import sys
import unicodedata


def ambiguous_ranges():
    ranges = []
    for code in range(0x110000):
        if unicodedata.east_asian_width(chr(code)) != "A":
            continue
        if ranges and ranges[-1][1] == code - 1:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return ranges


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ambiguous_width_table.py OUT")
    rows = "".join("    {0x%04X, 0x%04X},\n" % (first, last) for first, last in ambiguous_ranges())
    source = (
        "// Made by scripts/make_ambiguous_width_table.py from Unicode "
        + unicodedata.unidata_version + "'s East Asian Width data.\n"
        "#include \"terminal/ambiguous_width.h\"\n\n"
        "const CodeRange kAmbiguousWidthRanges[] = {\n" + rows + "};\n"
        "const size_t kAmbiguousWidthRangeCount = std::size(kAmbiguousWidthRanges);\n")
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(source)


main()
