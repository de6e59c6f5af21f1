// Export, then import into a new file: the same name and text area, byte for byte, for every
// knowledge file whose lines are sentences as learning writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/knowledge_export.h"
#include "exchange/knowledge_import.h"
#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "support/knowledge_header.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

namespace fs = std::filesystem;

// Whether every line of the text area is what a remember-command could have stored: whole CR
// LF lines of at most 255 bytes without control bytes, at least three words between "　", none
// empty, no two with the same first three words.
bool IsLearnedText(const std::string& text) {
  std::set<std::vector<std::string>> firsts;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line.size() > 255) return false;
    for (const unsigned char byte : line)
      if (byte < 0x20 && byte != '\t') return false;
    std::vector<std::string> words{""};
    for (size_t i = 0; i < line.size(); ++i) {
      if (i + 1 < line.size() && line[i] == '\x81' && line[i + 1] == '\x40') {
        words.emplace_back();
        ++i;
      } else {
        words.back() += line[i];
      }
    }
    if (words.size() < 3) return false;
    for (const std::string& word : words)
      if (word.empty()) return false;
    if (!firsts.insert({words[0], words[1], words[2]}).second) return false;
  }
  return true;
}

// The header's registered name, its length byte included; nothing for a new user.
std::string NameBytes(const std::string& file) {
  if (file.size() < kHeaderBytes || file.substr(21, 2) == "\x82\x77") return {};
  return file.substr(20, 1 + static_cast<unsigned char>(file[20]));
}

struct Outcome {
  std::string file;  // the new file
  ImportReport report;
};

Outcome RoundTrip(const std::string& original, TextEncoding encoding, const TempDir& dir) {
  KnowledgeFileContents contents;
  EXPECT_EQ(ReadKnowledgeFileAt(original, contents), "") << original;
  const std::string text = KnowledgeAsText(contents, encoding);
  const std::string copy = dir.File("copy.dta");
  fs::remove(copy);
  auto state = std::make_unique<DialogueState>();
  state->File.path = copy;
  EXPECT_EQ(CheckKnowledgeFile(state->File), "");
  Outcome outcome;
  outcome.report = ImportKnowledgeText(*state, text, encoding);
  outcome.file = ReadBytes(copy);
  return outcome;
}

void ExpectSameKnowledge(const std::string& original, TextEncoding encoding, const TempDir& dir) {
  const std::string before = ReadBytes(original);
  const Outcome after = RoundTrip(original, encoding, dir);
  EXPECT_TRUE(after.report.refused.empty()) << original;
  EXPECT_EQ(after.report.known, 0) << original;
  EXPECT_EQ(NameBytes(after.file), NameBytes(before)) << original;
  EXPECT_EQ(after.file.substr(0, 21), std::string(20, '\0') + after.file[20]) << original;
  EXPECT_EQ(after.file.substr(kHeaderBytes), before.substr(kHeaderBytes)) << original;
}

std::vector<fs::path> FixtureFiles() {
  std::vector<fs::path> files;
  const fs::path root = PONIRUN_TEST_DATA;
  for (const fs::path& folder :
       {root / "transcripts" / "cases", root / ".." / "bench" / "workloads"}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".dta") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RoundTripTest, TheFixturesAndWorkloadsComeBackByteForByte) {
  TempDir dir;
  int learned = 0;
  for (const fs::path& file : FixtureFiles()) {
    const std::string bytes = ReadBytes(file.string());
    if (bytes.size() < kHeaderBytes || !IsLearnedText(bytes.substr(kHeaderBytes))) continue;
    ++learned;
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932})
      ExpectSameKnowledge(file.string(), encoding, dir);
  }
  // The fixtures hold fresh files, registrations, learned lines and the full workloads.
  EXPECT_GT(learned, 0);
}

TEST(RoundTripTest, OddBytesComeBackByteForByte) {
  TempDir dir;
  const std::string odd_lines[] = {
      "\x85\x40\x81\x40\x82\xCD\x81\x40\xFA\x4A\x87\x54",  // unassigned, は, IBM and NEC Ⅰ
      "\\\x81\x40\x83\x5C\x81\x40\\\\x41",                 // backslashes and ソ
      "#a\x81\x81\x40"
      "b\x81\x40"
      "c",                                         // "#", and "＝@" read as a separator
      "a\x82\x81\x40\x82\x81\x40\xB1\xB2\t\x7F",   // lead bytes before separators
      "\xA0\x81\x40\xFD\x81\x40\xFE\xFF",          // bytes of no character
      "\x81\x60\x81\x40\x81\x61\x81\x40\x81\x7C",  // ～ ‖ －, normalised on input
  };
  std::string text;
  for (const std::string& line : odd_lines) text += line + "\r\n";
  const std::string name = "\x82\xCD\x5C\x85";  // は, a backslash, a lone lead byte
  std::string header(kHeaderBytes, '\0');
  header[20] = static_cast<char>(name.size());
  header.replace(21, name.size(), name);
  const std::string original = dir.File("odd.dta");
  WriteBytes(original, header + text);
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932})
    ExpectSameKnowledge(original, encoding, dir);
}

TEST(RoundTripTest, LinesThatAreNoSentencesAreToldNotLost) {
  TempDir dir;
  const std::string original = dir.File("odd.dta");
  const std::string header = KnowledgeHeader();
  WriteBytes(original, header + Sjis("A　は　B\r\nA　は　B\r\nC　は\r\n").Bytes() + "D\x1B\r\n");
  const Outcome after = RoundTrip(original, TextEncoding::Utf8, dir);
  EXPECT_EQ(after.report.taught, 1);
  EXPECT_EQ(after.report.known, 1);
  ASSERT_EQ(after.report.refused.size(), 2u);
  EXPECT_EQ(after.report.refused[0].line, 4);
  EXPECT_EQ(after.report.refused[1].line, 5);
  EXPECT_EQ(after.file, header + Sjis("A　は　B\r\n").Bytes());
}

}  // namespace
