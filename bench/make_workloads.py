#!/usr/bin/env python3
"""Writes the three benchmark workloads: bench/workloads/NAME/{knowledge.dta,script.txt}.

    make_workloads.py [OUT_DIR]        (default: the workloads folder next to this file)

realistic        about 300 everyday sentences and 20 name pairs;
longest_chains   a "は" chain that gives subject and predicate lists of 511 entries each,
                 the text area filled to capacity;
most_name_pairs  256 name pairs (the registration's included), a chain through the names and
                 words holding names, the text area filled to capacity;
no_sentences     the same user's knowledge file without any sentence (no script): the
                 yardstick of a whole run.

Each script (UTF-8, one typed line a line) asks every form of sentence: yes/no questions,
question-word questions of both kinds, "でしょうか？" questions of both forms, statements
known, confirmed and refused, reason questions with "は" and another verb; an interjection;
an utterance that mentions a like, with the answer to the likes follow-up; the help texts and a
remember-command; and ends with the farewell. The files are the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "transcripts"))
from make_dta import knowledge_file  # noqa: E402

TEXT_CAPACITY = 10241
USER = "たろう"
SEP = "　"
# Left free in a full text area, so that the sentences a script teaches still fit.
ROOM_FOR_LEARNING = 160


def registration(name):
    return [f"{name}　は　あなた", f"あなた　は　{name}", f"☆{name}　は　あなたの名前", f"あなたの名前　は　☆{name}"]


def size(lines):
    return sum(len(line.encode("cp932")) + 2 for line in lines)


def fill(lines, filler, capacity=TEXT_CAPACITY - ROOM_FOR_LEARNING):
    """Adds filler lines in turn while they fit."""
    used = size(lines)
    for line in filler:
        need = len(line.encode("cp932")) + 2
        if used + need > capacity:
            break
        lines.append(line)
        used += need
    return lines


KATAKANA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ"


def kana_words(count, prefix=""):
    """Distinct two-katakana words (with an optional prefix), never a question word."""
    words = []
    for a in KATAKANA:
        for b in KATAKANA:
            words.append(prefix + a + b)
            if len(words) == count:
                return words
    raise ValueError("not enough words")


# What every workload stores besides its own sentences: likes, an interjection and facts the
# script's reason and statement turns use.
COMMON = [
    "わたし　すき　タピオカ",
    "タピオカ　は　おいしい",
    "わたし　だいすき　おひるね",
    "やあ　は　＠あいさつ",
    "＠あいさつ　は　こんにちは～",
    "＠あいさつ　は　やっほー！",
    "ねこ　すき　さかな",
    "とり　は　どうぶつ",
    "どうぶつ　は　いきもの",
    "とり　すき　むし",
    "とり　は　そらをとぶ",
]


def script(subject, predicate, middle, other):
    """The typed lines: every sentence form around the workload's own words."""
    return [
        f"{subject}　すき　{predicate}　なのです？",  # yes/no, through both chains
        f"{subject}　は　{predicate}　なの？",  # yes/no with "は": every chain link fits
        f"{subject}　すき　ラーメン　なの？",  # yes/no, nothing supports it
        f"{subject}　すき　なに　なのです？",  # question word for the object
        f"だれ　すき　{predicate}　なのです？",  # question word for the subject
        f"{middle}　は　なに　でしょうか？",  # subject は question-word form
        f"なに　すき　{other}　でしょうか？",  # the other form
        "ねこ　すき　さかな",  # a known statement
        f"{subject}　すき　ほね",  # unknown: confirmed and learned
        "うん",
        f"{subject}　きらい　ピーマン",  # unknown: refused
        "いいえ",
        f"どうして　{subject}　は　{predicate}　なの？",  # reason of a "は" statement
        "どうして　とり　すき　むし　なの？",  # reason of another verb
        f"どうして　{subject}　すき　{other}　なの？",  # reason question about the chains
        "やあ",  # an interjection
        "タピオカ　は　おいしい",  # a known statement that mentions a like: the follow-up asks
        "のみもの　です",  # the answer to the follow-up
        "？",
        "文法？",
        "おぼえて　かめ　すき　レタス",
        "ばいばい",
    ]


