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

    def __init__(self, name=USER, registering=False):
        """name: as the transcript shows it; registering: a new user, who types the name."""
        self.typed = []
        self.lines = [INDENT + "＞おーい！　ぽにるーん！"]
        if registering:
            self.typed.append(name)
            self.lines += [
                INDENT + "はじめましてぇー！　わたし　は　ぽにるん　でーす！",
                INDENT + "あなたの名前　は　なん　てーの？",
                INDENT + "＞" + name,
                INDENT + "そんじゃ、" + name + "、いきまひょか～",
            ]
        else:
            self.lines += [
                INDENT + "まいどー！わたし　は　ぽにるん　でーす！",
                INDENT + "ほな、" + name + "、きょうも禅問答始めよか～",
            ]
        self.lines.append(INDENT + "ちょーっとまっててねー。。。")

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


def write_case(name, seed, before, run, learned=(), name_in_header=USER, open_end=False,
               new_user=False):
    """before: the stored sentences; learned: the lines the run appends, in order;
    open_end: the last stored line lacks its CR LF (only for a run that appends nothing);
    new_user: the file starts with the new-user mark, and the run registers name_in_header.
    Stored lines and the name may be bytes, for bytes that are no character."""
    folder = os.path.join(CASES_DIR, "persona_" + name)
    os.makedirs(folder, exist_ok=True)

    def put(file_name, data):
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)

    def canonical(text):
        # The text as it comes back from CP932, so every character has a form; the signs the
        # transcript writes for bytes that are no character stay as they are.
        def back(c):
            if c == "\ufffd" or "\u2400" <= c <= "\u2421":
                return c
            return c.encode("cp932").decode("cp932")
        return "".join(back(c) for c in text).encode("utf-8")

    put("seed", b"%d\n" % seed)
    put("input.txt", b"".join(canonical(line) + b"\n" for line in run.typed))
    put("expected.txt", b"".join(canonical(line) + b"\n" for line in run.lines))
    assert not (open_end and learned)
    put("knowledge.dta", knowledge_file(None if new_user else name_in_header, before,
                                        new_user=new_user, open_end=open_end))
    put("expected.dta",
        knowledge_file(name_in_header, list(before) + list(learned), open_end=open_end))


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


@case
def chains_depth_and_cycle():
    # ぽにるん is a 鳥, a 鳥 an 動物, an 動物 an いきもの, and an いきもの is ぽにるん again.
    # Seed 3; no stored like, so the likes draws (d0, d2, d4, d6, d10) lead to nothing.
    run = Run()
    # Row 0: ぽにるん, 鳥, 動物, いきもの (the cycle adds nothing more); row 1: 水. The fourth
    # pass (いきもの, のむ, 水) fits. d1 = 0.7003: ending 7.
    run.type("ぽにるん　のむ　水　ですか？")
    run.say("はい、そう" + ENDINGS[7])
    # Row 1 widens the other way: いきもの, 動物, 鳥, ぽにるん. d3 = 0.0729: ending 0.
    run.type("ぽにるん　は　いきもの　ですか？")
    run.say("はい、そう" + ENDINGS[0])
    # Row 0: 水 alone; row 1: ぽにるん, いきもの, 動物, 鳥; nothing fits. d5 = 0.6362: ending 6.
    run.type("水　のむ　ぽにるん　ですか？")
    run.say("いいえ、ちがう" + ENDINGS[6])
    # KeySlots (*, は, empty), row 0 as in the first turn: one pass per entry collects the rows
    # 0 (ぽにるん は 鳥), 1 (鳥 は 動物), 2 (動物 は いきもの), 3 (いきもの は ぽにるん).
    # d7 = 0.8887 picks row 3, whose third word is the asked subject: drawn again, d8 = 0.4911
    # picks row 1. d9 = 0.8885: ending 8.
    run.type("ぽにるん　は　なに　ですか？")
    run.say("ぽにるん　は　動物　" + ENDINGS[8])
    run.farewell("ばいばい")
    write_case("chains_depth_and_cycle", 3,
               ["ぽにるん　は　鳥", "鳥　は　動物", "動物　は　いきもの", "いきもの　は　ぽにるん",
                "いきもの　のむ　水"], run)


@case
def question_words_and_suru_hint():
    # Seed 1. No stored like (鳥 すき タピオカ has the subject 鳥): likes draws lead to nothing.
    run = Run()
    # "どう" inside どうぶつ: slot 1 becomes the pattern ＊ぶつ, so this is a question-word
    # question seeded with the predicate かわいい alone (moved to row 1, widened by どうぶつ).
    # KeySlots (?, は, *): the pass with かわいい collects どうぶつ は かわいい. d0 likes; d1
    # draws row 0; d2 = 0.9710: ending 9.
    run.type("どうぶつ　は　かわいい　ですか？")
    run.say("どうぶつ　は　かわいい　" + ENDINGS[9])
    # A bare question word as verb: the hint, the turn flagged as not understood, and still an
    # answer. KeySlots (*, empty, *); row 0 ぽにるん, 鳥; row 1 empty. The verb rule keeps out
    # the は sentences: rows 0 (ぽにるん うみでおよぐ まいにち) and 1 (鳥 すき タピオカ).
    # d3 likes; d4 = 0.4443 picks row 0; d5 = 0.7629: ending 7.
    run.type("ぽにるん　なに　タピオカ　ですか？")
    run.say(SURU_HINT)
    run.say("ぽにるん　うみでおよぐ　タピオカ　" + ENDINGS[7])
    run.type("ほげ")  # the turn before was not understood: scolded. d6 likes; d7 = 0.5231.
    run.say(SCOLDINGS[5])
    # With "する" the verb slot is "＊" after the cut: no hint. d8 = 0.2855 likes, below 0.4
    # but no candidate; d9 = 0.7940 picks row 1; d10 = 0.4041: ending 4.
    run.type("ぽにるん　なにする　タピオカ　ですか？")
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[4])
    run.type("ほげ")  # the turn before was understood: a first not-understood line. d11 likes.
    run.say(NOT_UNDERSTOOD)
    # Slots 1 and 3 bare question words, slot 2 the pattern ＊で＊: KeySlots (empty, ?, empty),
    # nothing seeded, one pass; only うみでおよぐ holds "で". d12 likes; d13 draws row 0;
    # d14 = 0.4360: ending 4.
    run.type("だれ　どこでなにする　なに　でしだっけ？")
    run.say("ぽにるん　うみでおよぐ　まいにち　" + ENDINGS[4])
    run.farewell("ばいばい")
    write_case("question_words_and_suru_hint", 1,
               PONIRUN_BIRD + ["どうぶつ　は　かわいい", "ぽにるん　うみでおよぐ　まいにち"], run)


