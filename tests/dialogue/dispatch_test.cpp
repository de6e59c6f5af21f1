/*
 * Runs single turns of the dialogue through DispatchTurn, without the code that reads and
 * classifies input. A test sets the turn's kind and flags by hand, calls DispatchTurn, and
 * compares what was printed, what the knowledge file holds and whether the run goes on (true) or
 * ends (false). Printed text gathers in the model's flow, so a test that takes a second turn
 * clears it in between.
 */
#include "dialogue/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "console/text_plane.h"
#include "knowledge/knowledge_file.h"
#include "record/dialogue_state.h"
#include "support/temp_dir.h"
#include "talk/reply_lists.h"
#include "text/charset.h"
#include "text/literal.h"

namespace {

// A state in the middle of a run: a knowledge file with one sentence, the window of the dialogue,
// the flags as the classifier would leave them.
class DispatchTest : public ::testing::Test {
 protected:
  // The order matters: the file must exist before it is opened, and be open before its text is
  // loaded. The flow is cleared last, so that Said() returns only what the turn itself prints.
  void SetUp() override {
    std::string header(kHeaderBytes, '\0');
    WriteBytes(path_, header + Sjis("鳥　は　空\r\n").Bytes());
    state_->File.path = path_;
    OpenKnowledgeFile(*state_);
    ReloadText(*state_, *state_);
    // A fixed seed makes the choice among replies repeatable, so tests can expect an exact
    // sentence.
    SeedRandom(state_->Random, 1);  // draws 0.5666, 0.7458, 0.9710, …
    LoadReplyLists(*state_);
    SetTextWindow(state_->Console, 7, 22);
    state_->Console.model.flow.clear();
  }
  void TearDown() override { CloseKnowledgeFile(*state_); }

  // What the turn printed, as UTF-8.
  std::string Said() { return Cp932ToUtf8(state_->Console.model.flow); }

