#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/ (CP932 bytes).

Run it again after changing a seed; the files are committed. Regression cases found by the
fuzzers live beside the seeds as regression-*.bin and are not written here.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
CAPACITY = 10241


def sjis(text):
    return text.encode("cp932")


def header(name=None):
    """The 88-byte header: the new-user marker, or the name with its length byte."""
    head = bytearray(88)
    head[21:23] = b"\x82\x77"
    if name is not None:
        raw = sjis(name)
        head[20] = len(raw)
        head[21:21 + len(raw)] = raw
    return bytes(head)


def lines(*sentences):
    return b"".join(sjis(s) + b"\r\n" for s in sentences)


KNOWN = lines(
    "ぽにるん　は　うさぎ", "うさぎ　は　どうぶつ", "どうぶつ　すき　にんじん",
    "わたし　すき　にんじん", "わたし　だいすき　おひるね", "にんじん　は　やさい",
    "やあ　は　＠あいさつ", "＠あいさつ　は　やっほー！", "＠あいさつ　は　こんにちは～",
    "ぽにちゃん　は　ぽにるん", "ぽにるん　は　ぽにちゃん", "ゆうき　は　あなた",
    "あなた　は　ゆうき", "☆ゆうき　は　あなたの名前", "あなたの名前　は　☆ゆうき",
    "「鳥 は 空をとぶ」　は　ほんと", "鳥　は　空をとぶ")


def near_capacity():
    rng = random.Random(7)
    text = bytearray()
    while True:
        line = lines("ことば%d　は　もの%d" % (rng.randrange(10000), rng.randrange(100)))
        if len(text) + len(line) > CAPACITY - 20:
            return bytes(text)
        text += line


def knowledge_load_seeds():
    rng = random.Random(1)
    return {
        "empty": b"",
        "one_byte": b"\x00",
        "short_87": bytes(rng.randrange(256) for _ in range(87)),
        "header_only": header(),
        "header_one_byte": header() + b"A",
        "returning": header("ゆうき") + KNOWN,
        "long_name": header("じゅげむじゅげむごこうのすりきれかいじゃりすいぎょの"),
        "name_length_255": header("ゆうき")[:20] + b"\xff" + header("ゆうき")[21:] + KNOWN,
        "last_line_unended": header("ゆうき") + KNOWN + sjis("ねこ　は　どうぶつ"),
        "last_line_lone_cr": header("ゆうき") + KNOWN + sjis("ねこ　は　どうぶつ") + b"\r",
        "six_words": header("ゆうき") + lines("Ａ　Ｂ　Ｃ　Ｄ　Ｅ　Ｆ　Ｇ", "Ａ　は　Ｂ"),
        "empty_lines": header("ゆうき") + b"\r\n\r\n" + KNOWN + b"\r\n\r\n",
        "nul_bytes": header("ゆうき") + b"\x00" * 40 + KNOWN + b"\x00\x00\x00",
        "trailing_separator": header("ゆうき") + lines("Ａ　は　Ｂ　", "Ｂ　は　Ａ"),
        "garbage": header() + bytes(rng.randrange(256) for _ in range(2000)),
        "near_capacity": header("ゆうき") + near_capacity(),
        "over_capacity": header("ゆうき") + near_capacity() + lines("もう　は　いっぱい") * 20,
        "over_capacity_no_line_end": header("ゆうき") + b"\x82\xa0" * 6000,
        "many_pairs": header("ゆうき") + b"".join(
            lines("Ｐ%d　は　Ｑ%d" % (i, i), "Ｑ%d　は　Ｐ%d" % (i, i)) for i in range(300)),
    }


def line_input_seeds():
    return {
        "words": sjis("　あなた　は　だれ　"),
        "ascii_blanks": b"  abc  ",
        "full_width_comma": sjis("ａ，ｂ"),
        "empty": b"",
        "quoted": b'"a, b"',
        "quoted_then_blanks": sjis('"a b"　 \t'),
        "quoted_then_text": b'"a" b',
        "unterminated_quote": b'  "abc',
        "comma": b"a,b",
        "trailing_comma": sjis("あ　,"),
        "lead_byte_before_comma": b"\x81,x",
        "lone_lead_byte": b"abc\x81",
        "tab_and_lf": b"\t\na\t",
    }


ENTER, BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, CLEAR_LINE = range(0xF0, 0xF8)
END_OR_DELETE, REFUSED, TWO_BYTES = 0xF9, 0xFD, 0xFE


def keys(column, *parts):
    """A key script: the start column, then characters (str, typed one by one) and keys."""
    script = bytearray([column - 1])
    for part in parts:
        if isinstance(part, int):
            script.append(part)
            continue
        for character in part:
            raw = sjis(character)
            script += bytes([TWO_BYTES]) + raw if len(raw) == 2 else raw
    return bytes(script)


def line_editor_seeds():
    return {
        "plain": keys(1, "abc", ENTER),
        "wide_at_column_80": keys(80, "あ" * 130, ENTER),
        "edits": keys(7, "abc", LEFT, LEFT, "あ", BACKSPACE, HOME, DELETE, END, RIGHT, "い", ENTER),
        "lone_lead_byte": bytes([5, 0x81]) + b"a" + bytes([ENTER]),
        "clear_and_refuse": keys(9, "ことば", CLEAR_LINE, "x", REFUSED, "y", ENTER, END_OR_DELETE),
        "too_long": keys(1, "x" * 300, ENTER),
        "scrolling": keys(70, *(["ab", ENTER] * 20)),
        "paste": bytes([1, 0xFF]) + sjis("あa") + bytes([LEFT, BACKSPACE, ENTER]),
    }


