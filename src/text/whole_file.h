// text/whole_file.h — a file's bytes read or written at once, through the system's calls alone:
// the C++ streams would bring their locales into the browser's program, several times its size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of the file at `path`; nullopt, with errno set, when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Makes the file at `path` hold `bytes` and nothing else, creating it when missing; false, with
// errno set, when it cannot be opened, written or closed.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Writes all of `bytes` to the open descriptor `fd`; false, with errno set, when it cannot.
bool WriteAll(int fd, std::string_view bytes);
