// Damaged and hostile knowledge files: each has its defined behaviour in a whole run of the
// program, and none of them crashes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/harness/knowledge_load_harness.h"
#include "knowledge_files.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

struct HostileCase {
  std::string name;
  std::string file;                  // the knowledge file before the run
  std::string input;                 // the typed lines, UTF-8; then the input ends
  std::string file_after;            // the file after the run, byte for byte
  std::vector<std::string> replies;  // texts the run prints, UTF-8, in this order
  bool warns = false;                // a warning about the text area on stderr
};

std::string Garbage(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// `count` lines of the form ＡＢＣＤ, ten bytes each with their CR LF.
std::string TenByteLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Cp("ＡＢＣＤ\r\n");
  return text;
}

std::vector<HostileCase> Cases() {
  const std::string header = ReturningHeader();
  const std::string cat = Cp("ねこ　は　どうぶつ\r\n");
  const std::string remember_cat = "おぼえて　ねこ　は　どうぶつ\n";
  // Questions come last: an answer may ask the user something back.
  const std::string questions = "ねこ　は　なに　？\nぽにるん　すき　にんじん　なのです？\n";
  const std::string small = Cp("Ａ　は　Ｂ\r\n");  // 12 bytes
  std::vector<HostileCase> cases;

  std::string garbage_header = Garbage(kHeaderBytes, 1);
  garbage_header[21] = '\0';  // no new-user marker: the garbage name is greeted
  // Its line feeds have their carriage returns: such garbage could be a knowledge file.
  const std::string garbage = fuzz::WithCarriageReturns(garbage_header + Garbage(3000, 2)) + "A";
  cases.push_back({"binary garbage",
                   garbage,
                   remember_cat + questions,
                   garbage + "\r\n" + cat,
                   {std::string(kLearned), std::string(kFarewell)}});

  const std::string unended = header + SomeSentences() + Cp("いぬ　は　どうぶつ");
  cases.push_back({"last line without CR LF",
                   unended,
                   remember_cat,
                   unended + "\r\n" + cat,
                   {std::string(kLearned)}});
  const std::string lone_cr = unended + "\r";
  cases.push_back({"last line ending in a lone CR",
                   lone_cr,
                   remember_cat,
                   lone_cr + "\n" + cat,
                   {std::string(kLearned)}});

  // The first three words of a long line still count for the duplicate scan; a long
  // remember-command is stored whole.
  const std::string seven = header + SomeSentences() + Cp("Ａ　Ｂ　Ｃ　Ｄ　Ｅ　Ｆ　Ｇ\r\n");
  cases.push_back(
      {"lines of more than five words",
       seven,
       "おぼえて　Ａ　Ｂ　Ｃ　Ｘ\nおぼえて　Ｈ　Ｉ　Ｊ　Ｋ　Ｌ　Ｍ　Ｎ\nＡ　Ｂ　Ｃ　Ｄ　Ｅ　Ｆ？\n",
       seven + Cp("Ｈ　Ｉ　Ｊ　Ｋ　Ｌ　Ｍ　Ｎ\r\n"),
       {std::string(kKnown), std::string(kLearned)}});

  const std::string empty_lines = header + "\r\n\r\n" + SomeSentences() + "\r\n";
  cases.push_back({"empty lines",
                   empty_lines,
                   remember_cat + questions,
                   empty_lines + cat,
                   {std::string(kLearned)}});

  const std::string nuls =
      std::string(kHeaderBytes + 50, '\0') + SomeSentences() + std::string(3, '\0');
  cases.push_back({"NUL bytes, an empty name",
                   nuls,
                   remember_cat + questions,
                   nuls + "\r\n" + cat,
                   {"ほな、、きょうも禅問答始めよか～", std::string(kLearned)}});

  std::string long_name = header;
  long_name[20] = '\xFF';
  long_name.replace(21, 67, std::string(67, '\x82'));  // the 20th name byte is a lone lead byte
  long_name += SomeSentences();
  cases.push_back({"name length 255 over lead bytes",
                   long_name,
                   remember_cat,
                   long_name + cat,
                   {std::string(kLearned)}});

  // 20 + 1022 × 10 bytes fit: the line of the cat is loaded, the one of the dog is not.
  const std::string over = header + cat + TenByteLines(1100) + Cp("いぬ　は　どうぶつ\r\n");
  cases.push_back({"text area over capacity",
                   over,
                   remember_cat + "おぼえて　いぬ　は　どうぶつ\nＡＢＣＤ　は　なに　？\n",
                   over,
                   {std::string(kKnown), std::string(kFull)},
                   true});
  const std::string unbroken = header + std::string(12000, 'x');
  cases.push_back({"over capacity without any line end",
                   unbroken,
                   remember_cat,
                   unbroken,
                   {std::string(kFull)},
                   true});

  // 1023 lines of ten bytes and one of eleven: exactly the 10241 bytes of capacity.
  const std::string full = header + TenByteLines(1023) + Cp("ＡＢＣＤ1\r\n");
  cases.push_back(
      {"text area exactly full", full, "おぼえて　Ａ　は　Ｂ\n", full, {std::string(kFull)}});
  // 10229 bytes: a 12-byte line makes exactly 10241; at 10230 it no longer fits.
  const std::string fits = header + TenByteLines(1022) + Cp("ＡＢＣ1\r\n");
  cases.push_back({"the last line that fits",
                   fits,
                   "おぼえて　Ａ　は　Ｂ\n",
                   fits + small,
                   {std::string(kLearned)}});
  const std::string one_more = header + TenByteLines(1022) + Cp("ＡＢＣ12\r\n");
  cases.push_back(
      {"one byte too many", one_more, "おぼえて　Ａ　は　Ｂ\n", one_more, {std::string(kFull)}});
  return cases;
}

