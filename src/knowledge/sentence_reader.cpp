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

void ReadSentence(const KnowledgePart& knowledge, SearchScratch& scratch) {
  const SentenceSpans sentence = SplitSentenceAt(knowledge, scratch.ReadPos);
  for (int i = 1; i <= 5; ++i)
    scratch.Words[i] = SjisString(sentence.words[static_cast<size_t>(i)]);
  scratch.WordCount = sentence.word_count;
  scratch.ReadPos = sentence.next_pos;
}

void BuildNamePairs(KnowledgePart& knowledge, TurnPart& turn, SearchScratch& scratch) {
  constexpr int kRows = decltype(NamePairList::NamePairs)::kRows;
  const WordSlots& words = scratch.Words;
  scratch.ReadPos = 0;
  int pairs = 0;
  NamePairList& names = knowledge.Names.Write();  // only the reader's fields change while held
  // The whole text is read, so the reader and InputWords end as a full pass leaves them; pairs
  // past the last row are left out.
  bool read_ahead = false;  // Words hold the next candidate, read as the second line of one
  while (read_ahead || scratch.ReadPos < knowledge.Text->TextLength) {
    if (!read_ahead) ReadSentence(knowledge, scratch);
    read_ahead = false;
    for (int i = 1; i <= 3; ++i) turn.InputWords[i] = words[i];
    if (!(words[2] == VerbIs())) continue;
    const int next_line = scratch.ReadPos;
    if (next_line >= knowledge.Text->TextLength) break;
    ReadSentence(knowledge, scratch);
    const bool pair = words[2] == VerbIs() && words[1] == turn.InputWords[3] &&
                      words[3] == turn.InputWords[1] && !StartsWith(words[1], Star()) &&
                      !StartsWith(words[3], Star());
    if (!pair) {
      read_ahead = true;  // the second line is the next candidate
    } else if (pairs < kRows) {
      names.NamePairs(pairs, 0) = words[3];
      names.NamePairs(pairs, 1) = words[1];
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
