// reliability/knowledge_files.h — knowledge files for the runs of the program in these tests.
#pragma once

#include <string>
#include <string_view>

#include "knowledge/knowledge_file.h"
#include "text/literal.h"

namespace reliability {

// CP932 bytes of a UTF-8 text.
inline std::string Cp(std::string_view utf8) { return Sjis(utf8).Bytes(); }

// The header of a returning user named "ゆうき".
inline std::string ReturningHeader() {
  std::string header(kHeaderBytes, '\0');
  const std::string name = Cp("ゆうき");
  header[20] = static_cast<char>(name.size());
  header.replace(21, name.size(), name);
  return header;
}

// A few ordinary sentences, CP932 with CR LF.
inline std::string SomeSentences() {
  return Cp("ぽにるん　は　うさぎ\r\nうさぎ　は　どうぶつ\r\nわたし　すき　にんじん\r\n");
}

// What the persona prints when it has stored a remember-command, and when it is full.
constexpr std::string_view kLearned = "ほいほい、わたし　おぼえた　それぇ～";
constexpr std::string_view kFull = "わたし　もう　これいじょう　おぼえられない～";
constexpr std::string_view kKnown = "わたし　すでに知ってる　そんなこと～";
constexpr std::string_view kFarewell = "ほな、さいなら～";

inline size_t Occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace reliability
