/*
 * Prints the reply to the sentence held in the dialogue state. ComposeAnswer prepares the chains
 * of related words and hands over to the function for the sentence type. That function fills
 * KeySlots, lets CollectChainMatches gather the fitting rows into Matches and MatchCount, and
 * words its reply from them, often from a row drawn into PickIndex. The slots must be set before
 * each search, because both the search and some of the printing depend on them. A statement that
 * finds no support goes to ConfirmAndLearn, which may store it.
 */
#include "reasoning/answer_composer.h"

#include "console/line_input.h"
#include "console/text_plane.h"
#include "knowledge/learning.h"
#include "reasoning/chaining.h"
#include "reasoning/matcher.h"
#include "reasoning/row_draw.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/numbers.h"
#include "text/random.h"
#include "text/shared_texts.h"
#include "text/width.h"
#include "voice/say.h"
#include "voice/status_mark.h"

namespace {

const SjisString& Comma() {
  static const SjisString text = Sjis("、");
  return text;
}

void SetKeySlots(DialogueState& state, const SjisString& k1, const SjisString& k2,
                 const SjisString& k3) {
  state.KeySlots[1] = k1;
  state.KeySlots[2] = k2;
  state.KeySlots[3] = k3;
}

// The search slot of a question word: empty for a bare question word, the wildcard slot for
// one inside a longer word; a plain word gives `plain`.
SjisString QuestionSlot(const DialogueState& state, int k, const SjisString& plain) {
  if (state.InputWords[k] != WildcardMark()) return plain;
  if (state.QueryWords[k] == WildcardMark()) return SjisString();
  return WildcardSlotKey();
}

// Whether some row of the result has a third word other than `word`.
bool HasRowOtherThan(const DialogueState& state, const SjisString& word) {
  for (int i = 0; i < state.MatchCount; ++i) {
    if (state.Matches(i, 3) != word) return true;
  }
  return false;
}

// Draws rows until one has a third word other than `word`; such a row must exist.
void DrawRowOtherThan(DialogueState& state, const SjisString& word) {
  // Without such a row the loop would never end, which is why both callers ask HasRowOtherThan
  // first.
  do {
    state.PickIndex = DrawRow(state, state.MatchCount);
  } while (state.Matches(state.PickIndex, 3) == word);
}

// A line of pieces printed after the Indent and closed with an ending.
template <typename... Texts>
void SayWithEnding(DialogueState& state, const Texts&... pieces) {
  PrintIndent(state);
  PrintPieces(state.Console, pieces...);
  CloseWithEnding(state);
}

// "subject　verb　predicate　だから" from the drawn row.
void SayReason(DialogueState& state, const SjisString& subject) {
  static const SjisString because = Sjis("　だから");
  SayWithEnding(state, subject, WordSeparator(), state.Matches(state.PickIndex, 2), WordSeparator(),
                state.Matches(state.PickIndex, 3), because);
}

// The verb is searched as typed, while the subject and predicate slots take the chain key. One row
// is enough for a yes; no row gives a plain no, so something not known is answered like something
// false.
void AnswerTruthQuestion(DialogueState& state) {
  static const SjisString yes = Sjis("はい、そう");
  static const SjisString no = Sjis("いいえ、ちがう");
  SetKeySlots(state, ChainSlotKey(), state.InputWords[2], ChainSlotKey());
  CollectChainMatches(state, state, state);
  SayWithEnding(state, state.MatchCount > 0 ? yes : no);
}

// Runs the same search as a truth question, but finding nothing leads to an offer to learn the
// sentence instead of a denial.
void AnswerPlainStatement(DialogueState& state) {
  static const SjisString agreed = Sjis("うん、そう");
  static const SjisString question = Sjis("それ　は　ほんとう　なんですか？");
  static const SjisString thanks = Sjis("へぇー、それじゃあ、おぼえときますね～");
  static const SjisString refusal = Sjis("うそならいわないでよ～");
  SetKeySlots(state, ChainSlotKey(), state.InputWords[2], ChainSlotKey());
  CollectChainMatches(state, state, state);
  if (state.MatchCount > 0) {
    SayWithEnding(state, agreed);
    return;
  }
  ConfirmAndLearn(state, question, state.InputWords[1], state.InputWords[2], state.InputWords[3],
                  thanks, refusal);
}

void AnswerGeneralQuestion(DialogueState& state) {
  static const SjisString unknown = Sjis("ぽにるん　わからない　それ。　おしえてね！");
  for (int k = 1; k <= 3; ++k) state.KeySlots[k] = QuestionSlot(state, k, ChainSlotKey());
  // QuestionSlot gave the chain key to every plain word, but the chains hold only subjects and
  // predicates. A verb that was not asked for is therefore searched as typed.
  if (state.KeySlots[2] == ChainSlotKey()) state.KeySlots[2] = state.InputWords[2];
  CollectChainMatches(state, state, state);
  // A row whose third word is the subject itself would only say that a thing is itself, so it does
  // not count as an answer. With no rows at all this test fails too and leads to the same reply.
  if (!HasRowOtherThan(state, state.InputWords[1])) {
    Say(state, unknown);
    return;
  }
  DrawRowOtherThan(state, state.InputWords[1]);
  PrintIndent(state);
  for (int k = 1; k <= 3; ++k) {
    const SjisString& slot = state.KeySlots[k];
    // Asked parts come from the drawn row and the others from the typed sentence. A row reached
    // through a related subject is thus still told about the subject the user named.
    const bool asked = slot == WildcardSlotKey() || slot.Empty();
    PrintText(state.Console, asked ? state.Matches(state.PickIndex, k) : state.InputWords[k]);
    PrintText(state.Console, WordSeparator());
  }
  CloseWithEnding(state);
}

// "subject　は　question-word　でしょうか？": the one stored predicate, or the candidates.
void AnswerWhatIs(DialogueState& state) {
  static const SjisString unknown = Sjis("わたし　知らない　そんなはなし～。　教えてよ～");
  static const SjisString conclusion = Sjis("これ　が　今回の推論の結論　");
  static const SjisString no_knowledge = Sjis("これに関する知識ベース　は　構築されていません　");
  static const SjisString one_of = Sjis("のどれか");
  static const SjisString how_to_ask = Sjis("「～～～　は　どう　でしょうか？」と質問してねー。");
  if (state.MatchCount == 0) {
    Say(state, unknown);
    state.SentenceType = SentenceCode::GeneralQuestion;
  } else if (state.MatchCount == 1) {
    SayWithEnding(state, state.InputWords[1], WordSeparator(), state.InputWords[2], WordSeparator(),
                  state.Matches(0, 3), WordSeparator());
    // The closing remark depends on the sentence before this one: the conclusion is announced only
    // after another full-match question.
    SayWithEnding(state, state.PrevSentenceType == SentenceCode::FullMatchQuestion ? conclusion
                                                                                   : no_knowledge);
    state.SentenceType = SentenceCode::GeneralQuestion;
  } else {
    // With several candidates SentenceType stays as it is, unlike in the two branches above.
    for (int i = 0; i < state.MatchCount; ++i) {
      PrintIndent(state);
      PrintPieces(state.Console, state.InputWords[1], WordSeparator(), state.InputWords[2],
                  WordSeparator(), state.Matches(i, 3), Comma());
      // The return goes between candidates but not after the last, so that the closing words
      // follow on its line. Of three candidates, the first two get one.
      if (i < state.MatchCount - 1) PrintText(state.Console, BytesToText({13}));
    }
    PrintText(state.Console, one_of);
    CloseWithEnding(state);
    Say(state, how_to_ask);
  }
}

// Every fitting sentence with the asked slots filled in, then how many there were.
void ListFullMatches(DialogueState& state) {
  static const SjisString unknown = Sjis("ぽにるん　知らない　そんなはなし～。　教えちくり～");
  static const SjisString sentences_fit = Sjis("個の文　が　一致する　");
  if (state.MatchCount == 0) {
    Say(state, unknown);
  } else {
    for (int i = 0; i < state.MatchCount; ++i) {
      PrintIndent(state);
      for (int k = 1; k <= 3; ++k) {
        const SjisString& typed = state.InputWords[k];
        // Words the user gave are repeated as typed; only the wildcard positions are filled from
        // the row.
        PrintText(state.Console, typed != WildcardMark() ? typed : state.Matches(i, k));
        PrintText(state.Console, k < 3 ? WordSeparator() : Comma());
      }
      MakeLineEnd(state.Console);
    }
    // The full-width digits without the full-width space in front.
    const SjisString count = ToFullWidth(NumberToText(state.MatchCount));
    // The count 12 becomes a full-width space and two full-width digits, 6 bytes in all, and
    // starting at byte 3 skips the space.
    SayWithEnding(state, MiddlePart(count, 3, ByteLength(count)), sentences_fit);
  }
  state.SentenceType = SentenceCode::GeneralQuestion;
}

// Plain words go into the slots as typed, not as the chain key that the other questions use. A
// given subject with "は" and an asked third word goes to AnswerWhatIs; every other pattern is
// listed row by row.
void AnswerFullMatchQuestion(DialogueState& state) {
  for (int k = 1; k <= 3; ++k) state.KeySlots[k] = QuestionSlot(state, k, state.InputWords[k]);
  CollectChainMatches(state, state, state);
  if (state.InputWords[1] != WildcardMark() && state.InputWords[2] == VerbIs() &&
      state.InputWords[3] == WildcardMark()) {
    AnswerWhatIs(state);
  } else {
    ListFullMatches(state);
  }
}

// A "は" statement is explained by another stored sentence about its subject.
void ExplainIsStatement(DialogueState& state) {
  static const SjisString unknown = Sjis("わたし　わからない　それ。　おしえて！");
  // In a reason question the statement sits in words 2 to 4, one place later than in the other
  // sentences. Only the subject is fixed here; the empty slots leave verb and predicate open.
  SetKeySlots(state, state.InputWords[2], SjisString(), SjisString());
  // Drops the count left by the search in AnswerReasonQuestion, so that only rows of this search
  // are considered.
  state.MatchCount = 0;
  CollectChainMatches(state, state, state);
  // The reason must not be the statement over again: a single row is not enough, and one row at
  // least needs a predicate other than the statement's own.
  if (state.MatchCount <= 1 || !HasRowOtherThan(state, state.InputWords[4])) {
    Say(state, unknown);
    return;
  }
  DrawRowOtherThan(state, state.InputWords[4]);
  SayReason(state, state.InputWords[2]);
}

// Any other statement: a sentence about its object, or else about anything its subject is.
void ExplainOtherStatement(DialogueState& state) {
  static const SjisString unknown = Sjis("ぽにるん　わからない　それ。　おしえて！");
  SetKeySlots(state, state.InputWords[4], SjisString(), SjisString());
  state.MatchCount = 0;
  CollectChainMatches(state, state, state);
  if (state.MatchCount > 0) {
    state.PickIndex = DrawRow(state, state.MatchCount);
    SayReason(state, state.InputWords[4]);
    return;
  }
  // Nothing is known about the object, so the search widens to the whole subject chain with any
  // verb and predicate.
  SetKeySlots(state, ChainSlotKey(), SjisString(), SjisString());
  state.MatchCount = 0;
  CollectChainMatches(state, state, state);
  // This search finds at least the sentence that supported the statement.
  if (state.MatchCount <= 1) {
    Say(state, unknown);
    return;
  }
  state.PickIndex = DrawRow(state, state.MatchCount);
  // The reason is worded with the typed subject, even when the drawn row was found through another
  // word of the chain.
  SayReason(state, state.InputWords[2]);
}

void AnswerReasonQuestion(DialogueState& state) {
  static const SjisString keen = Sjis("あなた　すき　理由聞く　ですね～！！");
  static const SjisString question =
      Sjis("わたし　しらない　それ　でしたー。それ　は　ほんと　ですかー？");
  static const SjisString thanks = Sjis("へぇー、そんじゃあ、おぼえときますよ～");
  static const SjisString refusal = Sjis("うそなら理由なんて聞かないでよ～");
  // Drawn in every reason question, also when it is not used.
  const double r = RandomFraction(state.Random);
  // Asking for reasons twice in a row draws this remark in about 4 of 10 cases. It comes in
  // addition to the answer, which still follows below.
  if (state.PrevSentenceType == SentenceCode::ReasonQuestion && r < 0.4) {
    Say(state, keen);
    ShowStatusMark(state, ThinkingMark());
  }
  // First checks that the statement itself has support. Without any there is nothing to explain,
  // and the user is asked whether it is true.
  SetKeySlots(state, ChainSlotKey(), state.InputWords[3], ChainSlotKey());
  CollectChainMatches(state, state, state);
  if (state.MatchCount == 0) {
    ConfirmAndLearn(state, question, state.InputWords[2], state.InputWords[3], state.InputWords[4],
                    thanks, refusal);
  } else if (state.InputWords[3] == VerbIs()) {
    ExplainIsStatement(state);
  } else {
    ExplainOtherStatement(state);
  }
}

}  // namespace