@case
def name_pair():
    # The lines のんたん は あなた, あなた は のんたん make the one pair row (のんたん, あなた):
    # a stored のんたん also fits where あなた is asked. Seed 1; no stored like.
    run = Run()
    # Typed わたし becomes あなた. No chain reaches あなたのお友達; the stored
    # のんたんのお友達 fits through the pair. d0 likes; d1 = 0.7458: ending 7.
    run.type("わたしのお友達　すき　タピオカ　ですか？")
    run.say("はい、そう" + ENDINGS[7])
    # Pattern (あなた, きらい, empty), no chains: のんたん きらい ピーマン fits through the pair;
    # the printed subject is the typed one. d2 likes; d3 = 0.4444: ending 4.
    run.type("わたし　きらい　なに　でしょうか？")
    run.say("あなた　きらい　ピーマン、", "１個の文　が　一致する　" + ENDINGS[4])
    # The pair goes one way only (のんたん to あなた), and chains compare exactly: the stored
    # あなたの先生 does not fit のんたんの先生. d4 likes; d5 = 0.7629: ending 7.
    run.type("のんたんの先生　は　ぽにるん　ですか？")
    run.say("いいえ、ちがう" + ENDINGS[7])
    # One replacement at a time: のんたんとのんたん becomes あなたとのんたん or
    # のんたんとあなた, never あなたとあなた. d6 likes; d7 = 0.5231: ending 5.
    run.type("わたしとわたし　みる　えいが　ですか？")
    run.say("いいえ、ちがう" + ENDINGS[5])
    run.farewell("ばいばい")
    write_case("name_pair", 1,
               ["のんたん　は　あなた", "あなた　は　のんたん", "のんたんのお友達　すき　タピオカ",
                "のんたん　きらい　ピーマン", "あなたの先生　は　ぽにるん",
                "のんたんとのんたん　みる　えいが"], run)


@case
def registered_name():
    # The four lines a registration stores are ordinary sentences: ひろし は あなた with
    # あなた は ひろし makes the pair (ひろし, あなた); the two ☆ lines never pair. Seed 5.
    run = Run()
    # Pattern (あなた, は, empty): ひろし は あなた (through the pair) and あなた は ひろし.
    # Two rows: the listing, then the hint; SentenceType stays 3. d0 = 0.3868 likes (the first
    # turn has no previous line); d1 = 0.7523: ending 7.
    run.type("わたし　は　だれ　でしょうか？")
    run.say("あなた　は　あなた、", "あなた　は　ひろし、のどれか" + ENDINGS[7], LISTING_HINT)
    # d2 = 0.2327 would ask about ぽにるん すき あなた (あなた was the first word), but after a
    # listing the likes follow-up keeps still. One row: the conclusion line.
    # d3 = 0.0993: ending 0; d4 = 0.1880: ending 1.
    run.type("わたしの名前　は　なに　でしょうか？")
    run.say("あなたの名前　は　☆ひろし　" + ENDINGS[0], CONCLUSION + ENDINGS[1])
    # d5 = 0.3806 likes: no candidate (the first word was あなたの名前). Now the previous turn
    # was no listing. d6 = 0.9856: ending 9; d7 = 0.5111: ending 5.
    run.type("わたしの名前　は　なに　でしょうか？")
    run.say("あなたの名前　は　☆ひろし　" + ENDINGS[9], NO_KNOWLEDGE_BASE + ENDINGS[5])
    # d8 = 0.4265 likes: no. Row 0 あなた, ひろし; (あなた, すき, タピオカ) fits ひろし すき
    # タピオカ through the pair, (ひろし, すき, タピオカ) fits it as it stands. d9 = 0.6034.
    run.type("わたし　すき　タピオカ　ですか？")
    run.say("はい、そう" + ENDINGS[6])
    run.end_of_input()  # d10 = 0.4505: no likes question before the prompt
    write_case("registered_name", 5,
               ["ひろし　は　あなた", "あなた　は　ひろし", "☆ひろし　は　あなたの名前",
                "あなたの名前　は　☆ひろし", "ひろし　すき　タピオカ", "ぽにるん　すき　あなた"], run)


