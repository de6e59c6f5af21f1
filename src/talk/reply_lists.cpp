/*
 * Keeps the fixed texts of the replies and the help, converted with Sjis before they are used.
 * LoadReplyLists copies thirty of them into the three lists of a run, while ShowHelp and
 * ShowGrammar say theirs line by line at once.
 */
#include "talk/reply_lists.h"

#include <array>
#include <string_view>

#include "record/dialogue_state.h"
#include "text/literal.h"
#include "voice/say.h"

namespace {

// The thirty texts in their one order: ten endings, ten scoldings, ten idle replies.
constexpr std::array<std::string_view, 30> kReplyTexts = {
    "でぇーす。",
    "だよぉ。",
    "なのぉー。",
    "どぇーす。",
    "なんだな、これが。",
    "ですねぇ。",
    "だよ～ん。",
    "でっせー。",
    "だしーぃ。",
    "かもねぇー。",
    "またですかー、ぽにるん語勉強してよー！！",
    "ぽにるん　ちゃんとはなしたい　あなた。",
    "からかわないでー！！　ちゃんとはなしてー！！",
    "あなた　は　ぽにるん語の勉強が足りない　です！！",
    "「？」と聞いてみてねー！",
    "「文法？」と質問してみてねー！！",
    "「ばいばい／ｂｙｅ」でぽにるんとさよならできるよ～",
    "またですかー、もっとぽにるん語を勉強してねー！！",
    "いいかげんに、ぽにるん語の勉強してくらさいよー！！",
    "またですかー、ぽにるん語勉強してちょうだいよー！！",
    "なーに？",
    "なんすか？",
    "聞こえないよぉ！",
    "はい？",
    "どしたの？",
    "なんです？",
    "生きてますかー？",
    "やめてくれー！",
    "？",
    "なんですかー？",
};

// The size must follow the number of lines: a line too many does not compile, one too few leaves
// an empty text that is said as well.
constexpr std::array<std::string_view, 11> kHelpLines = {
    "なにー、ぽにるん語を教えてくれってー？",
    "じゃ、６つの文型を全部教えたげるねー。",
    "「おぼえて　僕　は　のんたんのお友達　[だって事]」記憶命令文。",
    "「ぽにるん　すき　重慶飯店　[なのです]？」では、真偽疑問文。",
    "「ぽにるん　すき　タピオカ　[だよねぇー]」では、単純平叙文。",
    "「だれ　どこでなにする　なに　[でしだっけ]？」で、汎用疑問文。",
    "「明日の天気　は　どう　でしょうか？」ですと、全符合文疑問文。",
    "「どうして　鳥　は　空を自由にとべる　[の]？」では理由疑問文。",
    "７つの疑問詞は、「いつ、どこ、だれ、なに、なん、なぜ、どう」。",
    "「ばいばい」「さよなら」「ｂｙｅ」などで、ぽにるんとの別れ。",
    "ぽにるん語の詳しい文法は、”文法？”と聞いてみてね～",
};

// Said left to right, then down; the two columns are only layout.
constexpr std::array<std::string_view, 10> kGrammarLines = {
    "なにー、ぽにるん語文法を教えてくれって？",   "じゃあ、７つの基本ルールを教えたげるねー。",
    "１、文は、主語＋動詞＋述詞で、構成される。", "２、各々の要素の間は全角スペースで区切る。",
    "３、動詞は活用せずに、終止形のみもちいる。", "４、動詞には、格助詞の「は」もふくまれる。",
    "５、否定表現は、反義語を用いて表現される。", "６、主語と述詞には「」でくくった文もＯＫ。",
    "７、上記の名詞節内は半角スペースで区切る。", "もっと詳しい文法はマニュアルでも読んでね～",
};

// N is deduced, so the eleven help lines and the ten grammar lines share this loop.
template <size_t N>
void SayAll(RunPart& run, const std::array<std::string_view, N>& lines) {
  for (std::string_view line : lines) Say(run, Sjis(line));
}

}  // namespace

void LoadReplyLists(RunPart& run) {
  // Converted once, for every state of the process.
  static const std::array<SjisString, kReplyTexts.size()> texts = [] {
    std::array<SjisString, kReplyTexts.size()> converted;
    for (size_t i = 0; i < kReplyTexts.size(); ++i) converted[i] = Sjis(kReplyTexts[i]);
    return converted;
  }();
  // The order here must match the blocks of ten in kReplyTexts, or endings would turn up as
  // scoldings.
  Table<SjisString, 10>* lists[] = {&run.Endings, &run.ScoldReplies, &run.IdleReplies};
  // Text 23, for example, goes to list 23 / 10 = 2, the idle replies, at index 23 % 10 = 3.
  for (size_t i = 0; i < texts.size(); ++i) (*lists[i / 10])[static_cast<int>(i % 10)] = texts[i];
}

void ShowHelp(RunPart& run) { SayAll(run, kHelpLines); }

void ShowGrammar(RunPart& run) { SayAll(run, kGrammarLines); }
