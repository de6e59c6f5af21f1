// plain/stream_line.h — one typed line from a stream, read in bounded memory.
#pragma once

#include <iosfwd>
#include <string>

#include "plain/plain_device.h"

struct StreamLine {
  enum class Kind {
    Line,     // `text` holds the line in CP932, cut to at most 255 bytes of whole characters
    Refused,  // a control character, invalid UTF-8 or a character without a CP932 form
    Ended,    // nothing was left to read
  };
  Kind kind = Kind::Ended;
  std::string text;
  // A refused line as it was read, without its line end; a line longer than
  // kStreamLineEchoBytes keeps only its first bytes.
  std::string read;
};

constexpr size_t kStreamLineEchoBytes = 64 * 1024;

// Reads up to the next LF (a CR in front of it is dropped) or the end of the stream. However
// long the line, only a few kilobytes of it are held at a time: what is past the 255 bytes of
// the line is still checked, as a whole line would be, and then dropped.
[[nodiscard]] StreamLine ReadStreamLine(std::istream& in, StreamEncoding encoding);