EATERS = [("ぽにるん", "タピオカ"), ("鳥", "パン"), ("ねこ", "さかな"), ("いぬ", "ほね"),
          ("うさぎ", "にんじん"), ("さる", "バナナ"), ("くま", "はちみつ"), ("ぱんだ", "ささ"),
          ("りす", "くるみ"), ("やぎ", "かみ"), ("うし", "くさ"), ("かえる", "むし")]


@case
def full_match_questions():
    # Seed 1; no stored like.
    run = Run()
    # The form subject は question-word: two rows are listed, each line ending in "、", the
    # last one followed by "のどれか" and an ending; then the hint. d0 likes; d1: ending 7.
    run.type("明日の天気　は　どう　でしょうか？")
    run.say("明日の天気　は　はれ、", "明日の天気　は　くもり、のどれか" + ENDINGS[7], LISTING_HINT)
    # One row after a listing: the conclusion. d2 likes; d3, d4 = 0.4444, 0.4443: endings 4.
    run.type("鳥　は　なに　でしょうか？")
    run.say("鳥　は　とり　" + ENDINGS[4], CONCLUSION + ENDINGS[4])
    # The other form: every row printed, then the count in full-width digits. d5 likes;
    # d6 = 0.8773: ending 8.
    run.type("なに　たべる　なに　でしょうか？")
    run.say(*[eater + "　たべる　" + food + "、" for eater, food in EATERS])
    run.say("１２個の文　が　一致する　" + ENDINGS[8])
    run.type("ぽにるん　たべる　なに　でしょうか？")  # d7 likes; d8 = 0.2855: ending 2
    run.say("ぽにるん　たべる　タピオカ、", "１個の文　が　一致する　" + ENDINGS[2])
    run.type("ぽにるん　は　なに　でしょうか？")  # no row, first form. d9 likes
    run.say("わたし　知らない　そんなはなし～。　教えてよ～")
    run.type("なに　のむ　なに　でしょうか？")  # no row, other form. d10 likes
    run.say("ぽにるん　知らない　そんなはなし～。　教えちくり～")
    run.end_of_input()
    write_case("full_match_questions", 1,
               ["明日の天気　は　はれ", "明日の天気　は　くもり", "鳥　は　とり"]
               + [eater + "　たべる　" + food for eater, food in EATERS], run)


@case
def reason_questions_is_form():
    # The verb は: a stored sentence about the subject is the reason. Seed 28; no stored like.
    run = Run()
    knowledge = ["鳥　は　空を自由にとべる", "鳥　もつ　つばさ", "ぽにるん　は　鳥"]
    # Row 0: 鳥, 空を自由にとべる; row 1: 空を自由にとべる, 鳥, ぽにるん; the statement
    # itself is found. Then KeySlots (鳥, empty, empty): 2 × 3 passes collect the two 鳥
    # sentences each: even rows end in 空を自由にとべる (the statement), odd rows in つばさ.
    # d0 likes; d1 = 0.7089 the reason-question draw (no earlier reason question);
    # d2 = 0.7357 picks row 8, the statement: drawn again; d3 = 0.4575 picks row 5;
    # d4 = 0.5365: ending 5.
    run.type("どうして　鳥　は　空を自由にとべる　の？")
    run.say("鳥　もつ　つばさ　だから" + ENDINGS[5])
    # Again: d5 likes; d6 = 0.3783 below 0.4 after a reason question: the remark;
    # d7 = 0.9615 picks row 11; d8 = 0.8194: ending 8.
    run.type("どうして　鳥　は　空を自由にとべる　の？")
    run.say(LIKES_REASONS, "鳥　もつ　つばさ　だから" + ENDINGS[8])
    # KeySlots (ぽにるん, empty, empty): 3 × 2 passes find ぽにるん は 鳥 six times, every row
    # the statement itself: no row qualifies, so no draw and the too-few reply.
    # d9 likes; d10 = 0.4284: no remark.
    run.type("どうして　ぽにるん　は　鳥　の？")
    run.say("わたし　わからない　それ。　おしえて！")
    # Nothing supports the statement: asked, and learned on a yes (words 2 to 4).
    # d11 likes; d12 = 0.8208: no remark.
    run.type("どうして　鳥　は　かわいい　の？")
    run.say(REASON_IS_IT_TRUE)
    run.type("うん")
    run.say(REASON_THANKS)
    # d13 likes; d14 = 0.0741: the remark; "いや" is no.
    run.type("どうして　鳥　は　ちいさい　の？")
    run.say(LIKES_REASONS, REASON_IS_IT_TRUE)
    run.type("いや")
    run.say(REASON_REFUSAL)
    run.farewell("ばいばい")
    write_case("reason_questions_is_form", 28, knowledge, run, learned=["鳥　は　かわいい"])


@case
def reason_questions_other_verb():
    # Any other verb: a stored sentence about the object is the reason, failing that one about
    # what the subject is. Seed 1; no stored like.
    run = Run()
    knowledge = ["ぽにるん　は　鳥", "鳥　すき　タピオカ", "タピオカ　おいしい　ミルク", "鳥　すき　ケーキ"]
    # Row 0 ぽにるん, 鳥; row 1 タピオカ; 鳥 すき タピオカ supports it. KeySlots (タピオカ,
    # empty, empty): two passes, two rows. d0 likes; d1 reason draw; d2 picks a row (both the
    # same sentence); d3 = 0.4444: ending 4.
    run.type("どうして　ぽにるん　すき　タピオカ　なの？")
    run.say("タピオカ　おいしい　ミルク　だから" + ENDINGS[4])
    # Nothing about ケーキ: KeySlots (*, empty, empty) collects ぽにるん は 鳥, 鳥 すき
    # タピオカ, 鳥 すき ケーキ. d4 likes; d5 = 0.7629: no remark; d6 = 0.8773 picks row 2;
    # d7 = 0.5231: ending 5.
    run.type("どうして　ぽにるん　すき　ケーキ　なの？")
    run.say("ぽにるん　すき　ケーキ　だから" + ENDINGS[5])
    # Nothing about ミルク, and the subject's own search finds only the statement.
    # d8 likes; d9 = 0.7940: no remark.
    run.type("どうして　タピオカ　おいしい　ミルク　なの？")
    run.say("ぽにるん　わからない　それ。　おしえて！")
    run.end_of_input()
    write_case("reason_questions_other_verb", 1, knowledge, run)


