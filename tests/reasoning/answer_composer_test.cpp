#include "reasoning/answer_composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/turn.h"
#include "support/persona_fixture.h"
#include "text/numbers.h"
#include "text/run_stop.h"
#include "understanding/classifier.h"

namespace {

using enum SentenceCode;

// The knowledge of the worked turns.
const std::vector<std::string> kBird = {"ぽにるん　は　鳥", "鳥　すき　タピオカ"};

// First draws of the seeds used here (SplitMix64 from the seed sign-extended):
//   seed 1: 0.5666, 0.7458, 0.9710, 0.4444
//   seed 3: 0.1135, 0.7003, 0.6130, 0.0729
class AnswerComposerTest : public PersonaTest {
 protected:
  // Classifies the line and answers it, as the dispatch does.
  std::string Answer(const std::string& line) {
    SetLine(line);
    ClassifyUtterance(state());
    EXPECT_EQ(state().Kind, TurnKind::Answer) << line;
    ComposeAnswer(state());
    return TakeFlow();
  }
  std::string CrLf(const std::string& utf8) { return Cp932(utf8) + "\r\n"; }
};

struct AnswerCase {
  const char* what;
  std::vector<std::string> knowledge;
  int seed;
  const char* line;
  std::string said;
  int draws;
  SentenceCode type_after;
};

const std::vector<AnswerCase> kAnswerCases = {
    // The two worked turns.
    {"yes/no question proved through a chain", kBird, 1, "ぽにるん　すき　タピオカ　なのです？",
     SaidWithEnding("はい、そう", 5), 1, TruthQuestion},
    {"question word in the object slot", kBird, 1, "ぽにるん　すき　なに　なのです？",
     SaidWithEnding("ぽにるん　すき　タピオカ　", 7), 2, GeneralQuestion},
    {"yes/no question nothing supports", kBird, 1, "ぽにるん　すき　メロン　なのです？",
     SaidWithEnding("いいえ、ちがう", 5), 1, TruthQuestion},
    {"known statement", kBird, 1, "ぽにるん　すき　タピオカ　だよねぇー",
     SaidWithEnding("うん、そう", 5), 1, PlainStatement},
    // The subject slot is asked: the stored subject, the typed verb and object.
    {"question word in the subject slot", kBird, 1, "だれ　すき　タピオカ　なのです？",
     SaidWithEnding("鳥　すき　タピオカ　", 7), 2, GeneralQuestion},
    // The verb slot is asked: "は" sentences are never used (else ぽにるん　は　鳥 fits too).
    {"question word in the verb slot", kBird, 1, "ぽにるん　なにする　タピオカ　なのです？",
     SaidWithEnding("ぽにるん　すき　タピオカ　", 7), 2, GeneralQuestion},
    {"question nothing answers", kBird, 1, "ぽにるん　きらい　なに　なのです？",
     Said("ぽにるん　わからない　それ。　おしえてね！"), 0, GeneralQuestion},
    // Every row's third word is the asked subject itself: no row qualifies, nothing is drawn.
    {"no row qualifies",
     {"タピオカ　すき　タピオカ"},
     1,
     "タピオカ　すき　なに　なのです？",
     Said("ぽにるん　わからない　それ。　おしえてね！"),
     0,
     GeneralQuestion},
    // 0.1135 × 2 draws row 0 (its third word is the subject), 0.7003 × 2 row 1; Endings(6).
    {"redraw past the subject itself",
     {"タピオカ　すき　タピオカ", "タピオカ　すき　ミルク"},
     3,
     "タピオカ　すき　なに　なのです？",
     SaidWithEnding("タピオカ　すき　ミルク　", 6),
     3,
     GeneralQuestion},
    // subject　は　question-word　でしょうか？ with two candidates: the listing, SentenceType kept.
    {"listing of candidates",
     {"明日の天気　は　晴れ", "明日の天気　は　雨"},
     1,
     "明日の天気　は　どう　でしょうか？",
     "      " + Cp932("明日の天気　は　晴れ、") + "\n" +
         SaidWithEnding("明日の天気　は　雨、のどれか", 5) +
         Said("「～～～　は　どう　でしょうか？」と質問してねー。"),
     1,
     FullMatchQuestion},
    {"single candidate, first time",
     {"明日の天気　は　晴れ"},
     1,
     "明日の天気　は　どう　でしょうか？",
     SaidWithEnding("明日の天気　は　晴れ　", 5) +
         SaidWithEnding("これに関する知識ベース　は　構築されていません　", 7),
     2,
     GeneralQuestion},
    {"no candidate",
     {"明日の天気　すき　晴れ"},
     1,
     "明日の天気　は　どう　でしょうか？",
     Said("わたし　知らない　そんなはなし～。　教えてよ～"),
     0,
     GeneralQuestion},
    // The other form lists every fitting sentence with the asked slots filled in.
    {"wildcard slot in a full-match question",
     {"赤色　すき　タピオカ", "赤い　すき　タピオカ", "青色　きらい　タピオカ"},
     1,
     "なに色　すき　タピオカ　でしょうか？",
     "      " + Cp932("赤色　すき　タピオカ、") + "\n" +
         SaidWithEnding("１個の文　が　一致する　", 5),
     1,
     GeneralQuestion},
    {"full-match question nothing answers", kBird, 1, "だれ　きらい　タピオカ　でしょうか？",
     Said("ぽにるん　知らない　そんなはなし～。　教えちくり～"), 0, GeneralQuestion},
    // Reason of a "は" statement: twelve rows (3 subject entries × 2 predicate entries × 2
    // sentences, alternating); 0.7003 × 12 gives row 8 (the statement itself), 0.6130 × 12
    // row 7; Endings(0).
    {"reason of a は statement",
     {"鳥　は　空を自由にとべる", "鳥　は　つばさがある"},
     3,
     "どうして　鳥　は　空を自由にとべる　の？",
     SaidWithEnding("鳥　は　つばさがある　だから", 0),
     4,
     ReasonQuestion},
    // Only the statement itself is found (four times): no row qualifies.
    {"reason of a は statement without another sentence",
     {"鳥　は　空を自由にとべる"},
     1,
     "どうして　鳥　は　空を自由にとべる　の？",
     Said("わたし　わからない　それ。　おしえて！"),
     1,
     ReasonQuestion},
    // Any other verb: a sentence about the object (0.7458 × 1 gives row 0; Endings(9)).
    {"reason through the object",
     {"ぽにるん　すき　タピオカ", "タピオカ　は　おいしい"},
     1,
     "どうして　ぽにるん　すき　タピオカ　の？",
     SaidWithEnding("タピオカ　は　おいしい　だから", 9),
     3,
     ReasonQuestion},
    // Nothing about the object: a sentence about the subject (0.7458 × 2 gives row 1).
    {"reason through the subject",
     {"ぽにるん　すき　タピオカ", "ぽにるん　きらい　ピーマン"},
     1,
     "どうして　ぽにるん　すき　タピオカ　の？",
     SaidWithEnding("ぽにるん　きらい　ピーマン　だから", 9),
     3,
     ReasonQuestion},
    {"reason with only the statement itself",
     {"ぽにるん　すき　タピオカ"},
     1,
     "どうして　ぽにるん　すき　タピオカ　の？",
     Said("ぽにるん　わからない　それ。　おしえて！"),
     1,
     ReasonQuestion},
};

TEST_F(AnswerComposerTest, EachFormIsAnsweredFromTheKnowledge) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.what);
    Start(c.knowledge, c.seed);
    const std::string before = StoredText();
    EXPECT_EQ(Answer(c.line), c.said);
    ExpectDraws(c.seed, c.draws);
    EXPECT_EQ(state().SentenceType, c.type_after);
    EXPECT_EQ(StoredText(), before);
    TearDown();
  }
}

