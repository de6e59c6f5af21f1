#include "exchange/knowledge_import.h"

#include <array>
#include <cassert>
#include <cstring>
#include <set>

#include "knowledge/knowledge_file.h"
#include "knowledge/sentence_reader.h"
#include "record/dialogue_state.h"
#include "text/charset.h"
#include "text/shared_texts.h"
#include "text/translation.h"
#include "understanding/duplicate_scan.h"
#include "understanding/input_splitter.h"

namespace {

constexpr std::string_view kNameLine = "# name:";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// At least three words between separators, none empty.
LineRefusal SentenceShape(std::string_view line) {
  const std::vector<std::string_view> words = WordsOfLine(line);
  const int count = static_cast<int>(words.size());
  if (count < 3) return {LineRefusal::Kind::TooFewWords, {}, count};
  for (int i = 0; i < count; ++i) {
    if (words[static_cast<size_t>(i)].empty()) return {LineRefusal::Kind::EmptyWord, {}, i + 1};
  }
  return {};
}

// The lines of the text, without their LF and a CR in front of it.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

using FirstWords = std::array<std::string, 3>;

// The first three words of the line, as the remember-command's scan compares them; whether a
// stored sentence has them too.
bool IsKnown(DialogueState& state, const SjisString& line, FirstWords& first) {
  state.InputLine = line;
  SplitWords(state, state);
  for (int i = 1; i <= 5; ++i) state.InputWords[i] = state.Words[i];
  for (int i = 0; i < 3; ++i) first[static_cast<size_t>(i)] = state.InputWords[i + 1].Bytes();
  ScanForDuplicate(state, state, state, 1);
  return state.MatchFlag == 0;
}

// The text as the file holds it; an empty file holds none.
void LoadText(DialogueState& state, long file_length) {
  if (file_length > 0) {
    ReloadText(state, state);
    return;
  }
  state.Text.Write().TextLength = 0;
}

// The bytes that an append puts in front of the lines to complete a last line.
std::string_view MissingLineEnd(const DialogueState& state) {
  if (state.Text->TextLength == 0 || state.Text->TextBuffer[state.Text->TextLength - 1] == '\n')
    return {};
  return state.Text->TextBuffer[state.Text->TextLength - 1] == '\r' ? "\n" : "\r\n";
}

// Puts bytes behind the loaded text, as the file will hold them after the append.
void GrowText(DialogueState& state, std::string_view bytes) {
  if (bytes.empty()) return;
  StoredText& stored = state.Text.Write();
  std::memcpy(&stored.TextBuffer[stored.TextLength], bytes.data(), bytes.size());
  stored.TextLength += static_cast<int>(bytes.size());
}

}  // namespace

ImportReport ImportKnowledgeText(DialogueState& state, std::string_view text,
                                 TextEncoding encoding) {
  ImportReport report;
  const KnowledgeFileLock lock(state, "ImportKnowledgeText");
  const long file_length = KnowledgeFileLength(state);
  const bool new_user = file_length == 0 || IsNewUser(state);
  LoadText(state, file_length);
  const long text_bytes = file_length > kHeaderBytes ? file_length - kHeaderBytes : 0;
  const std::string_view missing = MissingLineEnd(state);
  // The lines that fit go onto the loaded text, so that the scan of a later line sees them;
  // past the capacity nothing will be written, and the rest are compared among themselves.
  bool spilling = text_bytes != state.Text->TextLength;
  if (!spilling && state.Text->TextLength + static_cast<long>(missing.size()) <= kTextCapacity)
    GrowText(state, missing);
  std::set<FirstWords> spilled;
  std::string taught;
  bool name_seen = false;

  if (encoding == TextEncoding::Utf8 && text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string_view> lines = TextLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = lines[number - 1];
    if (IsBlank(line)) continue;
    const int line_number = static_cast<int>(number);
    if (line.starts_with('#')) {
      // A name line is a comment but for the first one in a new user's file.
      if (!line.starts_with(kNameLine) || name_seen || !new_user) continue;
      name_seen = true;
      std::string_view name = line.substr(kNameLine.size());
      if (name.starts_with(' ')) name.remove_prefix(1);
      const LineFromText read = ReadLineText(name, encoding);
      if (read.refusal.kind != LineRefusal::Kind::None) {
        report.refused.push_back({line_number, read.refusal});
      } else {
        report.registered_name = read.cp932;
      }
      continue;
    }
    LineFromText read = ReadLineText(line, encoding);
    if (read.refusal.kind == LineRefusal::Kind::None)
      read.refusal = SentenceShape(read.cp932.View());
    if (read.refusal.kind != LineRefusal::Kind::None) {
      report.refused.push_back({line_number, read.refusal});
      continue;
    }
    FirstWords first;
    if (IsKnown(state, read.cp932, first) || spilled.contains(first)) {
      ++report.known;
      continue;
    }
    ++report.taught;
    const std::string stored = read.cp932.Bytes() + LineEnd().Bytes();
    taught += stored;
    spilling =
        spilling || state.Text->TextLength + static_cast<long>(stored.size()) > kTextCapacity;
    if (spilling) {
      spilled.insert(first);
    } else {
      GrowText(state, stored);
    }
  }

  const long needed = text_bytes + static_cast<long>(missing.size() + taught.size());
  report.bytes_over = taught.empty() ? 0 : std::max(0L, needed - kTextCapacity);
  if (report.bytes_over == 0) {
    if (file_length == 0) OpenKnowledgeFile(state, FreshStart::HeaderOnly);
    // Checked under the lock that is still held: the lines fit.
    [[maybe_unused]] const bool appended = taught.empty() || AppendText(state, SjisString(taught));
    assert(appended);
    if (!report.registered_name.Empty()) WriteUserName(state, report.registered_name);
  } else {
    report.registered_name = {};
  }
  LoadText(state, KnowledgeFileLength(state));
  return report;
}

std::string ImportSummary(const ImportReport& report) {
  const std::string taught = std::to_string(report.taught);
  const std::string known = std::to_string(report.known);
  const std::string refused = std::to_string(report.refused.size());
  const std::string summary =
      report.bytes_over == 0
          ? Filled(_("{1} taught, {2} already known, {3} refused"), {taught, known, refused})
          : Filled(report.taught == 1
                       ? _("nothing taught: the {1} new line is {2} bytes more than the knowledge "
                           "file has room for ({3} bytes of text); {4} already known, {5} refused")
                       : _("nothing taught: the {1} new lines are {2} bytes more than the "
                           "knowledge file has room for ({3} bytes of text); {4} already known, "
                           "{5} refused"),
                   {taught, std::to_string(report.bytes_over), std::to_string(kTextCapacity), known,
                    refused});
  if (report.registered_name.Empty()) return summary;
  return Filled(_("registered the name {1}; {2}"),
                {Cp932ToUtf8(report.registered_name.View()), summary});
}

std::string JapaneseSummary(const ImportReport& report) {
  std::string summary;
  if (!report.registered_name.Empty())
    summary += "なまえ「" + Cp932ToUtf8(report.registered_name.View()) + "」を登録しました。";
  if (report.bytes_over > 0) {
    summary += "ぜんぶで " + std::to_string(report.bytes_over) +
               " バイト入りきらないので、なにもおぼえませんでした。";
  }
  summary += "おぼえた文 " + std::to_string(report.bytes_over > 0 ? 0 : report.taught) +
             "、もう知っていた文 " + std::to_string(report.known) + "、受けつけなかった行 " +
             std::to_string(report.refused.size());
  return summary;
}
