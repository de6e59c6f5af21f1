#include "plain/stream_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/cursor_walk.h"
#include "text/charset.h"

namespace {

// What reading one line came to.
struct Outcome {
  StreamLine::Kind kind;
  std::string text;
  std::string read;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The plain way the lines were taken before: the whole line read, then checked, converted and
// cut. Exact, but it holds the whole line and more; the oracle for lines that fit in memory.
Outcome ReadWholeLine(std::istream& in, StreamEncoding encoding) {
  std::string line;
  if (!std::getline(in, line)) return {StreamLine::Kind::Ended, {}, {}};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const bool control = std::any_of(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
  });
  if (control) return {StreamLine::Kind::Refused, {}, line};
  if (encoding == StreamEncoding::Utf8) {
    auto converted = Utf8ToCp932(line);
    if (!converted) return {StreamLine::Kind::Refused, {}, line};
    line = std::move(*converted);
  }
  size_t kept = 0;
  for (const std::string_view character : SplitCharacters(line)) {
    if (kept + character.size() > 255) break;
    kept += character.size();
  }
  return {StreamLine::Kind::Line, line.substr(0, kept), {}};
}

std::vector<Outcome> AllLines(const std::string& input, StreamEncoding encoding, bool whole) {
  std::istringstream in(input);
  std::vector<Outcome> outcomes;
  for (;;) {
    Outcome outcome{StreamLine::Kind::Ended, {}, {}};
    if (whole) {
      outcome = ReadWholeLine(in, encoding);
    } else {
      StreamLine line = ReadStreamLine(in, encoding);
      outcome = {line.kind, line.text, line.read};
    }
    outcomes.push_back(outcome);
    if (outcome.kind == StreamLine::Kind::Ended) return outcomes;
  }
}

// Pieces that lines are made of: text that converts, text that is refused in UTF-8 (invalid
// sequences, a character without a CP932 form), control characters, CP932 lead bytes, the
// characters that are normalised, and CRs at every place.
const std::vector<std::string> kPieces = {
    "a",        "ab c", "\t",   "あ",       "ぽにるん", "\xE3\x80\x9C", "\xE2\x88\x92",
    "\xC2\xA2", "　",   "\r",   "\x01",     "\x1B",     "\xFF",         "\x80",
    "\xE3\x81", "😀",    "\x82", "\x82\xA0", "\xF0\x9F", "\x7F",         "\xEF\xBB\xBF",
};
// How often each piece comes: mostly text that converts, so that long lines still get through.
const std::vector<int> kWeights = {200, 60, 5, 200, 40, 5, 2, 2, 10, 1, 1,
                                   1,   1,  1, 1,   1,  1, 1, 1, 1,  1};

// A line of at least `bytes` bytes, of pieces picked at random.
std::string MakeLine(std::mt19937& random, size_t bytes) {
  std::discrete_distribution<size_t> pick(kWeights.begin(), kWeights.end());
  std::string line;
  while (line.size() < bytes) line += kPieces[pick(random)];
  return line;
}

TEST(StreamLine, ReadsEveryLineUpTo64KiBAsTheWholeLineWouldBeRead) {
  // Lengths around the line limit, around the pieces converted at a time and up to 64 KiB.
  const std::vector<size_t> lengths = {0,    1,    100,   254,   255,   256,   257,  510,
                                       511,  1000, 4094,  4095,  4096,  4097,  4100, 8191,
                                       8192, 8195, 12000, 40000, 65000, 65535, 65536};
  std::mt19937 random(13);
  for (const StreamEncoding encoding : {StreamEncoding::Utf8, StreamEncoding::Cp932}) {
    for (int round = 0; round < 40; ++round) {
      std::string input;
      for (const size_t length : lengths) {
        std::string line = MakeLine(random, length);
        line.resize(std::min(line.size(), kStreamLineEchoBytes));
        input += line + (round % 3 == 0 ? "\r\n" : "\n");
      }
      if (round % 2 == 0) input += MakeLine(random, 5000);  // a last line without its LF
      const auto expected = AllLines(input, encoding, true);
      const auto got = AllLines(input, encoding, false);
      ASSERT_EQ(got.size(), expected.size()) << round;
      for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(got[k] == expected[k])
            << "round " << round << " line " << k << ": kind " << static_cast<int>(got[k].kind)
            << " against " << static_cast<int>(expected[k].kind) << ", " << got[k].text.size()
            << " bytes against " << expected[k].text.size();
      }
    }
  }
}

TEST(StreamLine, LinesOfOnlyCleanTextUpTo64KiBAreTakenAsTheWholeLine) {
  // Clean lines are rare in the mixed rounds above, and long ones never get through there.
  std::mt19937 random(7);
  for (const std::string piece : {"a", "あ", "ぽにるん　", "\xE3\x80\x9C", "\x82\xA0"}) {
    for (const size_t length : {255u, 256u, 4095u, 4096u, 4097u, 9000u, 65536u}) {
      std::string line;
      while (line.size() + piece.size() <= length) line += piece;
      // The same again one byte later, so that characters straddle other places.
      const std::string shifted = ("x" + line).substr(0, line.size());
      const std::string input = line + "\r\n" + shifted + "\n";
      for (const StreamEncoding encoding : {StreamEncoding::Utf8, StreamEncoding::Cp932}) {
        EXPECT_TRUE(AllLines(input, encoding, false) == AllLines(input, encoding, true))
            << piece << " " << length;
      }
    }
  }
}

TEST(StreamLine, ALineLongerThanTheEchoIsStillJudgedWhole) {
  const std::string clean(3 * kStreamLineEchoBytes, 'a');
  struct Case {
    std::string line;
    StreamLine::Kind kind;
  };
  const Case cases[] = {
      {clean, StreamLine::Kind::Line},
      {clean + "\x01", StreamLine::Kind::Refused},
      {clean + "\xFF", StreamLine::Kind::Refused},
      {clean + "😀", StreamLine::Kind::Refused},
      {clean + "\r" + "b", StreamLine::Kind::Refused},
      {clean + "\r", StreamLine::Kind::Line},
      {"a\xE3" + std::string(2 * 4096, '\x80'), StreamLine::Kind::Refused},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.line + "\nnext\n");
    const StreamLine line = ReadStreamLine(in, StreamEncoding::Utf8);
    EXPECT_EQ(line.kind, c.kind) << c.line.size();
    if (c.kind == StreamLine::Kind::Line) {
      EXPECT_EQ(line.text, std::string(255, 'a'));
    } else {
      EXPECT_EQ(line.read, c.line.substr(0, kStreamLineEchoBytes));
    }
    EXPECT_EQ(ReadStreamLine(in, StreamEncoding::Utf8).text, "next");
  }
}

}  // namespace