  // Members are initialised in the order they are declared: dir_ must come before path_, whose
  // initialiser asks it for a file name.
  TempDir dir_;
  std::string path_ = dir_.File("PONIRUN.DTA");
  std::unique_ptr<DialogueState> state_ = std::make_unique<DialogueState>();
};

TEST_F(DispatchTest, RememberCommandStoresANewSentence) {
  state_->Kind = TurnKind::Learn;
  // The match flag decides between storing and declining: with 2 the sentence is taken as new,
  // while 0 in the next test marks one that is already known.
  state_->MatchFlag = 2;
  state_->InputLine = Sjis("ぽにるん　は　鳥\r\n");
  EXPECT_TRUE(DispatchTurn(*state_));
  EXPECT_EQ(Said(), "      ほいほい、わたし　おぼえた　それぇ～\n");
  EXPECT_EQ(ReadBytes(path_).substr(kHeaderBytes),
            Sjis("鳥　は　空\r\nぽにるん　は　鳥\r\n").Bytes());
  // The length counts the text behind the header, CR LF included: 12 bytes for the first sentence
  // and 18 for the new one make 30.
  EXPECT_EQ(state_->Text->TextLength, ByteLength(Sjis("鳥　は　空\r\nぽにるん　は　鳥\r\n")));
}

TEST_F(DispatchTest, RememberCommandForAKnownSentenceStoresNothing) {
  state_->Kind = TurnKind::Learn;
  state_->MatchFlag = 0;
  state_->InputLine = Sjis("鳥　は　空\r\n");
  DispatchTurn(*state_);
  EXPECT_EQ(Said(), "      わたし　すでに知ってる　そんなこと～\n");
  EXPECT_EQ(ReadBytes(path_).substr(kHeaderBytes), Sjis("鳥　は　空\r\n").Bytes());
}

TEST_F(DispatchTest, RememberCommandOverCapacityStoresNothing) {
  // The filler and its CR LF come to exactly kTextCapacity bytes, so not one more byte fits, let
  // alone the 18 of the new sentence.
  const std::string full =
      std::string(kHeaderBytes, '\0') + std::string(kTextCapacity - 2, 'x') + "\r\n";
  WriteBytes(path_, full);
  ReloadText(*state_, *state_);  // the run has read the full file
  state_->Kind = TurnKind::Learn;
  state_->MatchFlag = 3;
  state_->InputLine = Sjis("ぽにるん　は　鳥\r\n");
  DispatchTurn(*state_);
  EXPECT_EQ(Said(), "      わたし　もう　これいじょう　おぼえられない～\n");
  EXPECT_EQ(ReadBytes(path_), full);
}

TEST_F(DispatchTest, EmptyLineGetsAnIdleReply) {
  state_->Kind = TurnKind::Empty;
  DispatchTurn(*state_);
  EXPECT_EQ(Said(), "      なんです？\n");  // first draw 0.5666: entry 5
}

TEST_F(DispatchTest, NotUnderstoodThenScolded) {
  state_->Kind = TurnKind::NotUnderstood;
  DispatchTurn(*state_);
  EXPECT_EQ(Said(), "      わたし　わかんない　それ。　ぽにるん語でしゃべってよ～\n");
  state_->Console.model.flow.clear();
  // The kind is still NotUnderstood; this flag alone turns the plain answer into a scolding one.
  state_->PrevNotUnderstood = true;
  DispatchTurn(*state_);
  EXPECT_EQ(Said(), "      「文法？」と質問してみてねー！！\n");  // first draw 0.5666: entry 5
}

TEST_F(DispatchTest, HelpAndGrammar) {
  state_->Kind = TurnKind::Help;
  DispatchTurn(*state_);
  const std::string help = Said();
  // rfind with position 0 can match only at the start, so this checks how the reply begins.
  EXPECT_EQ(help.rfind("      なにー、ぽにるん語を教えてくれってー？\n", 0), 0u);
  EXPECT_NE(help.find("      ぽにるん語の詳しい文法は、”文法？”と聞いてみてね～\n"),
            std::string::npos);
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 11);
  state_->Console.model.flow.clear();
  state_->Kind = TurnKind::Grammar;
  DispatchTurn(*state_);
  const std::string grammar = Said();
  EXPECT_EQ(grammar.rfind("      なにー、ぽにるん語文法を教えてくれって？\n", 0), 0u);
  EXPECT_EQ(std::count(grammar.begin(), grammar.end(), '\n'), 10);
}

TEST_F(DispatchTest, FarewellEndsTheRunWithTheBanner) {
  state_->Kind = TurnKind::Farewell;
  EXPECT_FALSE(DispatchTurn(*state_));
  EXPECT_EQ(Said(),
            "      ほな、さいなら～\n"
            "ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81\n"
            "    Dialogue engine and picture by Pebblebrook Lantern\n");
  // Row 1 lies above the window of SetUp. Counted from column 1, the seven two-byte letters and
  // ".EXE" take 18 cells and a blank the 19th, so column 20 is where the next word begins, in
  // another colour.
  EXPECT_EQ(state_->Console.model.At(1, 1).colour, 3);
  EXPECT_EQ(state_->Console.model.At(1, 20).colour, 7);
  // The farewell closes the knowledge file itself, before TearDown does.
  EXPECT_EQ(state_->File.fd, -1);
}

TEST_F(DispatchTest, TheKindTakesTheTurnWhateverWasNotUnderstoodBesideIt) {
  // A farewell whose words also drew the verb phrase's hint still ends the run, unscolded.
  state_->Kind = TurnKind::Farewell;
  state_->NotUnderstood = true;
  state_->PrevNotUnderstood = true;
  EXPECT_FALSE(DispatchTurn(*state_));
  EXPECT_EQ(Said().rfind("      ほな、さいなら～\n", 0), 0u);
}

// The kind keeps the value of a new state. Such a turn prints nothing, and the run goes on.
TEST_F(DispatchTest, NothingSetSaysNothing) {
  EXPECT_TRUE(DispatchTurn(*state_));
  EXPECT_EQ(Said(), "");
}

}  // namespace