@case
def confirm_and_learn():
    # Statements the persona does not know: it asks, and the first four bytes of the reply
    # decide. Seed 1; no stored like, so the likes draws lead to nothing.
    run = Run()
    run.type("ぽにるん　たべる　パン")  # through the chain ぽにるん, 鳥. d1: ending 7
    run.say("うん、そう" + ENDINGS[7])
    run.type("ぽにるん　のむ　ミルク　だよねぇー")  # stored without its fourth word
    run.say(IS_IT_TRUE)
    run.type("うん")
    run.say(STATEMENT_THANKS)
    run.type("ぽにるん　のむ　ミルク")  # known now. d4 = 0.4443: ending 4
    run.say("うん、そう" + ENDINGS[4])
    for statement, reply in [("鳥　のむ　みず", "はい、そうです"), ("鳥　きく　おんがく", "ええと"),
                             ("鳥　みる　そら", "うんうん")]:
        run.type(statement)
        run.say(IS_IT_TRUE)
        run.type(reply)
        run.say(STATEMENT_THANKS)
    for statement, reply in [("鳥　よむ　ほん", "う"), ("鳥　かく　え", "いいえ"),
                             ("鳥　うたう　うた", "")]:
        run.type(statement)
        run.say(IS_IT_TRUE)
        run.type(reply)
        run.say(STATEMENT_REFUSAL)
    # Typed わたし becomes あなた before the statement is stored.
    run.type("わたし　たべる　ケーキ")
    run.say(IS_IT_TRUE)
    run.type("ええ")
    run.say(STATEMENT_THANKS)
    # Six words (the split keeps five) and five words without a question mark are statements.
    run.type("鳥　たべる　パン　と　ミルク　ですか？")  # d13 = 0.5301: ending 5
    run.say("うん、そう" + ENDINGS[5])
    run.type("鳥　たべる　パン　だよ　ね")  # d15 = 0.1670: ending 1
    run.say("うん、そう" + ENDINGS[1])
    run.type("わたし　たべる　ケーキ")  # d17 = 0.8154: ending 8
    run.say("うん、そう" + ENDINGS[8])
    run.farewell("ばいばい")
    write_case("confirm_and_learn", 1, ["ぽにるん　は　鳥", "鳥　たべる　パン"], run,
               learned=["ぽにるん　のむ　ミルク", "鳥　のむ　みず", "鳥　きく　おんがく",
                        "鳥　みる　そら", "あなた　たべる　ケーキ"])


@case
def interjections():
    # Seed 1. Definitions: やあ → ＠あいさつ (two reactions), おっす → ＠ごきげん (none yet);
    # へい すき ＠ごきげん (verb not は) and ほう は びっくり (no ＠) define nothing.
    run = Run()
    knowledge = ["やあ　は　＠あいさつ", "＠あいさつ　は　こんにちは", "＠あいさつ　は　まいど",
                 "おっす　は　＠ごきげん", "へい　すき　＠ごきげん", "ほう　は　びっくり"]
    run.type("やあ")  # d0 likes; d1 = 0.7458 of two reactions: row 1
    run.say("まいど")
    run.type("やあやあ")  # やあ at a two-byte boundary. d3 = 0.4444: row 0
    run.say("こんにちは")
    run.type("おやあ")  # d5 = 0.7629: row 1
    run.say("まいど")
    run.type("やおやあ")  # only the first や is tried, and お fails against あ
    run.say(NOT_UNDERSTOOD)
    run.type("おっす")  # a key without reactions. d8 = 0.2855: ending 2
    run.say(NO_REACTION + ENDINGS[2], "「おぼえて ＠ごきげん は ｘｘｘ」で、登録してね～")
    run.type("へい")  # the turn before was understood
    run.say(NOT_UNDERSTOOD)
    run.type("ほう")  # d11 = 0.6054: scolding 6
    run.say(SCOLDINGS[6])
    run.type("おぼえて　＠ごきげん　は　ちわっす")
    run.say(LEARNED)
    run.type("おっす")  # one reaction now: d14 draws row 0
    run.say("ちわっす")
    run.type("やあ　どうも")  # two words: still an interjection. d16 = 0.6453: row 1
    run.say("まいど")
    run.type("おぼえて　やあ　は　＠ごきげん")  # differs from the stored one in its third word
    run.say(LEARNED)
    run.type("やあ")  # the definition stored last wins: ＠ごきげん. d19 draws row 0
    run.say("ちわっす")
    run.farewell("さよなら")
    write_case("interjections", 1, knowledge, run,
               learned=["＠ごきげん　は　ちわっす", "やあ　は　＠ごきげん"])


