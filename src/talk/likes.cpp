#include "talk/likes.h"

#include "console/line_input.h"
#include "console/text_plane.h"
#include "knowledge/learning.h"
#include "reasoning/knowledge_index.h"
#include "reasoning/row_draw.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/random.h"
#include "text/shared_texts.h"
#include "understanding/duplicate_scan.h"
#include "understanding/input_splitter.h"
#include "voice/say.h"

namespace {

// The persona's likes mentioned as first or third word of the previous utterance go into
// column 3 of Matches; MatchCount is their number, at most the table's rows.
void CollectLikedThings(DialogueState& state) {
  static const SjisString watashi = Sjis("わたし");
  static const SjisString ponirun = Sjis("ぽにるん");
  static const SjisString suki = Sjis("すき");
  // The stored sentences in text order, as a pass of the sentence reader delivers them.
  const KnowledgeIndex& index = CurrentKnowledgeIndex(state);
  state.MatchCount = 0;
  for (const auto& words : index.sentence_words) {
    if (state.InputLine.Empty()) break;
    const SjisString& subject = index.words[static_cast<size_t>(words[0])];
    const SjisString& object = index.words[static_cast<size_t>(words[2])];
    const bool liked = (subject == watashi || subject == ponirun) &&
                       EndsWith(index.words[static_cast<size_t>(words[1])], suki) &&
                       (object == state.InputWords[1] || object == state.InputWords[3]);
    if (liked && state.MatchCount < decltype(state.Matches)::kRows) {
      state.Matches(state.MatchCount, 3) = object;
      ++state.MatchCount;
    }
  }
}

// "わからない", "わかんない" and the like, as the answer's first or second word.
bool RefusesToTell(const DialogueState& state, const SjisString& answer) {
  static const SjisString waka = Sjis("わか");
  return answer.Empty() || LeftPart(answer, 4) == waka || LeftPart(state.Words[2], 4) == waka;
}

}  // namespace

void AskAboutLikes(DialogueState& state) {
  static const SjisString likes_head = Sjis("ぽにるん　すき　");
  static const SjisString what_is = Sjis("　は　なに　ですか？");
  static const SjisString refused = Sjis("あなた　おしえてくれない　それ　ですか～？");
  static const SjisString is_between = Sjis("　は　");
  static const SjisString learned = Sjis("ほい、おぼえたよ～ん。");
  static const SjisString known = Sjis("わたし　知ってる　そんなこと～");

  // Drawn at every turn, so that a seed gives the same conversation whatever is skipped.
  const double r = RandomFraction(state.Random);
  if (!(r < 0.4 && state.SentenceType != SentenceCode::FullMatchQuestion)) return;

  CollectLikedThings(state);
  if (state.MatchCount == 0) return;
  state.MatchCount = DrawRow(state, state.MatchCount);
  const SjisString liked = state.Matches(state.MatchCount, 3);

  PrintIndent(state);
  PrintText(state.Console, likes_head + liked + WordSeparator());
  CloseWithEnding(state);
  Say(state, liked + what_is);

  PrintIndent(state);
  state.InputLine = ReadLine(state.Console, Prompt());
  SplitWords(state, state);
  state.InputLine = state.Words[1];
  const SjisString answer = state.InputLine;
  if (RefusesToTell(state, answer)) {
    Say(state, refused);
    return;
  }

  state.InputWords[1] = liked;
  state.InputWords[2] = VerbIs();
  state.InputWords[3] = answer;
  ScanForDuplicate(state, state, state, 1);
  if (state.MatchFlag == 0) {
    Say(state, known);
    return;
  }
  state.InputLine = liked + is_between + answer + LineEnd();
  StoreAndSay(state, state, SjisString(state.InputLine), learned);
}
