/*
 * Decides what kind of turn a typed line is and prepares the state for answering it. The line is
 * cut into words, question words among the first three become "＊" when the fourth ends in "？", and
 * a chain of tests on the words and their count then sets Kind. The first test that fits wins, so
 * their order matters. Questions and statements also get a SentenceType and, where a known word
 * exists, seeds for the chain search. All steps communicate through the one DialogueState.
 */
#include "understanding/classifier.h"

#include "reasoning/chaining.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"
#include "text/width.h"
#include "understanding/duplicate_scan.h"
#include "understanding/input_splitter.h"
#include "understanding/interjection_lookup.h"
#include "voice/say.h"

namespace {

// Whether the last two bytes are the full-width question mark.
bool EndsInQuestionMark(const SjisString& word) {
  static const SjisString mark = Sjis("？");
  return RightPart(word, 2) == mark;
}

bool IsQuestionWord(const SjisString& four_bytes) {
  // Each word is two full-width characters, four bytes, the size of the window MarkSlot compares.
  static const SjisString words[] = {Sjis("いつ"), Sjis("どこ"), Sjis("だれ"), Sjis("なに"),
                                     Sjis("なぜ"), Sjis("どう"), Sjis("なん")};
  for (const SjisString& word : words) {
    if (four_bytes == word) return true;
  }
  return false;
}

// Replaces every question word in QueryWords(slot) by "＊", scanning at every byte; a hit
// (or a typed "＊") also turns Words(slot) into "＊". The scan end is the length at entry.
void MarkSlot(DialogueState& state, int slot) {
  SjisString& query = state.QueryWords[slot];
  const int length = ByteLength(query);
  int j = 1;
  while (j <= length) {
    const SjisString four = MiddlePart(query, j, 4);
    if (IsQuestionWord(four)) {
      // Four bytes shrink to the two of the mark, and j steps past it: "だれが" becomes "＊が" and the
      // scan goes on at byte 3.
      query = LeftPart(query, j - 1) + WildcardMark() + MiddlePart(query, j + 4, ByteLength(query));
      state.Words[slot] = WildcardMark();
      j += 2;
    } else if (LeftPart(four, 2) == WildcardMark()) {
      state.Words[slot] = WildcardMark();
      j += 2;
    } else {
      j += 1;
    }
  }
}

// A question word in the verb slot must stand in a phrase ending in "する", which is cut off.
void CheckVerbPhrase(DialogueState& state) {
  static const SjisString suru = Sjis("する");
  static const SjisString hint = Sjis("動詞疑問詞句の語尾には「する」をつけてねー！");
  // Relies on MarkSlot having run for slot 2: "なにする" arrives here as "＊する" and leaves as "＊".
  if (state.Words[2] != WildcardMark()) return;
  SjisString& query = state.QueryWords[2];
  if (RightPart(query, 4) != suru) {
    Say(state, hint);
    state.NotUnderstood = true;
  } else {
    query = LeftPart(query, ByteLength(query) - 4);
  }
}

void Seed(DialogueState& state, const SjisString& key, ChainSide side) {
  // SeedChain takes no key argument; key and side reach it through the state, so both are set
  // before the call.
  state.ChainKey = key;
  state.ChainSide = side;
  SeedChain(state, state);
}

bool IsFarewell(const SjisString& w1) {
  static const SjisString baibai = Sjis("ばいば");
  static const SjisString sayona = Sjis("さよな");
  static const SjisString bye = Sjis("BYE");
  // Six bytes are three characters, so "ばいばい" and "さよなら" fit whatever follows. For the Latin form,
  // "ｂｙｅ" is first narrowed to "bye", then raised to "BYE".
  const SjisString head = LeftPart(w1, 6);
  return head == baibai || head == sayona || LeftPart(UpperCase(ToHalfWidth(w1)), 3) == bye;
}

// "おぼえて" and the separator behind it are cut off; the rest is stored unless known.
void TakeRememberCommand(DialogueState& state) {
  // The 1-based byte after "おぼえて　": four characters and the separator, two bytes each.
  constexpr int kFirstByteAfterCommand = 11;
  state.Kind = TurnKind::Learn;
  state.InputLine =
      MiddlePart(state.InputLine, kFirstByteAfterCommand, ByteLength(state.InputLine)) + LineEnd();
  // InputWords(1) holds the command itself, so the sentence to compare is in slots 2 to 4; the
  // caller's test for four words or more ensures they were typed.
  ScanForDuplicate(state, state, state, 2);
}

}  // namespace

