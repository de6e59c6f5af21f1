#include "voice/say.h"

#include <string>

#include "console/text_plane.h"
#include "record/dialogue_state.h"
#include "text/random.h"

const SjisString& Indent() {
  static const SjisString text(std::string(6, '\0'));
  return text;
}

void PrintIndent(DialogueState& state) { PrintText(state.Console, Indent()); }

void Say(DialogueState& state, const SjisString& text) {
  PrintIndent(state);
  PrintTextLine(state.Console, text);
}

SjisString PickReply(DialogueState& state, const Table<SjisString, 10>& list) {
  const double r = RandomFraction(state.Random);
  return list[static_cast<int>(r * 10)];
}

void CloseWithEnding(DialogueState& state) {
  PrintTextLine(state.Console, PickReply(state, state.Endings));
}
