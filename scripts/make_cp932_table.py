#!/usr/bin/env python3
"""Writes the CP932 table of the build host's iconv as C++ source:
make_cp932_table.py OUT ENCODINGS_OUT.

The browser's C library has no CP932 converter, so the build takes the host's: every byte and
byte pair it decodes, and every code point it encodes. OUT holds the decoding tables and the
codes that the encoder made from them at first use must take from elsewhere (the browser's
program makes its encoder so); ENCODINGS_OUT the code of every code point (the native
program's, which starts without making one).
"""
import ctypes
import errno
import sys

libc = ctypes.CDLL(None, use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]
FAILED = ctypes.c_size_t(-1).value


def converter(to, source):
    cd = libc.iconv_open(to.encode(), source.encode())
    if cd in (None, ctypes.c_void_p(-1).value):
        sys.exit("make_cp932_table.py: this host's iconv has no " + to + " from " + source)

    def convert(data):
        """The converted bytes, or the errno when the whole input does not convert."""
        libc.iconv(cd, None, None, None, None)
        src = ctypes.create_string_buffer(data, len(data))
        src_ptr = ctypes.c_char_p(ctypes.addressof(src))
        src_left = ctypes.c_size_t(len(data))
        out = ctypes.create_string_buffer(64)
        out_ptr = ctypes.c_char_p(ctypes.addressof(out))
        out_left = ctypes.c_size_t(64)
        if libc.iconv(cd, ctypes.byref(src_ptr), ctypes.byref(src_left), ctypes.byref(out_ptr),
                      ctypes.byref(out_left)) == FAILED:
            return ctypes.get_errno()
        return out.raw[:64 - out_left.value]
    return convert


def code_point(utf8):
    text = utf8.decode("utf-8")
    assert len(text) == 1 and ord(text) < 0xFFFF, utf8
    return ord(text)


def decodings():
    """The code point of every single byte (0xFFFF: none; 0xFFFE: a lead byte) and the row of
    code points of every lead byte, by its second byte."""
    to_utf8 = converter("UTF-8", "CP932")
    singles = [0xFFFF] * 256  # 0xFFFF: no character; 0xFFFE: the first byte of a pair
    pairs = {}
    for byte in range(256):
        got = to_utf8(bytes([byte]))
        if got == errno.EINVAL:
            singles[byte] = 0xFFFE
            row = [0xFFFF] * 256
            for trail in range(256):
                pair = to_utf8(bytes([byte, trail]))
                if isinstance(pair, bytes):
                    row[trail] = code_point(pair)
            pairs[byte] = row
        elif isinstance(got, bytes):
            singles[byte] = code_point(got)
    return singles, pairs


def decoded_last(singles, pairs):
    """The code of each code point as the decoding tables give it, the later of two codes that
    decode alike (as the encoder made from them has it, text/cp932_table.cpp)."""
    codes = {}
    for byte, unicode in enumerate(singles):
        if unicode < 0xFFFE:
            codes[unicode] = (byte, 1)
    for lead in sorted(pairs):
        for trail, unicode in enumerate(pairs[lead]):
            if unicode != 0xFFFF:
                codes[unicode] = (lead << 8 | trail, 2)
    return codes


def entries(encodings):
    return ",\n".join("    {0x%04X, 0x%04X, %d}" % entry for entry in encodings)


def main():
    singles, pairs = decodings()
    to_cp932 = converter("CP932", "UTF-8")
    from_decoding = decoded_last(singles, pairs)
    encode = []  # code point, CP932 code, its length (0: iconv drops the character)
    exceptions = []  # the same, where the code is not the one the decoding tables give
    # Past the Basic Multilingual Plane iconv knows only the tag characters, which it drops; the
    # test of the table holds every other code point to iconv too.
    for unicode in list(range(0x10000)) + list(range(0xE0000, 0xE1000)):
        if 0xD800 <= unicode <= 0xDFFF:
            continue
        got = to_cp932(chr(unicode).encode("utf-8"))
        if isinstance(got, bytes):
            assert len(got) <= 2, unicode
            code = (int.from_bytes(got, "big") if got else 0, len(got))
            encode.append((unicode,) + code)
            if from_decoding.get(unicode) != code:
                exceptions.append((unicode,) + code)
        elif unicode in from_decoding:
            sys.exit("make_cp932_table.py: iconv does not encode U+%04X, which it decodes" % unicode)

    def rows(values, per_line=16):
        return ",\n".join("    " + ", ".join("0x%04X" % v for v in values[i:i + per_line])
                          for i in range(0, len(values), per_line))

    leads = sorted(pairs)
    lead_index = [0] * 256
    for i, lead in enumerate(leads):
        lead_index[lead] = i + 1
    out = ["// Made by scripts/make_cp932_table.py from the build host's iconv; not to be edited.",
           "#include \"text/cp932_table_data.h\"", "", "namespace {", "",
           "const Cp932Encoding kExceptions[] = {", entries(exceptions), "};", "",
           "}  // namespace", "",
           "const std::array<char16_t, 256> kCp932Singles = {{", rows(singles), "}};", "",
           "const std::array<uint8_t, 256> kCp932LeadRows = {{", rows(lead_index), "}};", "",
           "const std::array<char16_t, 256> kCp932Pairs[] = {"]
    out.append(",\n".join("  {{\n" + rows(pairs[lead]) + "}}" for lead in leads))
    out += ["};", "",
            "const std::span<const Cp932Encoding> kCp932EncodingExceptions(kExceptions);", ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))
    with open(sys.argv[2], "w") as f:
        f.write("\n".join([out[0], out[1], "", "namespace {", "",
                           "const Cp932Encoding kEncodings[] = {", entries(encode), "};", "",
                           "}  // namespace", "",
                           "const std::span<const Cp932Encoding> kCp932Encodings(kEncodings);",
                           ""]))
    print("CP932 table: %d pair rows, %d encodings, %d of them besides the decoding's"
          % (len(leads), len(encode), len(exceptions)))


if __name__ == "__main__":
    main()