@case
def likes_follow_up():
    # The persona's likes: わたし すき タピオカ and ぽにるん だいすき ケーキ (鳥 すき パン is
    # no like). Seed 324: the likes draws d2, d6, d10, d14, d18 and d22 are all below 0.4.
    run = Run()
    knowledge = ["わたし　すき　タピオカ", "ぽにるん　だいすき　ケーキ", "鳥　すき　パン"]
    # d0 = 0.9483 likes (the first turn has no previous line anyway); d1 = 0.8271: ending 8.
    run.type("タピオカ　は　おいしい　ですか？")
    run.say("いいえ、ちがう" + ENDINGS[8])
    # The previous first word was タピオカ: one candidate, d3 picks it; d4 = 0.9563: ending 9.
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[9], "タピオカ　は　なに　ですか？")
    run.type("くだもの　です")  # the first word is learned
    run.say(LIKES_LEARNED)
    run.type("ケーキ　は　あまい　ですか？")  # d5 = 0.7184: ending 7
    run.say("いいえ、ちがう" + ENDINGS[7])
    # ケーキ through だいすき. d7 picks it; d8 = 0.7544: ending 7.
    run.say("ぽにるん　すき　ケーキ　" + ENDINGS[7], "ケーキ　は　なに　ですか？")
    run.type("えーと　わかんない")  # "わか" as the second word: refused
    run.say(LIKES_REFUSED)
    run.type("タピオカ　は　くだもの　ですか？")  # learned above. d9 = 0.3246: ending 3
    run.say("はい、そう" + ENDINGS[3])
    # d11 picks タピオカ; d12 = 0.4258: ending 4.
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[4], "タピオカ　は　なに　ですか？")
    run.type("くだもの")  # stored already
    run.say(LIKES_KNOWN)
    run.type("ケーキ　は　あまい　ですか？")  # d13 = 0.4494: ending 4
    run.say("いいえ、ちがう" + ENDINGS[4])
    # d15 picks ケーキ; d16 = 0.3939: ending 3. The answer is stored as typed: no pronoun swap.
    run.say("ぽにるん　すき　ケーキ　" + ENDINGS[3], "ケーキ　は　なに　ですか？")
    run.type("わたしのおやつ")
    run.say(LIKES_LEARNED)
    run.type("ケーキ　は　あまい　ですか？")  # d17 = 0.8794: ending 8
    run.say("いいえ、ちがう" + ENDINGS[8])
    # d19 picks ケーキ; d20 = 0.4048: ending 4. An empty answer is refused.
    run.say("ぽにるん　すき　ケーキ　" + ENDINGS[4], "ケーキ　は　なに　ですか？")
    run.type("")
    run.say(LIKES_REFUSED)
    run.type("")  # d21 = 0.3246: idle reply 3
    run.say(IDLE[3])
    run.farewell("ばいばい")  # d22 = 0.1643, but the previous line was empty: nothing asked
    write_case("likes_follow_up", 324, knowledge, run,
               learned=["タピオカ　は　くだもの", "ケーキ　は　わたしのおやつ"])


@case
def quoted_clauses():
    # Seed 1; no stored like (しってる does not end in すき).
    run = Run()
    knowledge = ["ぽにるん　は　鳥", "「鳥 すき タピオカ」　は　ほんと", "ミルクティー　は　タピオカ",
                 "鳥　しってる　「鳥 すき ミルクティー」", "ぽにるん　しってる　うた"]
    # A clause subject, then a word: rows 0 (the clause), 1 (ぽにるん → 鳥), 2 (タピオカ →
    # ミルクティー), 3 (ほんと → 「鳥 すき タピオカ」). The clause combines with its own middle
    # part すき: 「ぽにるん すき タピオカ」, 「ぽにるん すき ミルクティー」, 「鳥 すき タピオカ」,
    # 「鳥 すき ミルクティー」; row 3 becomes row 1. d1: ending 7.
    run.type("「ぽにるん すき タピオカ」　は　ほんと　ですか？")
    run.say("はい、そう" + ENDINGS[7])
    # A word, then a clause predicate: row 1 becomes 「鳥 すき タピオカ」, 「鳥 すき
    # ミルクティー」, and the second fits with 鳥 from row 0. d3 = 0.4444: ending 4.
    run.type("ぽにるん　しってる　「鳥 すき タピオカ」　ですか？")
    run.say("はい、そう" + ENDINGS[4])
    # The clause predicate alone (the subject is a question word): its combinations go to
    # row 1, row 0 stays empty. KeySlots (empty, しってる, *): only the combination 「鳥 すき
    # ミルクティー」 fits. d5 draws row 0; d6 = 0.8773: ending 8.
    run.type("だれ　しってる　「鳥 すき タピオカ」　ですか？")
    run.say("鳥　しってる　「鳥 すき タピオカ」　" + ENDINGS[8])
    # The clause subject alone: its four combinations in row 0, row 1 empty. KeySlots (*, は,
    # empty): 「鳥 すき タピオカ」 は ほんと. d8 draws row 0; d9 = 0.7940: ending 7.
    run.type("「ぽにるん すき タピオカ」　は　なに　ですか？")
    run.say("「ぽにるん すき タピオカ」　は　ほんと　" + ENDINGS[7])
    # A key of two parts seeds nothing and flags the turn; ほんと alone moves to row 1 and
    # widens to 「鳥 すき タピオカ」. d11 = 0.6054: ending 6.
    run.type("「鳥 すき」　は　ほんと")
    run.say("うん、そう" + ENDINGS[6])
    run.type("ほげ")  # the turn before was flagged: scolded. d13 = 0.5301
    run.say(SCOLDINGS[5])
    # Three parts whose first and last are one byte long: those part rows get the empty
    # string and the turn goes on; nothing fits, so the persona asks.
    run.type("x y z　は　ほんと")
    run.say(IS_IT_TRUE)
    run.type("いいえ")
    run.say(STATEMENT_REFUSAL)
    run.end_of_input()
    write_case("quoted_clauses", 1, knowledge, run)


