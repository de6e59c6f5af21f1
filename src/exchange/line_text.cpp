/*
 * Converts between stored CP932 lines and lines of a text file. WriteLineText goes character by
 * character and falls back to \xHH where a character would not survive the way back. ReadLineText
 * cuts a line at its escapes, sends the text between them through AddText, adds the escaped bytes
 * directly, and checks the joined result for control bytes and length. A refusal travels as a
 * LineRefusal, which RefusalReason and JapaneseReason put into words.
 */
#include "exchange/line_text.h"

#include <cstdio>
#include <optional>

#include "console/cursor_walk.h"
#include "console/line_editor.h"
#include "text/charset.h"
#include "text/translation.h"
#include "text/utf8.h"

namespace {

constexpr char kBackslash = '\\';

// Each byte becomes four characters, so code[5] just holds them and the NUL. The cast keeps a byte
// such as 0x82 from being sign-extended into a longer number.
std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(byte));
    text += code;
  }
  return text;
}

// Tab and DEL are tested beside IsControlByte, so that Written turns them down and a tab leaves as
// \x09.
bool HoldsControl(std::string_view character) {
  for (const char byte : character) {
    if (IsControlByte(byte) || byte == '\t' || byte == '\x7F') return true;
  }
  return false;
}

// The character as the encoding writes it, when it reads back as the same bytes.
std::optional<std::string> Written(std::string_view character, TextEncoding encoding) {
  if (HoldsControl(character)) return std::nullopt;
  const std::optional<char32_t> code = Cp932CharToUnicode(character);
  if (!code) return std::nullopt;
  if (encoding == TextEncoding::Cp932) return std::string(character);
  std::string utf8;
  AppendUtf8(utf8, *code);
  // Two CP932 codes can share one Unicode character. The code that Utf8ToCp932 does not give back
  // has to be escaped, or a later import would store different bytes.
  if (Utf8ToCp932(utf8) != std::string(character)) return std::nullopt;
  return utf8;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// The byte of an escape at `at` (a backslash) and its length, or nullopt for no escape.
std::optional<std::pair<char, size_t>> EscapeAt(std::string_view line, size_t at) {
  // The bounds are tested before each look ahead, so a backslash at the end of the line is no
  // escape and ReadLineText refuses it.
  if (at + 1 < line.size() && line[at + 1] == kBackslash) return std::pair{kBackslash, size_t{2}};
  if (at + 3 < line.size() && line[at + 1] == 'x') {
    const auto high = HexDigit(line[at + 2]);
    const auto low = HexDigit(line[at + 3]);
    if (high && low) return std::pair{static_cast<char>(*high * 16 + *low), size_t{4}};
  }
  return std::nullopt;
}

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether a lead byte and the continuation bytes behind it are one well-formed character.
bool IsUtf8Character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // The lead byte fixes the length. 0 marks a byte that cannot lead: a continuation byte, or 0xC0
  // and 0xC1, which could only begin overlong forms.
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2
                                       : 0;
  if (length == 0 || length != bytes.size() || lead > 0xF4) return false;
  // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k)
    code = code << 6 | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  // Indexed by length, the smallest code that needs so many bytes. E0 80 80 decodes to 0, below
  // 0x800, and is rejected as overlong; surrogates are rejected as well.
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Adds the text between escapes to `cp932`; a refusal when it has no CP932 form.
LineRefusal AddText(std::string_view text, TextEncoding encoding, std::string& cp932) {
  if (encoding == TextEncoding::Cp932) {
    for (const std::string_view character : SplitCharacters(text)) {
      // Control characters are let through here, so that ReadLineText can refuse a control byte
      // under its own kind instead of NoCharacter.
      if (!HoldsControl(character) && !Cp932CharToUnicode(character))
        return {LineRefusal::Kind::NoCharacter, Escaped(character), 0};
      cp932 += character;
    }
    return {};
  }
  for (size_t at = 0; at < text.size();) {
    // Takes every continuation byte that follows, even too many: C3 A9 A9 becomes one piece of
    // three bytes, which IsUtf8Character finds longer than its lead allows.
    size_t next = at + 1;
    while (next < text.size() && IsUtf8Continuation(text[next])) ++next;
    const std::string_view character = text.substr(at, next - at);
    const std::optional<std::string> converted = Utf8ToCp932(character);
    if (!converted) {
      // The form is examined only after the conversion has failed, to tell malformed bytes from a
      // sound character that CP932 lacks.
      if (!IsUtf8Character(character)) return {LineRefusal::Kind::NotUtf8, {}, 0};
      return {LineRefusal::Kind::NoCp932Form, std::string(character), 0};
    }
    cp932 += *converted;
    at = next;
  }
  return {};
}

}  // namespace

std::string WriteLineText(std::string_view cp932, TextEncoding encoding) {
  std::string text;
  for (const std::string_view character : SplitCharacters(cp932)) {
    // Must come before Written, which could pass a backslash as it stands; read back, that would
    // begin an escape. The whole character is compared, so a two-byte character ending in 0x5C
    // does not match.
    if (character == std::string_view(&kBackslash, 1)) {
      text += "\\\\";
    } else if (text.empty() && character == "#") {
      // An empty `text` means the first character of the line. Elsewhere a "#" needs no escape,
      // since only a leading one makes the import take the line for a comment.
      text += Escaped(character);
    } else if (const std::optional<std::string> written = Written(character, encoding)) {
      text += *written;
    } else {
      text += Escaped(character);
    }
  }
  return text;
}

