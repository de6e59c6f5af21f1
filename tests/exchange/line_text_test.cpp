/*
 * Checks the two directions between a stored CP932 line and its text form, in UTF-8 and in CP932.
 * WriteLineText turns bytes that the text cannot carry into \xHH escapes, and ReadLineText decodes
 * them and applies the checks for a taught line. The first test writes each stored line and reads
 * the expected text back, so the two functions have to agree on the escapes. The second feeds the
 * reader alone, with input that the writer would not produce as well.
 */
#include "exchange/line_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/literal.h"

namespace {

struct WriteCase {
  const char* what;
  std::string stored;  // CP932
  std::string utf8;    // as --export writes it
  std::string cp932;   // as --export --encoding cp932 writes it
};

// The UTF-8 and CP932 columns differ in what needs an escape. FA 4A and 87 54 both stand for Ⅰ, so
// in UTF-8 the first is escaped, or it would come back as 87 54; in CP932 both stay as they are.
const WriteCase kWriteCases[] = {
    {"plain words", Sjis("ねこ　は　かわいい").Bytes(), "ねこ　は　かわいい",
     Sjis("ねこ　は　かわいい").Bytes()},
    {"a backslash", "a\\b", "a\\\\b", "a\\\\b"},
    {"ソ, whose second byte is a backslash", "\x83\x5C", "ソ", "\x83\x5C"},
    {"a lone lead byte at the end", "a\x82", "a\\x82", "a\\x82"},
    {"a lead byte before a blank", "\x81 x", "\\x81\\x20x", "\\x81\\x20x"},
    {"an unassigned code", "\x85\x40", "\\x85\\x40", "\\x85\\x40"},
    {"the second code of a character (IBM Ⅰ beside NEC Ⅰ)", "\xFA\x4A\x87\x54", "\\xFA\\x4AⅠ",
     "\xFA\x4A\x87\x54"},
    {"half-width katakana", "\xB1\xB2", "ｱｲ", "\xB1\xB2"},
    {"the wave dash", "\x81\x60", "～", "\x81\x60"},
    {"control bytes, tab and delete", std::string("a\x01\t\x7F\r\n", 6),
     "a\\x01\\x09\\x7F\\x0D\\x0A", "a\\x01\\x09\\x7F\\x0D\\x0A"},
    {"a NUL", std::string("\0a", 2), "\\x00a", "\\x00a"},
    {"a # at the start, none later", "#a#", "\\x23a#", "\\x23a#"},
};

TEST(LineTextTest, WritesEveryByteSoThatItReadsBack) {
  for (const WriteCase& c : kWriteCases) {
    EXPECT_EQ(WriteLineText(c.stored, TextEncoding::Utf8), c.utf8) << c.what;
    EXPECT_EQ(WriteLineText(c.stored, TextEncoding::Cp932), c.cp932) << c.what;
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932}) {
      const std::string written = encoding == TextEncoding::Utf8 ? c.utf8 : c.cp932;
      const LineFromText read = ReadLineText(written, encoding);
      // Writing takes any byte, but reading refuses control characters even as escapes, so these
      // rows do not come back. Tab and 7F are not in the set because the reader accepts them. The
      // length 4 is needed to get the NUL into the set.
      const bool control =
          c.stored.find_first_of(std::string("\x01\r\n\0", 4)) != std::string::npos;
      if (control) {
        EXPECT_EQ(read.refusal.kind, LineRefusal::Kind::ControlCharacter) << c.what;
      } else {
        EXPECT_EQ(read.refusal.kind, LineRefusal::Kind::None) << c.what;
        EXPECT_EQ(read.cp932.Bytes(), c.stored) << c.what;
      }
    }
  }
}

struct ReadCase {
  const char* what;
  TextEncoding encoding;
  std::string line;
  LineRefusal::Kind kind;
  std::string taken;  // CP932, when taken
  // The piece of input that caused the refusal, as a character or as escapes; empty for kinds that
  // name none.
  std::string detail = {};
  // The line's length in CP932 bytes for TooLong, otherwise 0.
  int count = 0;
};

