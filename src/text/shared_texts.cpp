/*
 * Each text is a local static, made at the first call and returned by reference from then on, so
 * callers share one object and the conversion runs once.
 */
#include "text/shared_texts.h"

#include "text/literal.h"

const SjisString& VerbIs() {
  static const SjisString text = Sjis("は");
  return text;
}

const SjisString& WordSeparator() {
  static const SjisString text = Sjis("　");
  return text;
}

const SjisString& WildcardMark() {
  static const SjisString text = Sjis("＊");
  return text;
}

const SjisString& ChainSlotKey() {
  // Plain ASCII has the same bytes in CP932, so no conversion is needed.
  static const SjisString text("*");
  return text;
}

const SjisString& WildcardSlotKey() {
  static const SjisString text("?");
  return text;
}

const SjisString& LineEnd() {
  static const SjisString text("\r\n");
  return text;
}

const SjisString& Prompt() {
  static const SjisString text = Sjis("＞");
  return text;
}

const SjisString& ThinkingMark() {
  static const SjisString text = Sjis("【思考中‥‥】");
  return text;
}
