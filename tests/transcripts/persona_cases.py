#!/usr/bin/env python3
"""Writes the persona's transcript cases into cases/persona_*/.

Every case is worked out by hand: the knowledge file before the run, the typed lines, the seed,
the transcript and the lines the run appends. The comments of each case give the reasoning:
which row of the classifier takes a line, what the chain lists hold, which draw of the seed's
sequence decides what (numbered from 0, as draws.py prints them). Run this script after editing
a case; it rewrites the case folders it owns and nothing else.

    persona_cases.py [NAME...]     (no names: every case)
"""
import os
import sys

from make_dta import knowledge_file

HERE = os.path.dirname(os.path.abspath(__file__))
CASES_DIR = os.path.join(HERE, "cases")

INDENT = " " * 6  # the six NULs in front of every line of the persona show as blanks
USER = "ひろし"
CREDIT = "    Dialogue engine and picture by Pebblebrook Lantern"

ENDINGS = ["でぇーす。", "だよぉ。", "なのぉー。", "どぇーす。", "なんだな、これが。",
           "ですねぇ。", "だよ～ん。", "でっせー。", "だしーぃ。", "かもねぇー。"]
SCOLDINGS = ["またですかー、ぽにるん語勉強してよー！！",
             "ぽにるん　ちゃんとはなしたい　あなた。",
             "からかわないでー！！　ちゃんとはなしてー！！",
             "あなた　は　ぽにるん語の勉強が足りない　です！！",
             "「？」と聞いてみてねー！",
             "「文法？」と質問してみてねー！！",
             "「ばいばい／ｂｙｅ」でぽにるんとさよならできるよ～",
             "またですかー、もっとぽにるん語を勉強してねー！！",
             "いいかげんに、ぽにるん語の勉強してくらさいよー！！",
             "またですかー、ぽにるん語勉強してちょうだいよー！！"]
IDLE = ["なーに？", "なんすか？", "聞こえないよぉ！", "はい？", "どしたの？", "なんです？",
        "生きてますかー？", "やめてくれー！", "？", "なんですかー？"]

HELP = ["なにー、ぽにるん語を教えてくれってー？",
        "じゃ、６つの文型を全部教えたげるねー。",
        "「おぼえて　僕　は　のんたんのお友達　[だって事]」記憶命令文。",
        "「ぽにるん　すき　重慶飯店　[なのです]？」では、真偽疑問文。",
        "「ぽにるん　すき　タピオカ　[だよねぇー]」では、単純平叙文。",
        "「だれ　どこでなにする　なに　[でしだっけ]？」で、汎用疑問文。",
        "「明日の天気　は　どう　でしょうか？」ですと、全符合文疑問文。",
        "「どうして　鳥　は　空を自由にとべる　[の]？」では理由疑問文。",
        "７つの疑問詞は、「いつ、どこ、だれ、なに、なん、なぜ、どう」。",
        "「ばいばい」「さよなら」「ｂｙｅ」などで、ぽにるんとの別れ。",
        "ぽにるん語の詳しい文法は、”文法？”と聞いてみてね～"]
GRAMMAR = ["なにー、ぽにるん語文法を教えてくれって？",
           "じゃあ、７つの基本ルールを教えたげるねー。",
           "１、文は、主語＋動詞＋述詞で、構成される。",
           "２、各々の要素の間は全角スペースで区切る。",
           "３、動詞は活用せずに、終止形のみもちいる。",
           "４、動詞には、格助詞の「は」もふくまれる。",
           "５、否定表現は、反義語を用いて表現される。",
           "６、主語と述詞には「」でくくった文もＯＫ。",
           "７、上記の名詞節内は半角スペースで区切る。",
           "もっと詳しい文法はマニュアルでも読んでね～"]

NOT_UNDERSTOOD = "わたし　わかんない　それ。　ぽにるん語でしゃべってよ～"
LEARNED = "ほいほい、わたし　おぼえた　それぇ～"
ALREADY_KNOWN = "わたし　すでに知ってる　そんなこと～"
FULL = "わたし　もう　これいじょう　おぼえられない～"
IS_IT_TRUE = "それ　は　ほんとう　なんですか？"
STATEMENT_THANKS = "へぇー、それじゃあ、おぼえときますね～"
STATEMENT_REFUSAL = "うそならいわないでよ～"
REASON_IS_IT_TRUE = "わたし　しらない　それ　でしたー。それ　は　ほんと　ですかー？"
REASON_THANKS = "へぇー、そんじゃあ、おぼえときますよ～"
REASON_REFUSAL = "うそなら理由なんて聞かないでよ～"
LIKES_REASONS = "あなた　すき　理由聞く　ですね～！！"
SURU_HINT = "動詞疑問詞句の語尾には「する」をつけてねー！"
LISTING_HINT = "「～～～　は　どう　でしょうか？」と質問してねー。"
CONCLUSION = "これ　が　今回の推論の結論　"
NO_KNOWLEDGE_BASE = "これに関する知識ベース　は　構築されていません　"
NO_REACTION = "この感嘆詞に対する反応詞　は　登録されていない　"
LIKES_LEARNED = "ほい、おぼえたよ～ん。"
LIKES_KNOWN = "わたし　知ってる　そんなこと～"
LIKES_REFUSED = "あなた　おしえてくれない　それ　ですか～？"


