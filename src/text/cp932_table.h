// text/cp932_table.h — CP932 conversion by the table made from the build host's iconv, for
// a C library that has no CP932 converter of its own (the browser's). It converts as the
// host's iconv does, whole texts or nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// nullopt when a byte or pair is outside CP932 or the text ends inside a pair.
std::optional<std::string> TableCp932ToUtf8(std::string_view cp932);
// nullopt for invalid UTF-8 or a character without a CP932 form.
std::optional<std::string> TableUtf8ToCp932(std::string_view utf8);