@case
def matches_overflow():
    # 600 sentences N す い: a search keeps the first 512 rows. Seed 1; no stored like.
    run = Run()
    knowledge = ["%d　す　い" % n for n in range(1, 601)]
    # Pattern (empty, す, い), one pass: rows 0 to 511 are the sentences 1 to 512.
    # d0 likes; d1 = 0.7458: ending 7.
    run.type("なに　す　い　でしょうか？")
    run.say(*["%d　す　い、" % n for n in range(1, 513)])
    run.say("５１２個の文　が　一致する　" + ENDINGS[7])
    # The row is drawn from the 512 kept: d3 = 0.4444 × 512 = 227.5, row 227, sentence 228.
    # d2 likes; d4 = 0.4443: ending 4.
    run.type("なに　す　い　ですか？")
    run.say("228　す　い　" + ENDINGS[4])
    run.end_of_input()
    write_case("matches_overflow", 1, knowledge, run)


@case
def chain_overflow():
    # 600 sentences あ は N fill chain row 0 to its end: the seed and 510 words (columns 1 to
    # 511), the rest dropped. A turn empties only columns 0 to 256, and the duplicate test of the
    # widening includes the first free column, where from column 257 on the words of the turn
    # before still stand. So the turns alternate:
    #   fresh or after such a turn: columns 2 to 511 get 1 to 510 (511 is dropped), and columns
    #     257 to 511 are left holding 256 to 510;
    #   the next turn: at column 257 the word 256 meets the 256 left there and counts as known,
    #     so columns 257 to 511 get 257 to 511 (256 is missing, 511 is in), left for the next.
    # Seed 1; no stored like; the endings are d1, d3, d5, d7, d9.
    run = Run()
    knowledge = (["あ　は　%d" % n for n in range(1, 601)]
                 + ["256　すき　え", "510　すき　い", "511　すき　う"])
    run.type("あ　すき　う　ですか？")  # 1 to 510: 511 is not in the row. d1 = 0.7458
    run.say("いいえ、ちがう" + ENDINGS[7])
    run.type("あ　すき　え　ですか？")  # 1 to 255, 257 to 511: 256 is missing. d3 = 0.4444
    run.say("いいえ、ちがう" + ENDINGS[4])
    run.type("あ　すき　え　ですか？")  # 1 to 510 again: 256 is back. d5 = 0.7629
    run.say("はい、そう" + ENDINGS[7])
    run.type("あ　すき　う　ですか？")  # 1 to 255, 257 to 511: 511 is in. d7 = 0.5231
    run.say("はい、そう" + ENDINGS[5])
    run.type("あ　すき　い　ですか？")  # 1 to 510: 510 is in. d9 = 0.7940
    run.say("はい、そう" + ENDINGS[7])
    run.end_of_input()
    write_case("chain_overflow", 1, knowledge, run)


@case
def learning_at_capacity():
    # A text of 10229 bytes: one 12-byte line still fits (10241 bytes, the whole text area);
    # after it nothing more is stored, by any of the three ways of learning. Seed 2.
    run = Run()
    knowledge = ["わたし　すき　タピオカ"] + ["ゑ　ゐ　ゑ"] * 850 + ["ゑa"]
    run.type("おぼえて　あ　は　い")
    run.say(LEARNED)
    run.type("鳥　たべる　パン")  # unknown; confirmed, but it does not fit
    run.say(IS_IT_TRUE)
    run.type("うん")
    run.say(FULL)
    run.type("おぼえて　あ　は　う")
    run.say(FULL)
    run.type("タピオカ　は　あまい　ですか？")  # d4 = 0.3116: ending 3
    run.say("いいえ、ちがう" + ENDINGS[3])
    # d5 = 0.3466: the likes follow-up about タピオカ (d6 picks it; d7 = 0.7391: ending 7);
    # the answer does not fit either.
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[7], "タピオカ　は　なに　ですか？")
    run.type("くだもの")
    run.say(FULL)
    run.farewell("ばいばい")
    write_case("learning_at_capacity", 2, knowledge, run, learned=["あ　は　い"])


@case
def likes_candidates_overflow():
    # 540 likes: 270 times わたし すき い, then 270 times わたし すき う. After a line with い
    # and う as first and third words all 540 are candidates; the first 512 are kept (rows 0
    # to 269 い, 270 to 511 う) and the draw takes that count. Seed 53.
    run = Run()
    knowledge = ["わたし　すき　い"] * 270 + ["わたし　すき　う"] * 270
    run.type("い　は　う　ですか？")  # d0 likes (first turn); d1 = 0.0031: ending 0
    run.say("いいえ、ちがう" + ENDINGS[0])
    # d2 = 0.3443 likes; d3 = 0.5081 × 512 = 260.1: row 260, い (of 540 it would be う);
    # d4 = 0.7062: ending 7.
    run.say("ぽにるん　すき　い　" + ENDINGS[7], "い　は　なに　ですか？")
    run.type("ひらがな")
    run.say(LIKES_LEARNED)
    run.end_of_input()
    write_case("likes_candidates_overflow", 53, knowledge, run, learned=["い　は　ひらがな"])


