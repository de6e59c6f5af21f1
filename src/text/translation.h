// text/translation.h — the program's messages in the user's language, from gettext's catalogue.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The catalogue's domain: po/ja.po becomes share/locale/ja/LC_MESSAGES/ponirun.mo.
inline constexpr const char* kMessageDomain = "ponirun";

// `english` in the language of LC_MESSAGES and the character set of LC_CTYPE; the English itself
// where the catalogue has no translation, or no catalogue was found.
const char* Translated(const char* english);
#define _(english) Translated(english)
// Marks a text to translate where it is written, for a Translated() where it is used.
#define N_(english) english

// `format` with "{1}", "{2}", … replaced by the values, so that a translation may put them where
// its own language wants them.
std::string Filled(std::string_view format, std::initializer_list<std::string_view> values);
