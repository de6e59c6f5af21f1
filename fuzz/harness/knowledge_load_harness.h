// fuzz/harness/knowledge_load_harness.h — loading an arbitrary knowledge file.
//
// The bytes become the whole file. The start-up check refuses what WhyNotAKnowledgeFile
// refuses, among them every file of 1 to 87 bytes and every text area with a line feed after
// no carriage return, and leaves it alone; a file refused for its line feeds is tried again
// with a carriage return before each. Any other file opens, its header reads back as stored, the
// reload holds the text area (or, past capacity, its whole lines that fit), every sentence
// read moves forward within the text, the name pairs stay within their table, and one append
// lands behind the file with a damaged last line completed first, or not at all when it would
// pass capacity.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "knowledge/foreign_file.h"
#include "knowledge/knowledge_file.h"
#include "knowledge/sentence_reader.h"
#include "record/dialogue_state.h"
#include "text/literal.h"

namespace fuzz {

// What a reload of the text area `text` must load: all of it, or up to its last CR LF within
// capacity when it is longer.
inline std::string_view ExpectedLoad(std::string_view text) {
  if (text.size() <= static_cast<size_t>(kTextCapacity)) return text;
  const size_t end = text.substr(0, kTextCapacity).rfind("\r\n");
  return end == std::string_view::npos ? text.substr(0, 0) : text.substr(0, end + 2);
}

// The bytes an append puts in front of its lines: LF after a lone CR, CR LF after any other
// last byte of the text area, nothing after LF or without text.
inline std::string LineEndCompletion(std::string_view file) {
  if (file.size() <= static_cast<size_t>(kHeaderBytes)) return {};
  if (file.back() == '\n') return {};
  return file.back() == '\r' ? "\n" : "\r\n";
}

inline std::string CompareLoad(const DialogueState& state, std::string_view want) {
  if (state.Text->TextLength != static_cast<int>(want.size())) {
    return "TextLength " + std::to_string(state.Text->TextLength) + ", expected " +
           std::to_string(want.size());
  }
  const std::string_view loaded(reinterpret_cast<const char*>(&state.Text->TextBuffer[0]),
                                want.size());
  if (loaded != want) {
    const auto cell = std::mismatch(want.begin(), want.end(), loaded.begin()).first - want.begin();
    return "TextBuffer cell " + std::to_string(cell) + " differs from the file";
  }
  return {};
}

// The bytes with a carriage return put before each line feed of the judged text area that
// follows none.
inline std::string WithCarriageReturns(std::string_view bytes) {
  std::string mended;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool judged = i >= static_cast<size_t>(kHeaderBytes) && i < kBytesToJudge;
    if (judged && bytes[i] == '\n' && (i == kHeaderBytes || bytes[i - 1] != '\r')) mended += '\r';
    mended += bytes[i];
  }
  return mended;
}

inline std::string LoadFindings(std::string_view bytes, const std::string& path) {
  WriteWholeFile(path, bytes);
  KnowledgeFile checked;
  checked.path = path;
  const std::string problem = CheckKnowledgeFile(checked);
  const bool short_file = !bytes.empty() && bytes.size() < static_cast<size_t>(kHeaderBytes);
  const std::string mended = short_file ? std::string(bytes) : WithCarriageReturns(bytes);
  const std::string why = WhyNotAKnowledgeFile(bytes.substr(0, kBytesToJudge));
  if (problem.empty() != why.empty()) return "the start-up check disagrees: " + problem + why;
  if ((short_file || mended != bytes) && problem.empty()) return "a file was accepted: " + why;
  if (!problem.empty()) {
    if (ReadWholeFile(path) != bytes) return "the refused file was changed";
    if (short_file || mended == bytes) return {};
    return LoadFindings(mended, path);
  }

  const OpenState state(path);
  const std::string file = ReadWholeFile(path);
  if (!bytes.empty() && file != bytes) return "opening changed the file";
  if (file.size() < static_cast<size_t>(kHeaderBytes)) return "the open file has no header";

  const bool marker = file[21] == '\x82' && file[22] == '\x77';
  if (IsNewUser(*state) != marker) return "IsNewUser disagrees with bytes 22-23";
  const size_t name_length = std::min<size_t>(static_cast<unsigned char>(file[20]), 20);
  if (ReadUserName(*state).View() != std::string_view(file).substr(21, name_length)) {
    return "ReadUserName is not the first L bytes of the name field";
  }

  ReloadText(*state, *state);
  const std::string_view text = std::string_view(file).substr(kHeaderBytes);
  if (std::string finding = CompareLoad(*state, ExpectedLoad(text)); !finding.empty()) {
    return "reload: " + finding;
  }
  // Where each sentence read leaves the reader (BuildNamePairs reads them all below).
  for (int pos = 0; pos < state->Text->TextLength;) {
    const int next = SplitSentenceAt(*state, pos).next_pos;
    if (next <= pos || next > state->Text->TextLength) {
      return "ReadSentence moved from " + std::to_string(pos) + " to " + std::to_string(next);
    }
    pos = next;
  }
  BuildNamePairs(*state, *state, *state);
  if (state->Names->LastNamePair < -1 || state->Names->LastNamePair > 255)
    return "LastNamePair out of range";
  static const SjisString star = Sjis("☆");
  for (int row = 0; row <= state->Names->LastNamePair; ++row) {
    if (StartsWith(state->Names->NamePairs(row, 0), star) ||
        StartsWith(state->Names->NamePairs(row, 1), star)) {
      return "a name pair holds a word that begins with ☆";
    }
  }

  const SjisString line = Sjis("ＡＢ　は　ＣＤ\r\n");
  const std::string grown = LineEndCompletion(file) + line.Bytes();
  const bool fits = text.size() + grown.size() <= static_cast<size_t>(kTextCapacity);
  if (AppendText(*state, line) != fits)
    return fits ? "a fitting append was refused" : "capacity passed";
  const std::string after = ReadWholeFile(path);
  if (after != (fits ? file + grown : file))
    return "the append did not land as whole lines behind the file";
  ReloadText(*state, *state);
  if (std::string finding =
          CompareLoad(*state, ExpectedLoad(std::string_view(after).substr(kHeaderBytes)));
      !finding.empty()) {
    return "reload after the append: " + finding;
  }
  return {};
}

// An empty result when loading `bytes` as the knowledge file at `path` behaves; else the finding.
inline std::string CheckKnowledgeLoad(std::string_view bytes, const std::string& path) {
  return Verdict([&] { return LoadFindings(bytes, path); });
}

}  // namespace fuzz
