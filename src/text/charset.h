// text/charset.h — conversion between Shift-JIS (CP932) and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 to CP932. Typed input is normalised first (the wave dash, double vertical line,
// minus, cent, pound and not signs to their CP932 forms). nullopt for invalid UTF-8 or a
// character without a CP932 form.
[[nodiscard]] std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// UTF-8 to CP932 for the system's own texts (its messages, file names): every character
// without a CP932 form, and every byte of invalid UTF-8, becomes "?".
[[nodiscard]] std::string Utf8ToCp932Marked(std::string_view utf8);

// CP932 to UTF-8, character by character; a byte or pair without a Unicode form (a lone lead
// byte, an unassigned code) becomes U+FFFD so that output never fails.
[[nodiscard]] std::string Cp932ToUtf8(std::string_view cp932);

// The Unicode code point of one CP932 character (one or two bytes), or nullopt.
[[nodiscard]] std::optional<char32_t> Cp932CharToUnicode(std::string_view character);