class Run:
    """The transcript of one run of a returning user, built line by line."""

    def __init__(self, name=USER):
        self.typed = []
        self.lines = [
            INDENT + "＞おーい！　ぽにるーん！",
            INDENT + "まいどー！わたし　は　ぽにるん　でーす！",
            INDENT + "ほな、" + name + "、きょうも禅問答始めよか～",
            INDENT + "ちょーっとまっててねー。。。",
        ]

    def type(self, line):
        """A line typed at a "＞" prompt, echoed as typed."""
        self.typed.append(line)
        self.lines.append(INDENT + "＞" + line)

    def say(self, *texts):
        for text in texts:
            self.lines.append(INDENT + text)

    def farewell(self, line):
        self.type(line)
        self._banner()

    def end_of_input(self):
        self.lines.append(INDENT + "＞")
        self._banner()

    def _banner(self):
        self.lines += [INDENT + "ほな、さいなら～", "ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81", CREDIT]


CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


def write_case(name, seed, before, run, learned=(), name_in_header=USER):
    """before: the stored sentences; learned: the lines the run appends, in order."""
    folder = os.path.join(CASES_DIR, "persona_" + name)
    os.makedirs(folder, exist_ok=True)

    def put(file_name, data):
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)

    def canonical(text):  # the text as it comes back from CP932, so every character has a form
        return text.encode("cp932").decode("cp932").encode("utf-8")

    put("seed", b"%d\n" % seed)
    put("input.txt", b"".join(canonical(line) + b"\n" for line in run.typed))
    put("expected.txt", b"".join(canonical(line) + b"\n" for line in run.lines))
    put("knowledge.dta", knowledge_file(name_in_header, before))
    put("expected.dta", knowledge_file(name_in_header, list(before) + list(learned)))


# The knowledge of the overview's trace: a chain of one step and one sentence to find.
PONIRUN_BIRD = ["ぽにるん　は　鳥", "鳥　すき　タピオカ"]


def farewell_only(name, line):
    """A run whose first line already says goodbye; seed 1 draws 0.5666 for the likes (no)."""
    run = Run()
    run.farewell(line)
    write_case(name, 1, PONIRUN_BIRD, run)


@case
def farewell_sayonara():
    farewell_only("farewell_sayonara", "さよなら")  # the first six bytes are "さよな"


@case
def farewell_bye_mixed_case():
    farewell_only("farewell_bye_mixed_case", "Bye")  # upper-cased: "BYE"


@case
def farewell_bye_full_width():
    farewell_only("farewell_bye_full_width", "ｂｙｅ")  # half-width, upper-cased: "BYE"


@case
def farewell_byebye_capitals():
    farewell_only("farewell_byebye_capitals", "BYEBYE")  # only the first three bytes count


@case
def farewell_first_word_only():
    farewell_only("farewell_first_word_only", "ばいばい　またね")  # only the first word counts


@case
def farewell_cut_word():
    farewell_only("farewell_cut_word", "ばいば")  # exactly the six bytes "ばいば"


@case
def farewell_end_of_input():
    # No line at all: the end of input at the first prompt says goodbye.
    run = Run()
    run.end_of_input()
    write_case("farewell_end_of_input", 1, PONIRUN_BIRD, run)


@case
def help_requests():
    # Seed 1; the knowledge holds no like, so the likes draw at the top of every turn (d0, d1,
    # ...) never leads to anything, and no other draw is made.
    run = Run()
    run.type("?")  # half-width: the help text
    run.say(*HELP)
    run.type("？")  # full-width: half-width conversion makes it "?"
    run.say(*HELP)
    run.type("文法？")  # compared as it stands: the grammar text
    run.say(*GRAMMAR)
    run.type("文法?")  # half-width question mark: a one-word line without a definition
    run.say(NOT_UNDERSTOOD)
    run.type("？　なに")  # only the first word counts; "なに" is not marked (no fourth word)
    run.say(*HELP)
    run.type("文法？　おしえて")
    run.say(*GRAMMAR)
    run.farewell("ばいばい")
    write_case("help_requests", 1, PONIRUN_BIRD, run)


