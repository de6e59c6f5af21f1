#!/usr/bin/env python3
"""Builds a knowledge file: the 88-byte header, then CP932 lines each ending in CR LF.

As a program:
    make_dta.py OUT [--name NAME] [--new-user] [--open-end] < LINES

reads UTF-8 lines from stdin (one sentence a line) and writes OUT. The header is zero except
byte 21 (the name's length) and the name's CP932 bytes from byte 22 on; --new-user puts the
new-user mark "Ｘ" at bytes 22-23 instead. --open-end leaves the last line without its CR LF.

As a module: knowledge_file(name, lines) gives the bytes.
"""
import argparse
import sys

HEADER_SIZE = 88
NAME_LENGTH_OFFSET = 20
NAME_OFFSET = 21
NEW_USER_MARK = "Ｘ".encode("cp932")


def cp932(text):
    """A text's CP932 bytes; bytes are taken as they stand (for bytes without a character)."""
    return text if isinstance(text, bytes) else text.encode("cp932")


def header(name=None, new_user=False):
    head = bytearray(HEADER_SIZE)
    if new_user:
        head[NAME_OFFSET:NAME_OFFSET + 2] = NEW_USER_MARK
    if name is not None:
        raw = cp932(name)
        if NAME_OFFSET + len(raw) > HEADER_SIZE:
            raise ValueError("name too long for the header: " + name)
        head[NAME_LENGTH_OFFSET] = len(raw)
        head[NAME_OFFSET:NAME_OFFSET + len(raw)] = raw
    return bytes(head)


def text_area(lines, open_end=False):
    body = b"".join(cp932(line) + b"\r\n" for line in lines)
    if open_end and body:
        body = body[:-2]
    return body


def knowledge_file(name, lines, new_user=False, open_end=False):
    return header(name, new_user) + text_area(lines, open_end)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--name")
    parser.add_argument("--new-user", action="store_true")
    parser.add_argument("--open-end", action="store_true")
    options = parser.parse_args()
    lines = [line.rstrip("\n") for line in sys.stdin]
    with open(options.out, "wb") as out:
        out.write(knowledge_file(options.name, lines, options.new_user, options.open_end))


if __name__ == "__main__":
    main()