// The chains must be ready before any of the searches, and the match count starts at zero for the
// first of them. A sentence type not listed here prints nothing, though its chains are still
// prepared.
void ComposeAnswer(DialogueState& state) {
  PrepareChains(state, state, state);
  state.MatchCount = 0;
  switch (state.SentenceType) {
    case SentenceCode::TruthQuestion:
      AnswerTruthQuestion(state);
      break;
    case SentenceCode::PlainStatement:
      AnswerPlainStatement(state);
      break;
    case SentenceCode::GeneralQuestion:
      AnswerGeneralQuestion(state);
      break;
    case SentenceCode::FullMatchQuestion:
      AnswerFullMatchQuestion(state);
      break;
    case SentenceCode::ReasonQuestion:
      AnswerReasonQuestion(state);
      break;
    default:
      break;
  }
}

// Asks whether the sentence w1 w2 w3 is true and stores it only after a yes. The callers pass
// references into InputWords, so those words must not change before the sentence is put together.
void ConfirmAndLearn(DialogueState& state, const SjisString& question, const SjisString& w1,
                     const SjisString& w2, const SjisString& w3, const SjisString& thanks,
                     const SjisString& refusal) {
  static const SjisString yes_words[] = {Sjis("うん"), Sjis("はい"), Sjis("ええ")};
  Say(state, question);
  PrintIndent(state);
  // Each yes word is two characters of two bytes in CP932, so only the first 4 bytes are compared:
  // "はい、そう" counts as a yes. Any other reply, an empty one included, gets the refusal.
  state.InputLine = LeftPart(ReadLine(state.Console, Prompt()), 4);
  for (const SjisString& yes : yes_words) {
    if (state.InputLine == yes) {
      state.InputLine = w1 + WordSeparator() + w2 + WordSeparator() + w3 + LineEnd();
      // Passes a copy of the line, so the sentence being stored stays the same even if InputLine
      // is written meanwhile.
      StoreAndSay(state, state, SjisString(state.InputLine), thanks);
      return;
    }
  }
  Say(state, refusal);
}