// The bytes 85 40 show the rule for codes without a character: refused when they stand raw in
// CP932 input, taken when written as escapes.
const ReadCase kReadCases[] = {
    {"normalised like typed input: the wave dash U+301C", TextEncoding::Utf8, "\u301C",
     LineRefusal::Kind::None, "\x81\x60"},
    {"the minus sign U+2212", TextEncoding::Utf8, "\u2212", LineRefusal::Kind::None, "\x81\x7C"},
    {"a tab stays", TextEncoding::Utf8, "a\tb", LineRefusal::Kind::None, "a\tb"},
    {"an emoji has no CP932 form", TextEncoding::Utf8, "ねこ😺", LineRefusal::Kind::NoCp932Form, "",
     "😺"},
    {"a stray continuation byte", TextEncoding::Utf8, "a\x80", LineRefusal::Kind::NotUtf8, ""},
    {"an overlong form", TextEncoding::Utf8, "\xC0\xAF", LineRefusal::Kind::NotUtf8, ""},
    {"CP932 bytes read as UTF-8", TextEncoding::Utf8, "\x82\xA0", LineRefusal::Kind::NotUtf8, ""},
    {"an unassigned code read as CP932", TextEncoding::Cp932, "\x85\x40",
     LineRefusal::Kind::NoCharacter, "", "\\x85\\x40"},
    {"an escape decodes to its byte", TextEncoding::Utf8, "\\x85\\x40", LineRefusal::Kind::None,
     "\x85\x40"},
    {"lower-case hex digits", TextEncoding::Utf8, "\\xfa\\x4a", LineRefusal::Kind::None,
     "\xFA\x4A"},
    {"a lone backslash", TextEncoding::Utf8, "C:\\tmp", LineRefusal::Kind::BadEscape, ""},
    {"a backslash at the end", TextEncoding::Utf8, "a\\", LineRefusal::Kind::BadEscape, ""},
    {"an escape cut short", TextEncoding::Utf8, "\\x4", LineRefusal::Kind::BadEscape, ""},
    {"ソ in CP932 is no escape", TextEncoding::Cp932, "\x83\x5Cx41", LineRefusal::Kind::None,
     "\x83\x5Cx41"},
    {"a control character typed", TextEncoding::Utf8, "a\x1B[", LineRefusal::Kind::ControlCharacter,
     "", "\\x1B"},
    {"a CR written as an escape", TextEncoding::Utf8, "a\\x0D", LineRefusal::Kind::ControlCharacter,
     "", "\\x0D"},
    {"255 bytes are taken", TextEncoding::Utf8, std::string(255, 'a'), LineRefusal::Kind::None,
     std::string(255, 'a')},
    {"256 bytes are refused, not cut", TextEncoding::Utf8, std::string(256, 'a'),
     LineRefusal::Kind::TooLong, "", "", 256},
    {"counted in CP932: 128 kana are 256 bytes", TextEncoding::Utf8,
     [] {
       std::string kana;
       // Each あ is 3 bytes in UTF-8 but 2 in CP932, so the count is 2 * 128 = 256, one over the
       // limit, and not 384.
       for (int i = 0; i < 128; ++i) kana += "あ";
       return kana;
     }(),
     LineRefusal::Kind::TooLong, "", "", 256},
};

TEST(LineTextTest, ReadsThroughTheChecksOfATypedLine) {
  for (const ReadCase& c : kReadCases) {
    const LineFromText read = ReadLineText(c.line, c.encoding);
    EXPECT_EQ(read.refusal.kind, c.kind) << c.what;
    // Compared for taken lines too, where detail and count must have stayed empty and 0.
    EXPECT_EQ(read.refusal.detail, c.detail) << c.what;
    EXPECT_EQ(read.refusal.count, c.count) << c.what;
    if (c.kind == LineRefusal::Kind::None) {
      EXPECT_EQ(read.cp932.Bytes(), c.taken) << c.what;
      EXPECT_EQ(RefusalReason(read.refusal), "") << c.what;
    } else {
      // A kind of refusal without its own wording in either language would fail here.
      EXPECT_NE(RefusalReason(read.refusal), "") << c.what;
      EXPECT_NE(JapaneseReason(read.refusal), "") << c.what;
    }
  }
}

}  // namespace