LineFromText ReadLineText(std::string_view line, TextEncoding encoding) {
  LineFromText result;
  std::string cp932;
  // Start of the plain text not yet converted; everything before it is already in `cp932`.
  size_t text_start = 0;
  for (size_t at = 0; at < line.size(); ++at) {
    // In CP932 a backslash byte may be the second byte of a character: walk by characters.
    if (encoding == TextEncoding::Cp932 && IsLeadByte(static_cast<unsigned char>(line[at])) &&
        at + 1 < line.size()) {
      // Together with the loop's own step this passes both bytes. In 0x83 0x5C the second byte
      // equals a backslash, and without the skip it would be read as an escape.
      ++at;
      continue;
    }
    if (line[at] != kBackslash) continue;
    // The text in front is converted before the escape is looked at, so the leftmost fault is the
    // one reported.
    result.refusal = AddText(line.substr(text_start, at - text_start), encoding, cp932);
    if (result.refusal.kind != LineRefusal::Kind::None) return result;
    const auto escape = EscapeAt(line, at);
    if (!escape) {
      result.refusal = {LineRefusal::Kind::BadEscape, {}, 0};
      return result;
    }
    // The byte is added as CP932 whatever the encoding, so two escapes in a row can form one
    // two-byte character.
    cp932 += escape->first;
    // The loop adds the last step. For a\x41b the backslash is at 1, `at` becomes 4, and the next
    // text starts at 5.
    at += escape->second - 1;
    text_start = at + 1;
  }
  result.refusal = AddText(line.substr(text_start), encoding, cp932);
  if (result.refusal.kind != LineRefusal::Kind::None) return result;
  // Runs over the joined bytes, so a control byte is refused whether it stood in the text or came
  // from an escape.
  for (const char byte : cp932) {
    if (IsControlByte(byte)) {
      result.refusal = {LineRefusal::Kind::ControlCharacter, Escaped(std::string(1, byte)), 0};
      return result;
    }
  }
  // Counts stored bytes, not those of the input: \x41 is four characters in the text but one byte
  // here.
  if (cp932.size() > kMaxLineBytes) {
    result.refusal = {LineRefusal::Kind::TooLong, {}, static_cast<int>(cp932.size())};
    return result;
  }
  result.cp932 = SjisString(cp932);
  return result;
}

std::string RefusalReason(const LineRefusal& refusal) {
  const std::string count = std::to_string(refusal.count);
  switch (refusal.kind) {
    case LineRefusal::Kind::None:
      return {};
    case LineRefusal::Kind::NotUtf8:
      return _("the line is not UTF-8");
    case LineRefusal::Kind::NoCp932Form:
      return Filled(_("\"{1}\" has no Shift-JIS (CP932) form"), {refusal.detail});
    case LineRefusal::Kind::NoCharacter:
      return Filled(_("the bytes {1} are no Shift-JIS (CP932) character"), {refusal.detail});
    case LineRefusal::Kind::BadEscape:
      return _("a backslash begins neither \\\\ nor \\xHH");
    case LineRefusal::Kind::ControlCharacter:
      return Filled(_("it holds the control character {1}"), {refusal.detail});
    case LineRefusal::Kind::TooLong:
      return Filled(_("it is {1} bytes in Shift-JIS, more than the {2} of a typed line"),
                    {count, std::to_string(kMaxLineBytes)});
    case LineRefusal::Kind::TooFewWords:
      return Filled(refusal.count == 1
                        ? _("it has {1} word; a sentence has at least 3, separated by \"　\"")
                        : _("it has {1} words; a sentence has at least 3, separated by \"　\""),
                    {count});
    case LineRefusal::Kind::EmptyWord:
      return Filled(_("its word {1} is empty (two \"　\" in a row, or one at an end)"), {count});
  }
  // A new Kind without a case in the switch would end here, and its refused line would be reported
  // with no reason.
  return {};
}

// Uses `detail` and `count` just as RefusalReason does, but its sentences are fixed and not looked
// up through _(); a new Kind needs a case in both.
std::string JapaneseReason(const LineRefusal& refusal) {
  const std::string count = std::to_string(refusal.count);
  switch (refusal.kind) {
    case LineRefusal::Kind::None:
      return {};
    case LineRefusal::Kind::NotUtf8:
      return "UTF-8 の文字ではありません";
    case LineRefusal::Kind::NoCp932Form:
      return "「" + refusal.detail + "」はシフトJISにない文字です";
    case LineRefusal::Kind::NoCharacter:
      return refusal.detail + " はシフトJISの文字ではありません";
    case LineRefusal::Kind::BadEscape:
      return "「\\」のあとが「\\」でも「xHH」でもありません";
    case LineRefusal::Kind::ControlCharacter:
      return "制御文字 " + refusal.detail + " があります";
    case LineRefusal::Kind::TooLong:
      return "シフトJISで " + count + " バイトあり、" + std::to_string(kMaxLineBytes) +
             " バイトをこえています";
    case LineRefusal::Kind::TooFewWords:
      return "ことばが " + count + " つしかありません（「　」で区切って 3 つ以上）";
    case LineRefusal::Kind::EmptyWord:
      return count + " 番目のことばが空です";
  }
  return {};
}
