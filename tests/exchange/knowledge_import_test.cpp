/*
 * Imports sentences from text into a knowledge file in a temporary folder and compares the file's
 * bytes, the report's counts and its summaries with the expected ones. The import tests seed the
 * file with Write, run Import, which opens it afresh, and read the result with FileBytes. Expected
 * bytes are put together from KnowledgeHeader and Lines, so a wrong line end shows up as well. The
 * last test goes the other way and turns contents in memory into text.
 */
#include "exchange/knowledge_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exchange/knowledge_export.h"
#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "support/knowledge_header.h"
#include "support/temp_dir.h"
#include "text/literal.h"

namespace {

// CP932 lines, each with CR LF, from UTF-8 lines separated by "\n".
std::string Lines(std::string_view utf8) {
  std::string lines;
  // A "\n" at the very end starts no further line, while two in a row give a line of CR LF alone.
  for (size_t start = 0; start < utf8.size();) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    lines += Sjis(utf8.substr(start, end - start)).Bytes() + "\r\n";
    start = end + 1;
  }
  return lines;
}

class ImportTest : public ::testing::Test {
 protected:
  ImportReport Import(std::string_view text, TextEncoding encoding = TextEncoding::Utf8) {
    // A new state for each call, so that an import knows earlier lines only from the file on disk.
    auto state = std::make_unique<DialogueState>();
    state->File.path = path_;
    EXPECT_EQ(CheckKnowledgeFile(state->File), "");
    return ImportKnowledgeText(*state, text, encoding);
  }
  std::string FileBytes() const { return ReadBytes(path_); }
  void Write(const std::string& bytes) const { WriteBytes(path_, bytes); }

  // Must stay above path_, whose initialiser calls it: members are initialised in the order of
  // their declaration.
  TempDir dir_;
  std::string path_ = dir_.File("k.dta");
};

TEST_F(ImportTest, RefusesEachLineThatATaughtSentenceCouldNotBeAndTeachesTheRest) {
  const std::string before = KnowledgeHeader(Sjis("はなこ").Bytes()) + Lines("ねこ　は　かわいい");
  Write(before);
  const ImportReport report = Import(
      "# a comment\n"
      "\n"
      "いぬ　は　かしこい\n"                // 3: taught
      "いぬ　は\n"                          // 4: two words
      "いぬ　は　かしこい　です\n"          // 5: known from line 3 (the first three words)
      "ねこ　は　かわいい　よね\n"          // 6: known from the file
      "とり　　とぶ\n"                      // 7: an empty word
      "とり　は　とぶ　\n"                  // 8: an empty last word
      "ぼく　は　学生\n"                    // 9: taught as it stands, no pronoun swapped
      "うさぎ😺　は　かわいい\n"             // 10: no CP932 form
      "C:\\tmp　は　ふぉるだ\r\n"           // 11: a lone backslash
      "  \t\n"                              // blank
      "さる　は　木に\\x82\\xA0のぼる\n");  // 13: escapes decoded
  EXPECT_EQ(report.taught, 3);
  EXPECT_EQ(report.known, 2);
  ASSERT_EQ(report.refused.size(), 5u);
  const std::pair<int, LineRefusal::Kind> refused[] = {{4, LineRefusal::Kind::TooFewWords},
                                                       {7, LineRefusal::Kind::EmptyWord},
                                                       {8, LineRefusal::Kind::EmptyWord},
                                                       {10, LineRefusal::Kind::NoCp932Form},
                                                       {11, LineRefusal::Kind::BadEscape}};
  for (size_t i = 0; i < report.refused.size(); ++i) {
    EXPECT_EQ(report.refused[i].line, refused[i].first) << i;
    EXPECT_EQ(report.refused[i].why.kind, refused[i].second) << i;
  }
  EXPECT_EQ(report.refused[0].why.count, 2);
  EXPECT_EQ(report.refused[1].why.count, 2);
  EXPECT_EQ(report.refused[2].why.count, 4);
  EXPECT_EQ(FileBytes(),
            before + Lines("いぬ　は　かしこい\nぼく　は　学生\nさる　は　木にあのぼる"));
  EXPECT_EQ(ImportSummary(report), "3 taught, 2 already known, 5 refused");
  EXPECT_EQ(JapaneseSummary(report), "おぼえた文 3、もう知っていた文 2、受けつけなかった行 5");
}

TEST_F(ImportTest, AnEmptyFileGetsTheBareHeaderAndTheNameOfTheText) {
  Write("");
  // Only the first name line registers; the second finds a name already set and passes as a
  // comment, neither taught nor refused.
  const ImportReport report = Import("# name: はなこ\nはなこ　は　あなた\n# name: たろう\n");
  EXPECT_EQ(report.registered_name, Sjis("はなこ"));
  EXPECT_EQ(report.taught, 1);
  EXPECT_EQ(FileBytes(), KnowledgeHeader(Sjis("はなこ").Bytes()) + Lines("はなこ　は　あなた"));
  EXPECT_EQ(ImportSummary(report),
            "registered the name はなこ; 1 taught, 0 already known, 0 refused");
}

