#include "knowledge/sentence_reader.h"

#include <array>
#include <string_view>

#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;

const SjisString& Star() {
  static const SjisString text = Sjis("☆");
  return text;
}

}  // namespace

SentenceSpans SplitSentenceAt(const KnowledgePart& knowledge, int pos) {
  // A word's bytes stand together in the text, between separators, so each word is a span.
  const unsigned char* text = &knowledge.Text->TextBuffer[0];
  const int end = knowledge.Text->TextLength;  // the reader never passes the loaded text
  SentenceSpans sentence;
  int count = 1;
  int start = pos;
  auto close_word = [&] {
    // Words past the fifth have no slot and are dropped.
    if (count <= 5) {
      sentence.words[static_cast<size_t>(count)] = {reinterpret_cast<const char*>(text) + start,
                                                    static_cast<size_t>(pos - start)};
    }
  };
  bool line_ended = false;
  while (pos < end && !line_ended) {
    if (pos + 1 < end && text[pos] == 0x81 && text[pos + 1] == 0x40) {
      close_word();
      ++count;
      pos += 2;
      start = pos;
      continue;
    }
    ++pos;
    line_ended = pos < end && text[pos] == kCarriageReturn;
  }
  close_word();
  sentence.word_count = count;
  sentence.line_ended = line_ended;
  sentence.next_pos = line_ended && pos + 2 < end ? pos + 2 : (line_ended ? end : pos);
  return sentence;
}

void ReadSentence(DialogueState& state) {
  const SentenceSpans sentence = SplitSentenceAt(state, state.ReadPos);
  for (int i = 1; i <= 5; ++i) state.Words[i] = SjisString(sentence.words[static_cast<size_t>(i)]);
  state.WordCount = sentence.word_count;
  state.ReadPos = sentence.next_pos;
}

void BuildNamePairs(DialogueState& state) {
  constexpr int kRows = decltype(NamePairList::NamePairs)::kRows;
  state.ReadPos = 0;
  int pairs = 0;
  NamePairList& names = state.Names.Write();  // only the reader's fields change while it is held
  // The whole text is read, so the reader and InputWords end as a full pass leaves them; pairs
  // past the last row are left out.
  bool read_ahead = false;  // Words hold the next candidate, read as the second line of one
  while (read_ahead || state.ReadPos < state.Text->TextLength) {
    if (!read_ahead) ReadSentence(state);
    read_ahead = false;
    for (int i = 1; i <= 3; ++i) state.InputWords[i] = state.Words[i];
    if (!(state.Words[2] == VerbIs())) continue;
    const int next_line = state.ReadPos;
    if (next_line >= state.Text->TextLength) break;
    ReadSentence(state);
    const bool pair = state.Words[2] == VerbIs() && state.Words[1] == state.InputWords[3] &&
                      state.Words[3] == state.InputWords[1] &&
                      !StartsWith(state.Words[1], Star()) && !StartsWith(state.Words[3], Star());
    if (!pair) {
      read_ahead = true;  // the second line is the next candidate
    } else if (pairs < kRows) {
      names.NamePairs(pairs, 0) = state.Words[3];
      names.NamePairs(pairs, 1) = state.Words[1];
      ++pairs;
    }
  }
  names.LastNamePair = pairs - 1;
}

std::vector<std::string_view> WordsOfLine(std::string_view line) {
  const std::string_view separator = WordSeparator().View();
  std::vector<std::string_view> words;
  size_t word_start = 0;
  for (size_t at = 0; at + 1 < line.size(); ++at) {
    if (line.substr(at, separator.size()) != separator) continue;
    words.push_back(line.substr(word_start, at - word_start));
    at += separator.size() - 1;
    word_start = at + 1;
  }
  words.push_back(line.substr(word_start));
  return words;
}
