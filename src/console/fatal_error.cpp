#include "console/fatal_error.h"

#include <string>
#include <string_view>

#include "console/bell_and_pause.h"
#include "console/device.h"
#include "console/text_plane.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

// Bytes of the UTF-8 sequence that starts at byte i; 1 for a byte that starts none.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The system's own message in CP932; a character without a CP932 form becomes "?".
SjisString SystemMessage(std::string_view utf8) {
  if (auto whole = Utf8ToCp932(utf8)) return SjisString(*whole);
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, i);
    const auto character = Utf8ToCp932(utf8.substr(i, length));
    bytes += character ? *character : "?";
    i += length;
  }
  return SjisString(bytes);
}

SjisString MessageOf(const RunStopped& stop) {
  switch (stop.cause) {
    case FatalCause::ArgumentOutOfRange:
      return Sjis("引数が許される範囲ではありません(ERR=5)");
    case FatalCause::IndexOutOfRange:
      return Sjis("配列の添字が許される範囲にありません(ERR=9)");
    case FatalCause::NoRoomForTexts:
      return Sjis("文字領域が足りません(ERR=14)");
    case FatalCause::SystemFailure:
      break;
  }
  return SystemMessage(stop.detail);
}

}  // namespace

void FatalError(Console& console, const RunStopped& stop) {
  static const SjisString kPressAKey = Sjis("何かキーを押してください");
  if (CursorColumn(console) != 1) MakeLineEnd(console);
  PrintTextLine(console, MessageOf(stop));
  PrintTextLine(console, SystemMessage("(stopped in " + stop.where + ")"));
  PrintTextLine(console, kPressAKey);
  if (!console.device) return;
  Show(console);
  console.device->DiscardPendingKeys();
  console.device->NextKey(console.model);
}