TEST_F(ImportTest, ANameLineIsACommentInARegisteredUsersFile) {
  const std::string before = KnowledgeHeader(Sjis("はなこ").Bytes());
  Write(before);
  const ImportReport report = Import("# name: たろう\n");
  // The report gives a name only when this import registered it, so はなこ from the old header does
  // not appear.
  EXPECT_TRUE(report.registered_name.Empty());
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(ImportTest, NothingIsWrittenWhenTheLinesDoNotFit) {
  // 10230 bytes of text: 11 are left; one line of 9 bytes and CR LF fits, two do not.
  std::string text;
  // Each line has 12 bytes, and the loop stops after 851 of them at 10212. The 24 keeps at least
  // 12 bytes free for the filler line, here 16 times x and CR LF, so the subtraction below cannot
  // go under zero.
  for (int i = 0; text.size() + 24 <= 10230; ++i)
    text += Sjis("A　B　").Bytes() + std::to_string(1000 + i) + "\r\n";
  text += std::string(10230 - text.size() - 2, 'x') + "\r\n";
  ASSERT_EQ(text.size(), 10230u);
  const std::string before = KnowledgeHeader(Sjis("はなこ").Bytes()) + text;
  Write(before);
  // The import that fits runs on a copy, since it fills its file to the last byte and the second
  // import needs the 11 bytes still free.
  const ImportReport fits = [&] {
    const std::string copy = dir_.File("copy.dta");
    WriteBytes(copy, before);
    auto state = std::make_unique<DialogueState>();
    state->File.path = copy;
    EXPECT_EQ(CheckKnowledgeFile(state->File), "");
    return ImportKnowledgeText(*state, "a　b　cde\n", TextEncoding::Utf8);
  }();
  EXPECT_EQ(fits.taught, 1);
  EXPECT_EQ(fits.bytes_over, 0);

  const ImportReport report = Import("a　b　cde\nA　B　1000\nh　i　jkl\nbad\n");
  // Counts the new lines found, although none is written once their sum passes the capacity;
  // bytes_over tells the two cases apart.
  EXPECT_EQ(report.taught, 2);
  EXPECT_EQ(report.known, 1);
  EXPECT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.bytes_over, 10230 + 2 * 11 - 10241);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(ImportSummary(report),
            "nothing taught: the 2 new lines are 11 bytes more than the knowledge file has room "
            "for (10241 bytes of text); 1 already known, 1 refused");
}

TEST_F(ImportTest, LinesPastTheCapacityAreStillComparedWithEachOther) {
  Write(KnowledgeHeader() + std::string(10200, 'x') + "\r\n");
  // Each line takes 46 bytes and CR LF. The first already ends at 10250, past 10241, so the third
  // can be known only by comparison with a line that has no room in the file.
  const ImportReport report = Import(std::string(40, 'a') + "　b　c\n" + std::string(40, 'd') +
                                     "　e　f\n" + std::string(40, 'd') + "　e　f\n");
  EXPECT_EQ(report.taught, 2);
  EXPECT_EQ(report.known, 1);
  EXPECT_EQ(report.bytes_over, 10202 + 2 * 48 - 10241);
}

TEST_F(ImportTest, ALastLineWithoutItsLineEndIsCompletedFirst) {
  const std::string before = KnowledgeHeader() + Lines("A　B　C") + Sjis("D　E　F").Bytes();
  Write(before);
  const ImportReport report = Import("D　E　F\nG　H　I\n");
  EXPECT_EQ(report.known, 1);
  EXPECT_EQ(FileBytes(), before + "\r\n" + Lines("G　H　I"));
}

TEST_F(ImportTest, Cp932InputIsTakenAsItStands) {
  Write(KnowledgeHeader());
  // The second byte of ソ is 5C, the code of a backslash, and must not start an escape. The doubled
  // backslash becomes one, and the escapes give two bytes that raw CP932 input could not bring in.
  const std::string text =
      Sjis("ソ　は　\\\\").Bytes() + "\n" + Sjis("\\x85\\x40　は　ふしぎ").Bytes() + "\n";
  const ImportReport report = Import(text, TextEncoding::Cp932);
  EXPECT_EQ(report.taught, 2);
  EXPECT_EQ(FileBytes(), KnowledgeHeader() + Sjis("ソ　は　\\").Bytes() + "\r\n\x85\x40" +
                             Sjis("　は　ふしぎ").Bytes() + "\r\n");
}

TEST_F(ImportTest, ExportWritesTheNameAndEveryLineAsStored) {
  KnowledgeFileContents contents;
  contents.header = KnowledgeHeader(Sjis("はなこ").Bytes());
  // The leading # is written as an escape, or the import would skip the line as a comment. The
  // last line has no CR LF and ends in half a character, yet comes out as a full line.
  contents.text = Lines("A　は　B\n#C　は　\\") + "x\x82";
  EXPECT_EQ(KnowledgeAsText(contents, TextEncoding::Utf8),
            "# name: はなこ\nA　は　B\n\\x23C　は　\\\\\nx\\x82\n");
  contents.header = KnowledgeHeader();
  contents.text.clear();
  EXPECT_EQ(KnowledgeAsText(contents, TextEncoding::Utf8), "# name:\n");
}

}  // namespace
