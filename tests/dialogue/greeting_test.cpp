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

}  // namespace