def turn(new_user, text, *typed, utf8=False):
    encode = (lambda t: t.encode("utf-8")) if utf8 else sjis
    flags = (1 if new_user else 0) | (2 if utf8 else 0)
    return bytes([flags]) + text + b"\f" + b"".join(encode(t) + b"\n" for t in typed)


def turns_seeds():
    return {
        "registration": turn(True, KNOWN, "たろう", "たろう　は　だれ？"),
        "registration_empty_name": turn(True, b"", "", "おぼえて　あ　は　い"),
        "truth_question": turn(False, KNOWN, "ぽにるん　すき　にんじん　なのです？", "はい"),
        "general_question": turn(False, KNOWN, "ぽにるん　は　なに　？", "だれ　すき　にんじん　？"),
        "full_match": turn(False, KNOWN, "ぽにるん　は　なに　でしょうか？"),
        "reason": turn(False, KNOWN, "どうして　鳥　は　空をとぶ　の？", "はい", "いいえ"),
        "statement": turn(False, KNOWN, "ねこ　は　かわいい", "はい", "ねこ　は　かわいい", "いいえ"),
        "clause": turn(False, KNOWN, "「鳥 は 空をとぶ」　は　ほんと　なの？", "「a は b」　は　c"),
        "remember": turn(False, KNOWN, "おぼえて　ねこ　は　どうぶつ", "おぼえて　ねこ　は　どうぶつ",
                         "おぼえて　Ａ　Ｂ　Ｃ　Ｄ　Ｅ　Ｆ　Ｇ"),
        "interjection": turn(False, KNOWN, "やあ", "やあ", "ふむ", "ふむ"),
        "help": turn(False, KNOWN, "？", "文法？", "", "ばいばい"),
        "pronouns": turn(False, KNOWN, "ぼく　は　だれ？", "きみ　すき　なに　？"),
        "unended_text": turn(False, KNOWN + sjis("ねこ　は　どうぶつ"), "おぼえて　いぬ　は　どうぶつ"),
        "near_capacity": turn(False, near_capacity(), "おぼえて　ことばのひとつ　は　これ　です",
                              "おぼえて　さらに　もうひとつ　だよ"),
        "empty_text": turn(False, b"", "おぼえて　あ　は　い", "あ　は　なに　？"),
        "short_clause_parts": turn(False, KNOWN, "a b c　は　ほんと　なの？", "x y　は　「p q r」", "「 」　すき　a b c",
                                   "なに　は　x y z　？", "どうして　a b c　は　d e f　の？", "はい"),
        "reason_only_itself": turn(False, lines("鳥　は　空をとぶ"), "どうして　鳥　は　空をとぶ　の？", "はい",
                                   "どうして　鳥　は　空をとぶ　の？", "いいえ"),
        "long_remember": turn(False, KNOWN, "おぼえて　" + "　".join("Ｗ%d" % i for i in range(40)),
                              "Ｗ0　Ｗ1　Ｗ2　Ｗ3　Ｗ4？", "Ｗ0　Ｗ1　なに　？"),
        "utf8_registration": turn(True, KNOWN, "〜たろう‖", "おぼえて　−　は　¢£¬", "𝄞　は　なに　？",
                                  utf8=True),
        "utf8_garbage_text": turn(False, bytes(range(256)) * 4 + b"\r\n",
                                  "ぽにるん　は　なに　？", "おぼえて　\x7f　は　ｱｲｳ", utf8=True),
        # The tables' limits: more chain entries than a row's 511 columns, more fitting
        # sentences than the 512 rows of Matches, more likes candidates than those rows.
        "wide_chain": turn(False, lines(*("ぽ　は　Ｘ%d" % i for i in range(600))),
                           "ぽ　すき　にんじん　なのです？", "ぽ　は　なに　？", "なに　は　Ｘ1　？"),
        "deep_chain": turn(False, lines(*("Ｙ%d　は　Ｙ%d" % (i, i + 1) for i in range(600))),
                           "Ｙ0　は　Ｙ599　なの？", "Ｙ599　は　Ｙ0　なの？"),
        "many_matches": turn(False, lines(*("Ａ　すき　Ｂ%d" % i for i in range(700))),
                             "Ａ　すき　なに　？", "だれ　すき　Ｂ1　？", "Ａ　すき　なに　でしょうか？"),
        "many_likes": turn(False, lines(*("わたし　すき　Ｌ%d" % i for i in range(700))),
                           "こんにちは", "Ｌ1　は　いい", "はい", "Ｌ2"),
        "many_interjections": turn(False, lines(*(["やあ　は　＠あ"] + ["＠あ　は　Ｒ%d" % i for i in range(700)])),
                                   "やあ", "やあ"),
    }


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name + ".bin"), "wb") as out:
            out.write(data)


write("knowledge_load", knowledge_load_seeds())
write("line_input", line_input_seeds())
write("line_editor", line_editor_seeds())
write("turns", turns_seeds())
