#include "knowledge/foreign_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/literal.h"

namespace {

using namespace std::string_literals;

// A header that holds every byte value somewhere, LF and CR among them: its bytes are not
// looked at.
std::string OddHeader() {
  std::string header(kHeaderBytes, '\0');
  for (size_t i = 0; i < header.size(); ++i) header[i] = static_cast<char>(i * 3 + 7);
  header[0] = 'A';
  header[9] = '\n';
  return header;
}

struct KindCase {
  const char* label;
  std::string bytes;
  const char* reason;  // a part of the reason; nullptr: it can be a knowledge file
};

TEST(ForeignFileTest, RefusesOnlyWhatIsClearlyAnotherKindOfFile) {
  const std::string header = OddHeader();
  const std::string lines = Sjis("ねこ　は　どうぶつ\r\n").Bytes();
  // CP932 lines with bytes that hold no character, a lone CR inside a line, a lead byte at the
  // end of a line, and a last line without its line end.
  const std::string odd_lines = "\x80\xa0\xfd\xfe\xff\x81\r\n\x82\r\x82\x77\r\n\x00\x01\r\n\x81"s;
  const std::string shopping =
      "Shopping list\n- eggs\n- bread, butter\n- milk\n- apples\n- rice\n- coffee beans\n"
      "- washing-up liquid\n- batteries (AA)\n- tomatoes\n- carrots for the rabbit\n- cheese\n";
  const std::string past_window(kBytesToJudge - kHeaderBytes, 'x');
  const std::vector<KindCase> cases = {
      {"empty", "", nullptr},
      {"one byte", "x", "is 1 byte long, shorter than its 88-byte header"},
      {"87 bytes", std::string(87, '\0'), "is 87 bytes long"},
      {"a header only, any bytes", header, nullptr},
      {"CR LF lines", header + lines + lines, nullptr},
      {"odd bytes in CR LF lines", header + odd_lines, nullptr},
      {"a CR LF just behind the header", header + "\r\n", nullptr},
      {"a header's last byte CR, then LF", header.substr(0, 87) + "\r\nA\r\n", "at byte 89"},
      {"a line feed first in the text", header + "\nA\r\n", "at byte 89"},
      {"a line feed after a lone CR's line", header + lines + "A\r\rB\n", "at byte 113"},
      {"a shopping list", shopping + shopping, "a line feed without a carriage return"},
      {"a bare LF past what a reload loads", header + past_window + "\n", nullptr},
      {"a bare LF at the last byte loaded", header + past_window.substr(1) + "\n", "at byte 10329"},
      {"PNG", "\x89PNG\r\n\x1a\n" + header, "a PNG picture"},
      {"gzip", "\x1f\x8b\x08" + header, "gzip"},
      {"zip", "PK\x03\x04" + header, "a zip archive"},
      {"empty zip", "PK\x05\x06" + header, "a zip archive"},
      {"PDF", "%PDF-1.7\r\n" + header, "a PDF document"},
      {"ELF",
       std::string("\x7f"
                   "ELF\x02\x01\x01",
                   7) +
           header,
       "an ELF program"},
      {"UTF-8 byte-order mark", "\xef\xbb\xbf" + header.substr(3) + lines,
       "a UTF-8 byte-order mark"},
      {"a signature shorter than the header", "%PDF-1.7\n", "shorter than its 88-byte header"},
      {"part of a signature", "\x89PN" + header, nullptr},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string why = WhyNotAKnowledgeFile(c.bytes);
    if (c.reason == nullptr) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
      EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
  }
}

}  // namespace