@case
def remember_commands():
    # Seed 1. Draws: a likes draw at the top of each turn (never a candidate: no stored
    # sentence has the subject わたし or ぽにるん with a verb ending in すき); endings below.
    run = Run()
    # "ぼく" becomes "あなた" before anything sees the line; the rest from byte 11 is stored.
    run.type("おぼえて　ぼく　は　学生")
    run.say(LEARNED)
    run.type("おぼえて　ぼく　は　学生")  # the same first three words are stored now
    run.say(ALREADY_KNOWN)
    run.type("おぼえて　鳥　すき　タピオカ　だよ")  # differs only after its third word
    run.say(ALREADY_KNOWN)
    # Seven words: the split keeps five, yet the whole rest of the line (six words) is stored.
    run.type("おぼえて　空　は　青い　とても　きれい　ほんと")
    run.say(LEARNED)
    # The six-word line reads back as its first five words: 空 は 青い fits. Row 0 is
    # 空, 青い; row 1 青い, 空; the pass (空, は, 青い) finds it. d5 = 0.7629: ending 7.
    run.type("空　は　青い　ですか？")
    run.say("はい、そう" + ENDINGS[7])
    # The line after the six-word one is read from its own start.
    run.type("おぼえて　海　は　ひろい")
    run.say(LEARNED)
    run.type("海　は　ひろい　ですか？")  # d8 = 0.2855: ending 2
    run.say("はい、そう" + ENDINGS[2])
    # Three words: no remember-command but a statement with the keys おぼえて and Ｂ; the
    # pass (おぼえて, Ａ, Ｂ) finds nothing, so the persona asks; "いいえ" is no.
    run.type("おぼえて　Ａ　Ｂ")
    run.say(IS_IT_TRUE)
    run.type("いいえ")
    run.say(STATEMENT_REFUSAL)
    run.farewell("ばいばい")  # d10 = 0.4041: no likes question (and no candidate anyway)
    write_case("remember_commands", 1, PONIRUN_BIRD, run,
               learned=["あなた　は　学生", "空　は　青い　とても　きれい　ほんと",
                        "海　は　ひろい"])


@case
def remember_into_empty_text():
    # A file with the header only: the duplicate scan reads nothing and the sentence is new.
    run = Run()
    run.type("おぼえて　鳥　は　空")
    run.say(LEARNED)
    run.type("おぼえて　鳥　は　空")
    run.say(ALREADY_KNOWN)
    # Seed 1: d2 likes; row 0 鳥, 空; row 1 空, 鳥; one fitting pass; d3 = 0.4444: ending 4.
    run.type("鳥　は　空　ですか？")
    run.say("はい、そう" + ENDINGS[4])
    run.end_of_input()
    write_case("remember_into_empty_text", 1, [], run, learned=["鳥　は　空"])


@case
def not_understood_and_empty_lines():
    # Seed 1. Draws: d0 likes; d1 likes; d2 = 0.9710 scolding 9; d3 likes; d4 = 0.4443
    # scolding 4; d5 likes; d6 = 0.8773 idle 8; d7 likes; d8 = 0.2855 likes (below 0.4, but
    # no stored like: nothing said); d9 = 0.7940 scolding 7; d10 likes; d11 = 0.6054 idle 6;
    # d12 likes; d13 = 0.5301 idle 5; d14 likes.
    run = Run()
    run.type("ほげ")  # one word, no interjection definition: not understood
    run.say(NOT_UNDERSTOOD)
    run.type("ほげ")  # again: scolded
    run.say(SCOLDINGS[9])
    run.type("さよ")  # four bytes: not "さよな"; still not understood, scolded
    run.say(SCOLDINGS[4])
    run.type("")  # an empty line breaks the run of not-understood lines
    run.say(IDLE[8])
    run.type("ほげ　ふが")  # two words: a first not-understood line again
    run.say(NOT_UNDERSTOOD)
    run.type("ＢＹ")  # "BY" is not "BYE"
    run.say(SCOLDINGS[7])
    run.type("　")  # the line input drops the full-width space: an empty line
    run.say(IDLE[6])
    run.type('"　Ａ"')  # quoted: the item keeps the space, so the first word is empty
    run.say(IDLE[5])
    run.farewell("ばいば")
    write_case("not_understood_and_empty_lines", 1, PONIRUN_BIRD, run)


@case
def worked_turns():
    # The two worked turns of the answer composer, seed 1.
    run = Run()
    # Row 0 ぽにるん, 鳥; row 1 タピオカ; (鳥, すき, タピオカ) fits. d0 likes; d1 = 0.7458.
    run.type("ぽにるん　すき　タピオカ　なのです？")
    run.say("はい、そう" + ENDINGS[7])
    # Slot 3 is a question word: only ぽにるん is seeded; KeySlots (*, すき, empty). d2 likes;
    # d3 draws the row (one row: 0); d4 = 0.4443: ending 4.
    run.type("ぽにるん　すき　なに　なのです？")
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[4])
    run.farewell("ばいばい")  # d5 likes
    write_case("worked_turns", 1, PONIRUN_BIRD, run)


def main():
    names = sys.argv[1:] or list(CASES)
    for name in names:
        CASES[name]()


if __name__ == "__main__":
    main()
