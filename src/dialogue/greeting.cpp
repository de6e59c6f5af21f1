#include "dialogue/greeting.h"

#include <optional>

#include "console/line_editor.h"
#include "console/line_input.h"
#include "console/text_plane.h"
#include "knowledge/knowledge_file.h"
#include "knowledge/learning.h"
#include "record/dialogue_state.h"
#include "text/literal.h"
#include "text/shared_texts.h"
#include "understanding/input_splitter.h"
#include "voice/say.h"

namespace {

// The registration's lines of `name`: the two that pair it with "あなた", then the two "☆" lines
// that keep the name itself.
struct NameSentences {
  SjisString pairing;
  SjisString keeping;
};

NameSentences NameSentencesOf(const SjisString& name) {
  return {name + Sjis("　は　あなた") + LineEnd() + Sjis("あなた　は　") + name + LineEnd(),
          Sjis("☆") + name + Sjis("　は　あなたの名前") + LineEnd() + Sjis("あなたの名前　は　☆") +
              name + LineEnd()};
}

// The four lines, each pair built in InputLine, go in one append before the name is written:
// a kill or a failed write leaves all four or none, and the name that follows is the point
// from which the user is registered. When the four do not fit the text area, the first pair
// alone is stored if it fits. Whether all four were stored.
bool StoreNameSentences(DialogueState& state) {
  const NameSentences sentences = NameSentencesOf(state.UserName);
  state.InputLine = sentences.pairing;
  if (AppendText(state, sentences.pairing + sentences.keeping)) {
    state.InputLine = sentences.keeping;
    return true;
  }
  if (!AppendText(state, state.InputLine)) return false;
  state.InputLine = sentences.keeping;
  return false;
}

// The most the four lines of one name can take: a name is at most a typed line.
constexpr int kNameSentencesBytes = static_cast<int>(4 * (kMaxLineBytes + 32));

// The name whose four lines end the text, if they do: the last line is "あなたの名前　は　☆"
// and the name, and the four begin a line.
std::optional<SjisString> NameOfLastSentences(const SjisString& end, bool text_starts) {
  const std::string_view text = end.View();
  static const SjisString lead_text = Sjis("あなたの名前　は　☆");
  const std::string_view lead = lead_text.View();
  if (text.size() < lead.size() + 2 || !text.ends_with("\r\n")) return std::nullopt;
  const size_t line = text.rfind("\r\n", text.size() - 3);
  if (line == std::string_view::npos && !text_starts) return std::nullopt;
  const size_t line_start = line == std::string_view::npos ? 0 : line + 2;
  const std::string_view last = text.substr(line_start, text.size() - 2 - line_start);
  if (!last.starts_with(lead)) return std::nullopt;
  const SjisString name(last.substr(lead.size()));
  const NameSentences sentences = NameSentencesOf(name);
  const std::string block = sentences.pairing.Bytes() + sentences.keeping.Bytes();
  if (!text.ends_with(block)) return std::nullopt;
  const size_t block_start = text.size() - block.size();
  if (block_start == 0 ? !text_starts : text[block_start - 1] != '\n') return std::nullopt;
  return name;
}

}  // namespace

void FinishCutRegistration(RunPart& run) {
  if (!IsNewUser(run)) return;
  const SjisString end = ReadTextEnd(run, kNameSentencesBytes);
  const bool text_starts = ByteLength(end) < kNameSentencesBytes;
  if (const std::optional<SjisString> name = NameOfLastSentences(end, text_starts)) {
    WriteUserName(run, *name);
  }
}

void RegisterNewUser(DialogueState& state) {
  Say(state, Sjis("はじめましてぇー！　わたし　は　ぽにるん　でーす！"));
  Say(state, Sjis("あなたの名前　は　なん　てーの？"));
  PrintIndent(state);
  PrintText(state.Console, Prompt());
  state.InputLine = ReadLine(state.Console, SjisString());
  SplitWords(state, state);
  state.UserName = state.Words[1];
  // Said once the sentences and the name are on the device; then whether they did not fit.
  const bool stored = StoreNameSentences(state);
  WriteUserName(state, state.UserName);
  PrintIndent(state);
  PrintPieces(state.Console, Sjis("そんじゃ、"), state.UserName, Sjis("、いきまひょか～"));
  MakeLineEnd(state.Console);
  if (!stored) SayCannotLearnMore(state);
}

void GreetReturningUser(RunPart& run) {
  run.UserName = ReadUserName(run);
  Say(run, Sjis("まいどー！わたし　は　ぽにるん　でーす！"));
  PrintIndent(run);
  PrintPieces(run.Console, Sjis("ほな、"), run.UserName, Sjis("、きょうも禅問答始めよか～"));
  MakeLineEnd(run.Console);
}
