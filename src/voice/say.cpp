/*
 * Prints the persona's lines behind a fixed indent and picks random replies.
 */
#include "voice/say.h"

#include <string>

#include "console/text_plane.h"
#include "record/dialogue_state.h"
#include "text/random.h"

const SjisString& Indent() {
  // The length is given explicitly, as a C string of NULs would be read as empty.
  static const SjisString text(std::string(6, '\0'));
  return text;
}

void PrintIndent(RunPart& run) { PrintText(run.Console, Indent()); }

void Say(RunPart& run, const SjisString& text) {
  PrintIndent(run);
  PrintTextLine(run.Console, text);
}

SjisString PickReply(RunPart& run, const Table<SjisString, 10>& list) {
  const double r = RandomFraction(run.Random);
  // The cast cuts the fraction off: r = 0.37 gives 3.7, hence entry 3.
  return list[static_cast<int>(r * 10)];
}

void CloseWithEnding(RunPart& run) { PrintTextLine(run.Console, PickReply(run, run.Endings)); }
