#!/usr/bin/env python3
"""Draws the program's icons from its own screen: make_icons.py PROGRAM OUT_DIR.

The program opens on a fresh file and saves its screen; the icons are cut from that picture.
The small design (16 and 48 pixels) is the cell of the "ぽ" in her opening call, white on the
window's weave; the large one (32 pixels, and 64, 128, 256 and the SVG scaled from it) puts that
cell inside the window's frame, whose corner, with the weave around it, is mirrored to the four
sides. Writes ponirun-N.png for each size and ponirun.svg; run it again after the screen's
look changes (the icons are committed).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

CELL = (144, 96)  # the "ぽ" of "＞おーい！　ぽにるーん！" on row 7: column 18, full width
CORNER = (35, 83)  # 16 x 16 pixels around the window frame's top-left corner, 5 pixels in
SIZES = {16: ("small", 1), 48: ("small", 3), 32: ("large", 1), 64: ("large", 2),
         128: ("large", 4), 256: ("large", 8)}


def screenshot(program):
    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "screen.png")
        subprocess.run([program, "--plain", "--seed", "1", "--file",
                        os.path.join(work, "PONIRUN.DTA"), "--screenshot", picture],
                       input="ばいばい\n".encode(), stdout=subprocess.DEVNULL, check=True)
        with open(picture, "rb") as f:
            return read_png(f.read())


def read_png(data):
    """The rows of an 8-bit RGB PNG without interlace, as lists of (r, g, b)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 2, 0), "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        previous = line
    return rows


def crop(rows, left, top, size):
    return [row[left:left + size] for row in rows[top:top + size]]


def large(rows):
    """The cell inside the window's frame: the corner mirrored to a 32 x 32 picture."""
    corner = crop(rows, *CORNER, 16)
    top = [row + row[::-1] for row in corner]
    picture = [list(row) for row in top + top[::-1]]
    for y, row in enumerate(crop(rows, *CELL, 16)):
        picture[8 + y][8:24] = row
    return picture


def scaled(picture, factor):
    return [[p for p in row for _ in range(factor)] for row in picture for _ in range(factor)]


def png(picture):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in picture)
    header = struct.pack(">IIBBBBB", len(picture[0]), len(picture), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def svg(picture):
    """The picture as squares, one run of equal pixels of a row to a rectangle."""
    size = len(picture)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" '
             f'width="{size * 8}" height="{size * 8}" shape-rendering="crispEdges">']
    for y, row in enumerate(picture):
        x = 0
        while x < size:
            end = x
            while end < size and row[end] == row[x]:
                end += 1
            parts.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"/>'
                         % ((x, y, end - x) + row[x]))
            x = end
    return "\n".join(parts + ["</svg>", ""])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[0])
    rows = screenshot(sys.argv[1])
    designs = {"small": crop(rows, *CELL, 16), "large": large(rows)}
    os.makedirs(sys.argv[2], exist_ok=True)
    for size, (design, factor) in sorted(SIZES.items()):
        with open(os.path.join(sys.argv[2], f"ponirun-{size}.png"), "wb") as out:
            out.write(png(scaled(designs[design], factor)))
    with open(os.path.join(sys.argv[2], "ponirun.svg"), "w") as out:
        out.write(svg(designs["large"]))


main()