@case
def end_of_input_at_confirmation():
    # The input ends while the persona waits for yes or no: goodbye, nothing stored. Seed 1.
    run = Run()
    run.type("ぽにるん　のむ　ミルク")
    run.say(IS_IT_TRUE)
    run.end_of_input()
    write_case("end_of_input_at_confirmation", 1, PONIRUN_BIRD, run)


@case
def end_of_input_at_likes_question():
    # The input ends at the likes follow-up's question: goodbye, nothing stored. Seed 5.
    run = Run()
    run.type("タピオカ　は　おいしい　ですか？")  # d0 likes (first turn); d1 = 0.7523: ending 7
    run.say("いいえ、ちがう" + ENDINGS[7])
    # d2 = 0.2327 likes: one candidate, d3 picks it; d4 = 0.1880: ending 1.
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[1], "タピオカ　は　なに　ですか？")
    run.end_of_input()
    write_case("end_of_input_at_likes_question", 5, ["わたし　すき　タピオカ"], run)


@case
def last_line_without_line_end():
    # The text ends without CR LF: the reader stops at the end of the text, so the last line
    # reads whole. Seed 1; no stored like.
    run = Run()
    run.type("ぽにるん　すき　タピオカ　ですか？")  # d1 = 0.7458: ending 7
    run.say("はい、そう" + ENDINGS[7])
    run.type("なに　すき　なに　でしょうか？")  # Pattern (empty, すき, empty). d3: ending 4
    run.say("鳥　すき　タピオカ、", "１個の文　が　一致する　" + ENDINGS[4])
    run.end_of_input()
    write_case("last_line_without_line_end", 1, PONIRUN_BIRD, run, open_end=True)


@case
def general_questions():
    # Question-word questions: the asked slots come from one stored row, drawn again while its
    # third word is the asked subject. Seed 1; no stored like.
    run = Run()
    knowledge = ["ぽにるん　は　鳥", "鳥　すき　タピオカ", "鳥　すき　ぽにるん", "ねこ　は　ペット",
                 "ペット　すき　ねこ"]
    # The subject asked: タピオカ is seeded alone and moves to row 1. KeySlots (empty, すき, *):
    # one row, 鳥 すき タピオカ; the subject is printed from it. d1 draws row 0;
    # d2 = 0.9710: ending 9.
    run.type("だれ　すき　タピオカ　なのです？")
    run.say("鳥　すき　タピオカ　" + ENDINGS[9])
    run.type("＊　すき　タピオカ　ですか？")  # a typed ＊ counts as a question word. d5: 7
    run.say("鳥　すき　タピオカ　" + ENDINGS[7])
    # Row 0 ぽにるん, 鳥: rows 0 (鳥 すき タピオカ) and 1 (鳥 すき ぽにるん). d7 = 0.5231
    # picks row 1, whose third word is the subject: drawn again; d8 = 0.2855 picks row 0;
    # d9 = 0.7940: ending 7.
    run.type("ぽにるん　すき　なに　ですか？")
    run.say("ぽにるん　すき　タピオカ　" + ENDINGS[7])
    # Row 0 ねこ, ペット: the one row, ペット すき ねこ, ends in the subject itself. No row
    # qualifies: the too-few reply, without a draw.
    run.type("ねこ　すき　なに　ですか？")
    run.say("ぽにるん　わからない　それ。　おしえてね！")
    # The ending shows that the turn before drew nothing: d10 likes, d11 likes, d12 = 0.4549.
    run.type("ぽにるん　すき　タピオカ　ですか？")
    run.say("はい、そう" + ENDINGS[4])
    run.type("ねこ　たべる　なに　ですか？")  # no row at all
    run.say("ぽにるん　わからない　それ。　おしえてね！")
    run.end_of_input()
    write_case("general_questions", 1, knowledge, run)


@case
def lone_lead_bytes():
    # A name and stored words that end in a lead byte (0x81). Each printed piece stands alone:
    # its last lead byte is one character without a glyph, U+FFFD here, and the piece after it
    # starts afresh. Seed 1; no stored like, and d0 = 0.5666 at the first turn anyway.
    run = Run(name="ひろ\ufffd")  # the greeting prints "ほな、", the name, "、きょうも…"
    # Pattern (あ, は, empty): one row, printed as the pieces あ, "　", は, "　", X+0x81, "　";
    # d1 = 0.7458: ending 7; the previous turn was none: d2 = 0.9710, ending 9.
    run.type("あ　は　なに　でしょうか？")
    run.say("あ　は　X\ufffd　" + ENDINGS[7], NO_KNOWLEDGE_BASE + ENDINGS[9])
    # The one reaction of ＠あいさつ, said with its line end after it. d3 likes; d4 draws it.
    run.type("やあ")
    run.say("Y\ufffd")
    # ゆ seeded alone widens to nothing; KeySlots (*, すき, empty) give one row, printed as
    # ゆ, "　", すき, "　", Z+0x81, "　". d5 likes; d6 draws row 0; d7 = 0.5231: ending 5.
    run.type("ゆ　すき　なに　ですか？")
    run.say("ゆ　すき　Z\ufffd　" + ENDINGS[5])
    run.farewell("ばいばい")  # d8 = 0.2855 likes: no candidate
    write_case("lone_lead_bytes", 1,
               ["あ　は　".encode("cp932") + b"X\x81", "やあ　は　＠あいさつ",
                "＠あいさつ　は　".encode("cp932") + b"Y\x81",
                "ゆ　すき　".encode("cp932") + b"Z\x81"],
               run, name_in_header="ひろ".encode("cp932") + b"\x81")


