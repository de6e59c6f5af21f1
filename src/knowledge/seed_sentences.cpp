/*
 * Holds the starter sentences as one text, built on the first call and then returned by reference
 * to the same object.
 */
#include "knowledge/seed_sentences.h"

#include "text/literal.h"

const SjisString& SeedSentences() {
  static const SjisString text = Sjis(
      "わたし　は　ぽにるん\r\n"
      "ぽにるん　は　うさぎ\r\n"
      "うさぎ　は　どうぶつ\r\n"
      "うさぎ　すき　にんじん\r\n"
      "わたし　すき　にんじん\r\n"
      "わたし　だいすき　おひるね\r\n"
      "にんじん　は　やさい\r\n"
      "やあ　は　＠あいさつ\r\n"
      "＠あいさつ　は　やっほー！\r\n"
      "＠あいさつ　は　こんにちは～\r\n"
      "ぽにちゃん　は　ぽにるん\r\n"
      "ぽにるん　は　ぽにちゃん\r\n");
  return text;
}
