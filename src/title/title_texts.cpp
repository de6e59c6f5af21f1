/*
 * Supplies the fixed texts of the title and the farewell, each built at its function's first call
 * and then returned by reference to that one static object.
 */
#include "title/title_texts.h"

#include "text/literal.h"

const SjisString& PresenterLine() {
  static const SjisString text =
      Sjis("Ｐ e b b l e b r o o k  Ｌ a n t e r n  Ｗ o r k s  PRESENTS.");
  return text;
}

const SjisString& ProgramName() {
  static const SjisString text = Sjis("ＰＯＮＩＲＵＮ.EXE");
  return text;
}

const SjisString& ProgramVersion() {
  static const SjisString text = Sjis("Wobblequill v2.81");
  return text;
}

const SjisString& TitleLine() {
  // Going through the two functions makes sure their texts exist before they are joined.
  static const SjisString text = ProgramName() + SjisString(" --- ") + ProgramVersion();
  return text;
}

const SjisString& CreditLine() {
  static const SjisString text = Sjis("    Dialogue engine and picture by Pebblebrook Lantern");
  return text;
}