@case
def control_bytes():
    # Control bytes of the name, of a stored word and of typed lines reach the transcript as
    # control pictures (U+2400 + byte, U+2421 for DEL); a BEL sounds and shows nothing, as on
    # the screen. Seed 1; no stored like.
    run = Run(name="ひろ\u241b[2J")
    # As in lone_lead_bytes: one row; d1 draws it; d2 = 0.9710: ending 9.
    run.type("ゆ　すき　なに　ですか？")
    run.say("ゆ　すき　Z\u2409\u241b]0;T\u2421　" + ENDINGS[9])
    # A TAB and a DEL are typed characters: the line is taken and echoed. One word that no
    # definition fits: not understood. d3 likes.
    run.typed.append("ゆ\t\x7fすき")
    run.lines.append(INDENT + "＞ゆ\u2409\u2421すき")
    run.say(NOT_UNDERSTOOD)
    # Any other control character refuses the line, which is echoed as it came. d4 likes.
    run.typed += ["\x1b[31mあ", "ばいばい"]
    run.lines += [INDENT + "＞\u241b[31mあ", "", "再入力してください", "＞ばいばい"]
    run.lines += [INDENT + "ほな、さいなら～", "ＰＯＮＩＲＵＮ.EXE Wobblequill v2.81", CREDIT]
    write_case("control_bytes", 1,
               ["ゆ　すき　".encode("cp932") + b"Z\t\x1b]0;T\x07\x7f"],
               run, name_in_header="ひろ".encode("cp932") + b"\x1b[2J")


@case
def name_pairs_past_the_table():
    # 256 pairs p001 は q001, q001 は p001, ... fill NamePairs; the registration adds a 257th
    # (ひろし, あなた), which is left out. The build still reads to the end of the text, so its
    # last candidate line is あなたの名前 は ☆ひろし (the line after the pair of ☆ lines that is
    # none), and InputWords(1) is あなたの名前 at the first turn. Seed 3.
    run = Run(registering=True)
    pairs = []
    for n in range(1, 257):
        pairs += ["p%03d　は　q%03d" % (n, n), "q%03d　は　p%03d" % (n, n)]
    knowledge = ["ぽにるん　すき　あなたの名前", "p256　すき　x", "ひろし　すき　x"] + pairs
    registration = ["ひろし　は　あなた", "あなた　は　ひろし", "☆ひろし　は　あなたの名前",
                    "あなたの名前　は　☆ひろし"]
    # d0 = 0.1134 likes: the one candidate; d1 picks it; d2 = 0.6130: ending 6.
    run.say("ぽにるん　すき　あなたの名前　" + ENDINGS[6], "あなたの名前　は　なに　ですか？")
    run.type("ひみつ")
    run.say(LIKES_LEARNED)
    # Pattern (q256, すき, empty), no chains: p256 すき x fits through the 256th pair.
    # d3 = 0.0729: ending 0.
    run.type("q256　すき　なに　でしょうか？")
    run.say("q256　すき　x、", "１個の文　が　一致する　" + ENDINGS[0])
    # d4 = 0.2164 likes: no candidate (q256 and ＊). Typed わたし becomes あなた; ひろし すき x
    # would fit only through the pair that did not fit into the table.
    run.type("わたし　すき　なに　でしょうか？")
    run.say("ぽにるん　知らない　そんなはなし～。　教えちくり～")
    run.end_of_input()  # d5 = 0.6362
    write_case("name_pairs_past_the_table", 3, knowledge, run,
               learned=registration + ["あなたの名前　は　ひみつ"], new_user=True)


@case
def lone_clause_predicate_past_column_256():
    # 300 sentences Ａ は 1 to Ａ は 300, and Ｃ は 「270 は Ｂ」. Seed 1; no stored like.
    run = Run()
    knowledge = ["Ａ　は　%d" % n for n in range(1, 301)] + ["Ｃ　は　「270 は Ｂ」"]
    # The subject is a question word: the clause is seeded alone as the predicate, rows 0
    # (" 0", the clause), 1 ("2", Ａ) and 2 ("0", Ｂ). Row 1 widens to Ａ, 1, ..., 300 (columns 1
    # to 301), row 2 stays Ｂ; row 0 gets the combinations 「Ａ は Ｂ」, 「1 は Ｂ」, ...,
    # 「300 は Ｂ」. Columns 0 to 256 of row 0 move to row 1: the predicate list is 「Ａ は Ｂ」,
    # 「1 は Ｂ」 to 「255 は Ｂ」, then what row 1 held from column 257 on: 256 to 300.
    # KeySlots (empty, は, *): Ａ は 256 to Ａ は 300 fit, 45 rows; Ｃ's 「270 は Ｂ」 is not in
    # the list. d0 likes; d1 = 0.7458 draws row 33 (Ａ は 289); d2 = 0.9710: ending 9.
    run.type("だれ　は　「Ａ は Ｂ」　ですか？")
    run.say("Ａ　は　「Ａ は Ｂ」　" + ENDINGS[9])
    run.end_of_input()
    write_case("lone_clause_predicate_past_column_256", 1, knowledge, run)


def main():
    names = sys.argv[1:] or list(CASES)
    for name in names:
        CASES[name]()


if __name__ == "__main__":
    main()
