// text/utf8.h — writing code points as UTF-8.
#pragma once

#include <string>

// Appends `c` in one to four bytes by the plain rule; a surrogate is written as any other code.
void AppendUtf8(std::string& out, char32_t c);
