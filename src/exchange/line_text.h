// exchange/line_text.h — a stored line as a line of a text file, and a line of a text file as
// a line to store, with nothing lost either way.
#pragma once

#include <string>
#include <string_view>

#include "text/sjis_string.h"

enum class TextEncoding { Utf8, Cp932 };

// The CP932 bytes as text: each character that the encoding holds and that reads back as the
// same bytes stands as itself, a backslash as "\\", every other byte as "\xHH" (control bytes,
// bytes of no character, characters that read back as another code); a "#" that begins the
// line as "\x23", so that the line is no comment.
std::string WriteLineText(std::string_view cp932, TextEncoding encoding);

// Why a line of a text file is not taken.
struct LineRefusal {
  enum class Kind {
    None,
    NotUtf8,           // the bytes are not UTF-8
    NoCp932Form,       // `detail`: the character (UTF-8)
    NoCharacter,       // cp932 input: `detail` the bytes that are no character, as \xHH
    BadEscape,         // a backslash that begins neither "\\" nor "\xHH"
    ControlCharacter,  // `detail`: the byte, as \xHH
    TooLong,           // `count`: its bytes in CP932
    TooFewWords,       // `count`: its words
    EmptyWord,         // `count`: the word's number
  };
  Kind kind = Kind::None;
  std::string detail;
  int count = 0;
};

struct LineFromText {
  SjisString cp932;
  LineRefusal refusal;  // Kind::None when the line is taken
};

// A line of text (without its line end) as CP932 through the checks of a typed line: the
// input's encoding (UTF-8 normalised as typed input is, or CP932 as it stands), no control
// character, at most 255 bytes. The escapes of WriteLineText give back their bytes.
LineFromText ReadLineText(std::string_view line, TextEncoding encoding);

// The line's refusal in a sentence of the user's language (the program's messages), and in the
// Japanese of the page (UTF-8).
std::string RefusalReason(const LineRefusal& refusal);
std::string JapaneseReason(const LineRefusal& refusal);