def realistic():
    animals = ["いぬ", "ねこ", "うさぎ", "くま", "きつね", "たぬき", "ぞう", "きりん", "ぱんだ", "りす",
               "かめ", "かえる", "ひつじ", "うま", "うし", "ぶた", "さる", "ねずみ", "しか", "らいおん"]
    foods = ["にんじん", "りんご", "みかん", "ばなな", "いちご", "ぶどう", "もも", "めろん", "すいか", "ケーキ",
             "クッキー", "チョコ", "プリン", "だんご", "おにぎり", "パン", "ごはん", "カレー", "やきそば", "ミルク"]
    places = ["もり", "うみ", "やま", "かわ", "まち", "がっこう", "こうえん", "いえ", "のはら", "どうぶつえん"]
    people = ["はなこ", "けんた", "ゆうこ", "まさお", "さくら", "ひろし", "あきこ", "だいち", "みどり", "こうじ",
              "ともこ", "しんじ", "えりか", "たけし", "なおみ", "じろう", "まゆみ", "さとし", "あやか"]
    lines = registration(USER) + COMMON
    for person in people:  # nicknames: 19 pairs and the registration's
        nick = person[:2] + "ちゃん"
        lines += [f"{person}　は　{nick}", f"{nick}　は　{person}"]
    for i, animal in enumerate(animals):
        lines.append(f"{animal}　は　どうぶつ")
        lines.append(f"{animal}　すむ　{places[i % len(places)]}")
        for k in range(4):
            lines.append(f"{animal}　すき　{foods[(i * 3 + k) % len(foods)]}")
        lines.append(f"{animal}　きらい　{foods[(i * 7 + 5) % len(foods)]}")
    for i, food in enumerate(foods):
        lines.append(f"{food}　は　{'やさい' if i < 3 else 'くだもの' if i < 9 else 'おかし' if i < 14 else 'たべもの'}")
    lines += ["やさい　は　たべもの", "くだもの　は　たべもの", "おかし　は　たべもの", "ぽにるん　は　うさぎ",
              "ぽにるん　きらい　ピーマン",
              "いぬ　すき　ねこ"]
    for i, person in enumerate(people):
        lines.append(f"{person}　すき　{foods[(i * 5) % len(foods)]}")
        lines.append(f"{person}　すむ　{places[i % len(places)]}")
        lines.append(f"{person}のいぬ　は　いぬ")
        lines.append(f"{person}　すき　{animals[i]}")
        lines.append(f"{person}　いく　{places[(i + 3) % len(places)]}")
    return lines, script("はなこのいぬ", "いきもの", "りんご", "にんじん")


def longest_chains():
    words = kana_words(512)
    # words[0] is everything after it, words[511] is what everything before it is: seeding
    # the two ends gives a subject list and a predicate list of 511 entries each.
    chain = [f"{words[i]}　は　{words[i + 1]}" for i in range(511)]
    lines = registration(USER) + COMMON + chain
    filler = []
    for i in range(400):
        a, b = words[(i * 37) % 512], words[(i * 101 + 7) % 512]
        filler.append(f"{a}　{'すき' if i % 3 else 'きらい'}　{b}")
    return fill(lines, filler), script(words[0], words[511], words[256], words[300])


def kanji(count):
    """Distinct one-character words, from the start of the first kanji level."""
    chars = []
    for code in range(0x8940, 0x9FFD):
        if (code & 0xFF) < 0x40 or (code & 0xFF) in (0x7F, 0xFD, 0xFE, 0xFF):
            continue
        try:
            chars.append(bytes([code >> 8, code & 0xFF]).decode("cp932"))
        except UnicodeDecodeError:
            continue
        if len(chars) == count:
            return chars
    raise ValueError("not enough characters")


def most_name_pairs():
    names = kanji(255)
    nicks = ["ン" + name for name in names]
    lines = registration(USER)  # the registration's pair is the 256th
    for name, nick in zip(names, nicks):
        lines += [f"{name}　は　{nick}", f"{nick}　は　{name}"]
    lines += COMMON
    filler = []
    for i in range(200):
        # a chain through words holding nicknames, and likes between words holding the names,
        # which fit the chain's words through the pairs
        filler.append(f"{nicks[i]}のとも　は　{nicks[i + 1]}のとも")
        filler.append(f"{names[i + 3]}のとも　すき　{names[i]}のとも")
    chain_end = 0
    lines = fill(lines, filler)
    while f"{nicks[chain_end + 1]}のとも" in "".join(lines):
        chain_end += 1
    return lines, script(f"{nicks[0]}のとも", f"{nicks[chain_end]}のとも", f"{nicks[chain_end // 2]}のとも",
                         f"{names[1]}のとも")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "workloads")
    for name, make in (("realistic", realistic), ("longest_chains", longest_chains), ("most_name_pairs", most_name_pairs)):
        lines, typed = make()
        folder = os.path.join(out_dir, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "knowledge.dta"), "wb") as out:
            out.write(knowledge_file(USER, lines))
        with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as out:
            out.write("".join(line + "\n" for line in typed))
        print(f"{name}: {len(lines)} sentences, {size(lines)} bytes of text, {len(typed)} typed lines")
    # The yardstick of a whole run: the same user with no sentences at all.
    os.makedirs(os.path.join(out_dir, "no_sentences"), exist_ok=True)
    with open(os.path.join(out_dir, "no_sentences", "knowledge.dta"), "wb") as out:
        out.write(knowledge_file(USER, []))


if __name__ == "__main__":
    main()