TEST(HostileFileTest, EachFileGetsItsDefinedBehaviour) {
  int tried = 0;
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("PONIRUN.DTA");
    WriteBytes(path, c.file);
    const Ended ended = RunProgram({PONIRUN_BINARY, "--plain", "--seed", "3", "--file", path},
                                   c.input, dir.File("stderr"));
    ++tried;
    EXPECT_EQ(ended.signal, 0);
    EXPECT_FALSE(HasSanitizerReport(ended.err)) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.out << ended.err;
    EXPECT_TRUE(ReadBytes(path) == c.file_after) << "the file after the run is not as expected";
    size_t at = 0;
    for (const std::string& reply : c.replies) {
      at = ended.out.find(reply, at);
      EXPECT_NE(at, std::string::npos) << "missing: " << reply << "\n" << ended.out;
    }
    EXPECT_NE(ended.out.find(kFarewell), std::string::npos) << "no farewell";
    if (c.warns) {
      EXPECT_EQ(Occurrences(ended.err, "\n"), 1u) << ended.err;
      EXPECT_NE(ended.err.find(path), std::string::npos) << ended.err;
    } else {
      EXPECT_EQ(ended.err, "");
    }
  }
  RecordProperty("hostile_files", tried);
}

TEST(HostileFileTest, FilesShorterThanTheHeaderAreRefusedUntouched) {
  for (const size_t size : {1, 2, 21, 40, 41, 87}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    TempDir dir;
    const std::string path = dir.File("PONIRUN.DTA");
    const std::string bytes = Garbage(size, static_cast<unsigned>(size));
    WriteBytes(path, bytes);
    const Ended ended = RunProgram({PONIRUN_BINARY, "--plain", "--file", path},
                                   "おぼえて　Ａ　は　Ｂ\n", dir.File("stderr"));
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(Occurrences(ended.err, "\n"), 1u) << ended.err;
    EXPECT_TRUE(ended.err.ends_with("\n")) << ended.err;
    EXPECT_NE(ended.err.find(path), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find(" " + std::to_string(size) + " "), std::string::npos) << ended.err;
    EXPECT_TRUE(ReadBytes(path) == bytes);
  }
}

// Files of other kinds, taken for knowledge files by name: refused at start with one line that
// names the file and what it looks like, and left alone.
TEST(HostileFileTest, FilesOfOtherKindsAreRefusedUntouched) {
  const std::string shopping =
      "Shopping list\n\n- eggs\n- bread, butter\n- milk, 2 litres\n- apples\n- rice\n"
      "- coffee beans\n- washing-up liquid\n- batteries (AA)\n- tomatoes\n- carrots\n"
      "- cheese\n- onions\n- kitchen roll\n- tea\n- oat flakes\n- jam\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::string text = ReturningHeader() + SomeSentences();
  const std::vector<Case> cases = {
      {"a shopping list", shopping, "line feed without a carriage return"},
      {"sentences with LF line ends", ReturningHeader() + Cp("ねこ　は　どうぶつ\n"),
       "line feed without a carriage return"},
      {"binary garbage with a bare LF", Garbage(kHeaderBytes, 1) + "ab\ncd",
       "line feed without a carriage return"},
      {"a PNG picture", "\x89PNG\r\n\x1a\n" + text, "PNG"},
      {"gzip-compressed knowledge", "\x1f\x8b" + text, "gzip"},
      {"a UTF-8 byte-order mark", "\xef\xbb\xbf" + text, "byte-order mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("notes.txt");
    WriteBytes(path, c.bytes);
    const Ended ended = RunProgram({PONIRUN_BINARY, "--plain", "--file", path},
                                   "おぼえて　Ａ　は　Ｂ\n", dir.File("stderr"));
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(Occurrences(ended.err, "\n"), 1u) << ended.err;
    EXPECT_TRUE(ended.err.starts_with("ponirun: " + path + " ")) << ended.err;
    EXPECT_NE(ended.err.find(c.reason), std::string::npos) << ended.err;
    EXPECT_TRUE(ended.err.ends_with(": not a knowledge file\n")) << ended.err;
    EXPECT_TRUE(ReadBytes(path) == c.bytes);
  }
}

// A file far larger than memory (sparse, so that it costs no disk): only what fits the text
// area is read; the rest is left alone.
TEST(HostileFileTest, HugeFileLoadsWhatFitsWithoutReadingItAll) {
  TempDir dir;
  const std::string path = dir.File("PONIRUN.DTA");
  const std::string start = ReturningHeader() + Cp("ねこ　は　どうぶつ\r\n");
  WriteBytes(path, start);
  constexpr off_t kTwoTerabytes = off_t{2} << 40;
  if (truncate(path.c_str(), kTwoTerabytes) != 0) GTEST_SKIP() << "no sparse file of 2 TB here";
  const Ended ended = RunProgram({PONIRUN_BINARY, "--plain", "--seed", "3", "--file", path},
                                 "おぼえて　ねこ　は　どうぶつ\nおぼえて　いぬ　は　どうぶつ\n",
                                 dir.File("stderr"));
  EXPECT_EQ(ended.signal, 0);
  EXPECT_FALSE(HasSanitizerReport(ended.err)) << ended.err;
  EXPECT_EQ(ended.status, 0) << ended.err;
  // The first line was loaded: known; the second cannot be stored.
  const size_t known = ended.out.find(kKnown);
  EXPECT_NE(known, std::string::npos) << ended.out;
  EXPECT_NE(ended.out.find(kFull, known), std::string::npos) << ended.out;
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(kTwoTerabytes));
}

}  // namespace
}  // namespace reliability