void MarkQuestionWords(DialogueState& state) {
  // The copy is made for every line, so QueryWords is fresh even when no question mark follows.
  for (int i = 1; i <= 5; ++i) state.QueryWords[i] = state.Words[i];
  if (!EndsInQuestionMark(state.Words[4])) return;
  for (int slot = 1; slot <= 3; ++slot) {
    MarkSlot(state, slot);
    if (slot == 2) CheckVerbPhrase(state);
  }
}

void ClassifyUtterance(DialogueState& state) {
  static const SjisString help = Sjis("?");
  static const SjisString grammar = Sjis("文法？");
  static const SjisString remember = Sjis("おぼえて");
  static const SjisString deshouka = Sjis("でしょうか？");

  SplitWords(state, state);
  MarkQuestionWords(state);
  // Copied after the marking, so slots 1 to 3 may hold "＊" here; the duplicate scan later reads
  // these copies.
  for (int i = 1; i <= 5; ++i) state.InputWords[i] = state.Words[i];

  // SeedChain uses WordCount as scratch, so the words and their count are taken here.
  const SjisString w1 = state.Words[1], w2 = state.Words[2], w3 = state.Words[3],
                   w4 = state.Words[4], w5 = state.Words[5];
  const int count = state.WordCount;
  const bool asks = w1 == WildcardMark() || w2 == WildcardMark() || w3 == WildcardMark();

  if (IsFarewell(w1)) {
    state.Kind = TurnKind::Farewell;
  } else if (ToHalfWidth(w1) == help) {
    // Narrowing first lets a full-width "？" ask for help too.
    state.Kind = TurnKind::Help;
  } else if (w1 == grammar) {
    state.Kind = TurnKind::Grammar;
  } else if (w1 == remember && count >= 4) {
    TakeRememberCommand(state);
  } else if (asks && w4 == deshouka && count == 4) {
    // Tested before the general question, which would otherwise take this ending as well, since it
    // also closes with "？".
    state.Kind = TurnKind::Answer;
    state.SentenceType = SentenceCode::FullMatchQuestion;
  } else if (asks && EndsInQuestionMark(w4) && count == 4) {
    state.Kind = TurnKind::Answer;
    state.SentenceType = SentenceCode::GeneralQuestion;
    // Only a word that is not "＊" can seed the chain, the subject before the predicate; with both
    // unknown nothing is seeded.
    if (w1 != WildcardMark()) {
      Seed(state, w1, ChainSide::Subject);
    } else if (w3 != WildcardMark()) {
      Seed(state, w3, ChainSide::Predicate);
    }
  } else if (EndsInQuestionMark(w5) && count == 5) {
    state.Kind = TurnKind::Answer;
    state.SentenceType = SentenceCode::ReasonQuestion;
    // With five words, subject and predicate stand one slot later than in the other forms.
    Seed(state, w2, ChainSide::Subject);
    Seed(state, w4, ChainSide::Predicate);
  } else if (EndsInQuestionMark(w4) && count == 4) {
    // No "＊" can be among the first three words here: such four-word questions were taken above.
    state.Kind = TurnKind::Answer;
    state.SentenceType = SentenceCode::TruthQuestion;
    Seed(state, w1, ChainSide::Subject);
    Seed(state, w3, ChainSide::Predicate);
  } else if (count >= 3) {
    // Also takes what fell through above, such as "おぼえて" with only three words.
    state.Kind = TurnKind::Answer;
    state.SentenceType = SentenceCode::PlainStatement;
    Seed(state, w1, ChainSide::Subject);
    Seed(state, w3, ChainSide::Predicate);
  } else if (w1.Empty()) {
    state.Kind = TurnKind::Empty;
  } else {
    FindInterjection(state, state, state);
    if (state.MatchCount > 0) {
      state.Kind = TurnKind::Interjection;
    } else {
      state.Kind = TurnKind::NotUnderstood;
      state.NotUnderstood = true;
    }
  }
}
