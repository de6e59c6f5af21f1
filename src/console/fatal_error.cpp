/*
 * Prints why a run stopped, then holds the message until a key comes. Without a device the text
 * still goes into the model, but nothing is waited for.
 */
#include "console/fatal_error.h"

#include <string>
#include <string_view>

#include "console/bell_and_pause.h"
#include "console/device.h"
#include "console/text_plane.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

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
  // Only a system failure gets here: its text comes from the stop itself, not from a fixed
  // message.
  return SjisString(Utf8ToCp932Marked(stop.detail));
}

}  // namespace

void FatalError(Console& console, const RunStopped& stop) {
  static const SjisString kPressAKey = Sjis("何かキーを押してください");
  if (CursorColumn(console) != 1) MakeLineEnd(console);
  PrintTextLine(console, MessageOf(stop));
  PrintTextLine(console, SjisString(Utf8ToCp932Marked("(stopped in " + stop.where + ")")));
  PrintTextLine(console, kPressAKey);
  if (!console.device) return;
  Show(console);
  // Keys typed before the message appeared are dropped, or one of them would end the wait at once.
  console.device->DiscardPendingKeys();
  console.device->NextKey(console.model);
}