TEST_F(AnswerComposerTest, SingleCandidateAfterAListingIsTheConclusion) {
  Start({"明日の天気　は　晴れ"}, 1);
  state().PrevSentenceType = FullMatchQuestion;
  EXPECT_EQ(Answer("明日の天気　は　どう　でしょうか？"),
            SaidWithEnding("明日の天気　は　晴れ　", 5) +
                SaidWithEnding("これ　が　今回の推論の結論　", 7));
  EXPECT_EQ(state().SentenceType, GeneralQuestion);
}

TEST_F(AnswerComposerTest, CountLineHasFullWidthDigits) {
  std::vector<std::string> knowledge;
  std::string listing;
  for (const char* subject :
       {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ"}) {
    knowledge.push_back(std::string(subject) + "　すき　タピオカ");
    listing += "      " + Cp932(std::string(subject) + "　すき　タピオカ、") + "\n";
  }
  Start(knowledge, 1);
  EXPECT_EQ(Answer("だれ　すき　タピオカ　でしょうか？"),
            listing + SaidWithEnding("１２個の文　が　一致する　", 5));
  EXPECT_EQ(state().MatchCount, 12);
}

TEST_F(AnswerComposerTest, UnknownStatementIsLearnedOnYesAndKnownNextTurn) {
  Start(kBird, 1);
  const std::string before = StoredText();
  Type({"うん"});
  EXPECT_EQ(Answer("ぽにるん　すき　メロン　だよねぇー"),
            Said("それ　は　ほんとう　なんですか？") + Typed("うん") +
                Said("へぇー、それじゃあ、おぼえときますね～"));
  EXPECT_EQ(StoredText(), before + CrLf("ぽにるん　すき　メロン"));
  EXPECT_EQ(state().InputLine, Sjis("ぽにるん　すき　メロン") + BytesToText({13, 10}));
  ExpectDraws(1, 0);

  // The next turn: the likes draw 0.5666 says nothing, then Endings(7).
  Type({"ぽにるん　すき　メロン　だよねぇー"});
  EXPECT_TRUE(RunTurn(state()));
  EXPECT_EQ(TakeFlow(),
            Typed("ぽにるん　すき　メロン　だよねぇー") + SaidWithEnding("うん、そう", 7));
}

TEST_F(AnswerComposerTest, UnsupportedReasonQuestionLearnsItsStatement) {
  Start(kBird, 1);
  const std::string before = StoredText();
  Type({"はい"});
  EXPECT_EQ(Answer("どうして　鳥　は　空を自由にとべる　の？"),
            Said("わたし　しらない　それ　でしたー。それ　は　ほんと　ですかー？") + Typed("はい") +
                Said("へぇー、そんじゃあ、おぼえときますよ～"));
  EXPECT_EQ(StoredText(), before + CrLf("鳥　は　空を自由にとべる"));
}

TEST_F(AnswerComposerTest, ReasonQuestionAfterAReasonQuestionMayRemarkOnIt) {
  // Seed 3 draws 0.1135 < 0.4: the remark and the status mark; seed 1 draws 0.5666: neither.
  for (const int seed : {3, 1}) {
    SCOPED_TRACE(seed);
    Start(kBird, seed);
    state().PrevSentenceType = ReasonQuestion;
    Type({"いいえ"});
    const std::string remark = seed == 3 ? Said("あなた　すき　理由聞く　ですね～！！") : "";
    EXPECT_EQ(Answer("どうして　鳥　は　空を自由にとべる　の？"),
              remark + Said("わたし　しらない　それ　でしたー。それ　は　ほんと　ですかー？") +
                  Typed("いいえ") + Said("うそなら理由なんて聞かないでよ～"));
    std::string mark;
    for (int column = 62; column <= 75; ++column)
      mark += static_cast<char>(state().Console.model.At(7, column).byte);
    EXPECT_EQ(mark == Cp932("【思考中‥‥】"), seed == 3);
    ExpectDraws(seed, 1);
    TearDown();
  }
}

struct ReplyCase {
  const char* reply;
  bool yes;
};

const ReplyCase kReplyCases[] = {
    {"うん", true},   {"うんうん", true}, {"はい、そうです", true},
    {"ええと", true}, {"う", false},      {"いいえ", false},
    {"", false},      {"ｕｎ", false},
};

TEST_F(AnswerComposerTest, ConfirmAndLearnTakesTheFirstFourBytesOfTheReply) {
  for (const ReplyCase& c : kReplyCases) {
    SCOPED_TRACE(c.reply);
    Start(kBird, 1);
    const std::string before = StoredText();
    Type({c.reply});
    ConfirmAndLearn(state(), S("ほんと？"), S("Ａ"), S("すき"), S("Ｂ"), S("ありがと"), S("うそ"));
    EXPECT_EQ(TakeFlow(), Said("ほんと？") + Typed(c.reply) + Said(c.yes ? "ありがと" : "うそ"));
    if (c.yes) {
      EXPECT_EQ(StoredText(), before + CrLf("Ａ　すき　Ｂ"));
      EXPECT_EQ(state().InputLine, S("Ａ　すき　Ｂ") + BytesToText({13, 10}));
      EXPECT_EQ(state().Text->TextLength, static_cast<int>(StoredText().size()));
    } else {
      EXPECT_EQ(StoredText(), before);
      EXPECT_EQ(state().InputLine, LeftPart(S(c.reply), 4));
    }
    TearDown();
  }
}

TEST_F(AnswerComposerTest, ConfirmedSentenceThatDoesNotFitIsNotStored) {
  // 852 lines of 12 bytes and one of 6: 10230 bytes; "Ａ　すき　Ｂ" and CR LF would make 10244.
  std::string text;
  for (int i = 0; i < 852; ++i) text += Cp932("ｚ　ｚ　ｚ") + "\r\n";
  text += Cp932("ｙｙ") + "\r\n";
  StartWithText(text, 1);
  Type({"うん"});
  ConfirmAndLearn(state(), S("ほんと？"), S("Ａ"), S("すき"), S("Ｂ"), S("ありがと"), S("うそ"));
  EXPECT_EQ(TakeFlow(), Said("ほんと？") + Typed("うん") +
                            Said("わたし　もう　これいじょう　おぼえられない～"));
  EXPECT_EQ(StoredText(), text);
}

TEST_F(AnswerComposerTest, ListingKeepsToTheRowsOfMatches) {
  // 600 fitting sentences; the table holds 512 of them and the count says so.
  std::vector<std::string> knowledge(600, "Ａ　すき　ｂ");
  Start(knowledge, 1);
  std::string listing;
  for (int i = 0; i < 512; ++i) listing += "      " + Cp932("Ａ　すき　ｂ、") + "\n";
  EXPECT_EQ(Answer("だれ　すき　ｂ　でしょうか？"),
            listing + SaidWithEnding("５１２個の文　が　一致する　", 5));
  EXPECT_EQ(state().MatchCount, 512);
}

TEST_F(AnswerComposerTest, EndOfInputDuringTheConfirmationPassesThrough) {
  Start(kBird, 1);
  EXPECT_THROW(Answer("ぽにるん　すき　メロン　だよねぇー"), InputEnded);
}

}  // namespace
