#include "dialogue/greeting.h"

#include <gtest/gtest.h>

#include <string>

#include "support/persona_fixture.h"

namespace {

class GreetingTest : public PersonaTest {};

// Lines of "x" with CR LF, `bytes` long in all; a remainder of two is an empty line.
std::string Filler(int bytes) {
  std::string text;
  for (; bytes >= 100; bytes -= 100) text += std::string(98, 'x') + "\r\n";
  if (bytes > 0) text += std::string(static_cast<size_t>(bytes - 2), 'x') + "\r\n";
  return text;
}

// The name "たろう" stores 40 bytes of pairing lines, then 56 of "☆" lines; a pair that does not
// fit the text area is not stored, and the persona says so instead of falling silent.
TEST_F(GreetingTest, NameSentencesThatDoNotFitAreRefusedAloud) {
  const std::string pairing = Cp932("たろう　は　あなた\r\nあなた　は　たろう\r\n");
  const std::string keeping = Cp932("☆たろう　は　あなたの名前\r\nあなたの名前　は　☆たろう\r\n");
  ASSERT_EQ(pairing.size(), 40u);
  ASSERT_EQ(keeping.size(), 56u);
  const std::string full = Said("わたし　もう　これいじょう　おぼえられない～");
  struct Case {
    const char* label;
    int room;  // free bytes of the text area
    std::string stored;
    bool refused;
  };
  const Case cases[] = {
      {"room for neither pair", 39, "", true},
      {"room for the first pair only", 95, pairing, true},
      {"room for both, exactly", 96, pairing + keeping, false},
  };
  for (const Case& c : cases) {
    const std::string text = Filler(kTextCapacity - c.room);
    StartWithText(text);
    Type({"たろう"});
    RegisterNewUser(state());
    const std::string flow = TakeFlow();
    EXPECT_EQ(StoredText(), text + c.stored) << c.label;
    EXPECT_EQ(flow.ends_with(full), c.refused) << c.label << "\n" << flow;
    EXPECT_NE(flow.find(Said("そんじゃ、たろう、いきまひょか～")), std::string::npos) << c.label;
    CloseKnowledgeFile(state());
    state_.reset();
  }
}

// A header: the new-user marker, or the name `name` when `marker` is false; `name` is also
// written over the marker when both are given (a name that reads as a new user's).
std::string HeaderOf(const std::string& name, bool marker) {
  std::string header(kHeaderBytes, '\0');
  if (marker) header.replace(21, 2, Cp932("Ｘ"));
  header[20] = static_cast<char>(name.size());
  header.replace(21, name.size(), name);
  return header;
}

std::string FourLines(const std::string& name) {
  return Cp932(name + "　は　あなた\r\nあなた　は　" + name + "\r\n☆" + name +
               "　は　あなたの名前\r\nあなたの名前　は　☆" + name + "\r\n");
}

// A start on a file whose registration was cut after its four lines writes their name, and
// only there: the four must end the text of a file that says "new user" and begin a line.
TEST(FinishCutRegistrationTest, OnlyTheFourLinesOfACutRegistrationAreFinished) {
  const std::string some = Cp932("ぽにるん　は　うさぎ\r\n");
  const std::string hanako = Cp932("はなこ");
  const std::string four = FourLines("はなこ");
  struct Case {
    const char* what;
    std::string file;
    std::string after;  // the file afterwards
  };
  const Case cases[] = {
      {"cut after the four lines", HeaderOf("", true) + some + four,
       HeaderOf(hanako, false) + some + four},
      {"the four lines are the whole text", HeaderOf("", true) + four,
       HeaderOf(hanako, false) + four},
      {"the four lines do not begin a line", HeaderOf("", true) + some + "x" + four,
       HeaderOf("", true) + some + "x" + four},
      {"three of the four lines", HeaderOf("", true) + some + four.substr(0, four.size() - 30),
       HeaderOf("", true) + some + four.substr(0, four.size() - 30)},
      {"a line behind them", HeaderOf("", true) + four + some, HeaderOf("", true) + four + some},
      {"a returning user", HeaderOf(Cp932("ゆうき"), false) + some + four,
       HeaderOf(Cp932("ゆうき"), false) + some + four},
      {"a finished registration of an empty name", HeaderOf("", true) + FourLines(""),
       HeaderOf("", true) + FourLines("")},
      {"a finished registration of a name that begins with Ｘ",
       HeaderOf(Cp932("Ｘじろう"), true) + FourLines("Ｘじろう"),
       HeaderOf(Cp932("Ｘじろう"), true) + FourLines("Ｘじろう")},
      {"no text", HeaderOf("", true), HeaderOf("", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("PONIRUN.DTA");
    WriteBytes(path, c.file);
    auto state = std::make_unique<DialogueState>();
    state->File.path = path;
    OpenKnowledgeFile(*state);
    FinishCutRegistration(*state);
    EXPECT_TRUE(ReadBytes(path) == c.after);
    CloseKnowledgeFile(*state);
  }
}

}  // namespace
