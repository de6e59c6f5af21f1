#!/usr/bin/env python3
"""Writes a knowledge file for a transcript case: the 88-byte header and CR LF lines.

    make_knowledge.py OUT [--marker] [--name TEXT] [--length N] [--fill-to N] [LINE ...]

--marker      the new-user marker "Ｘ" at bytes 22-23 (a fresh file)
--name TEXT   the registered name from byte 22 on, its byte count as byte 21
--length N    byte 21 set to N instead
--fill-to N   after the LINEs, filler sentences that make the text area exactly N bytes
--bytes N     write only the first N bytes of the header (a cut-off file)
Texts are written as CP932; every LINE gets CR LF.
"""
import argparse
import sys

HEADER_BYTES = 88
FILLER = "いぬ　は　けもの"  # a plain "は" sentence that pairs with nothing


def sentence(text):
    return text.encode("cp932") + b"\r\n"


def filler(size):
    """Sentences of exactly size bytes: copies of FILLER, then one "あ　は　aaa…" line."""
    unit = len(sentence(FILLER))
    last_min = len(sentence("あ　は　a"))
    lines = []
    while size - unit >= last_min or size == unit:
        lines.append(sentence(FILLER))
        size -= unit
    if size:
        if size < last_min:
            sys.exit(f"cannot fill {size} bytes")
        lines.append(sentence("あ　は　" + "a" * (size - last_min + 1)))
    return b"".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--marker", action="store_true")
    parser.add_argument("--name")
    parser.add_argument("--length", type=int)
    parser.add_argument("--fill-to", type=int)
    parser.add_argument("--bytes", type=int)
    parser.add_argument("lines", nargs="*")
    args = parser.parse_intermixed_args()

    header = bytearray(HEADER_BYTES)
    if args.marker:
        header[21:23] = "Ｘ".encode("cp932")
    if args.name is not None:
        name = args.name.encode("cp932")
        header[20] = len(name)
        header[21 : 21 + len(name)] = name
    if args.length is not None:
        header[20] = args.length
    if args.bytes is not None:
        data = bytes(header[: args.bytes])
    else:
        text = b"".join(sentence(line) for line in args.lines)
        if args.fill_to is not None:
            text += filler(args.fill_to - len(text))
        data = bytes(header) + text
    with open(args.out, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
