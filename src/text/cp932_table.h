// text/cp932_table.h — CP932 conversion by the table made from the build host's iconv, for
// a C library that has no CP932 converter of its own (the browser's). It converts as the
// host's iconv does, whole texts or nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// nullopt when a byte or pair is outside CP932 or the text ends inside a pair.
std::optional<std::string> TableCp932ToUtf8(std::string_view cp932);
// nullopt for invalid UTF-8 or a character without a CP932 form. The native program looks each
// code point up in the table of every code point's code; the browser's, to be the smaller,
// takes Utf8ToCp932ByDecodings.
std::optional<std::string> TableUtf8ToCp932(std::string_view utf8);
// The same by an encoder made at first use from the decoding tables and the few codes that
// differ from theirs, in place of the table of every code point's code. Making it costs a
// fraction of a millisecond, which only the browser's program pays.
std::optional<std::string> Utf8ToCp932ByDecodings(std::string_view utf8);
