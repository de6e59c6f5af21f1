/*
 * Prints replies on the console: Say puts the shared indent in front, while the closing line
 * picked from state.Endings goes out without it.
 */
#include "dialogue/say.h"

#include <string>

#include "console/text_plane.h"
#include "dialogue/dialogue_state.h"
#include "talk/reply_lists.h"

const SjisString& Indent() {
  // Built by count because a plain literal would end at its first NUL byte.
  static const SjisString text(std::string(6, '\0'));
  return text;
}

void PrintIndent(DialogueState& state) { PrintText(state.Console, Indent()); }

void Say(DialogueState& state, const SjisString& text) {
  PrintIndent(state);
  PrintTextLine(state.Console, text);
}

void CloseWithEnding(DialogueState& state) {
  PrintTextLine(state.Console, PickReply(state, state.Endings));
}
