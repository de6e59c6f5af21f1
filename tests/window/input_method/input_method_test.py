#!/usr/bin/python3
"""Japanese typed into the window through a real input method (anthy under IBus or fcitx5) on a
virtual X display, as a user types it: what the window draws and what the line holds.

input_method_test.py PONIRUN ibus|fcitx5 DISPLAY_NUMBER CAPTURE_DIR [unittest options]
The display is the first free one from DISPLAY_NUMBER on; a failed check keeps its capture in
CAPTURE_DIR and prints the row typed into.
Exits 77 (skipped) when the framework, its anthy engine or the X tools are not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import ime_session
from ime_session import Capture, Environment

PONIRUN, FRAMEWORK, DISPLAY_NUMBER, CAPTURES = sys.argv[1:5]
WAIT_S = 30
NAME_ROW = 10  # the name prompt "＞" stands in columns 7 and 8 of row 10
FIRST = 9      # the first column typed there


def ink_beside_caret(picture, first, last):
    """The ink of cells first to last of the row typed into, but for their first two pixel
    columns, where the caret's bar stands when it is before them."""
    return {(x, y) for x, y in picture.ink(NAME_ROW, first, last) if x >= 2}


class InputMethodTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ime = Environment(FRAMEWORK, int(DISPLAY_NUMBER))

    @classmethod
    def tearDownClass(cls):
        cls.ime.stop()

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="ponirun-typed-")
        self.file = os.path.join(self.work, "x.dta")
        self.start_program()
        if FRAMEWORK == "fcitx5":
            # A window whose connection to fcitx5 came before fcitx5 could serve it keeps Latin
            # letters for its whole life (seen under load for the first window of a session):
            # such a window is closed and another opened, until one composes.
            deadline = time.monotonic() + 4 * WAIT_S
            while not self.switch_fcitx5_to_anthy(WAIT_S):
                self.assertLess(time.monotonic(), deadline, "fcitx5 never switched to anthy")
                self.app.kill()
                self.app.wait()
                if os.path.exists(self.file):
                    os.remove(self.file)
                self.start_program()

    def start_program(self):
        """The program's window on a fresh file, shown and at its name prompt."""
        self.app = subprocess.Popen(
            [PONIRUN, "--window", "--scale", "1", "--seed", "3", "--file", self.file],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=self.ime.env)
        deadline = time.monotonic() + WAIT_S
        while True:
            found = self.ime.run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid),
                                 stdout=subprocess.PIPE, text=True).stdout.split()
            if found:
                break
            self.assertLess(time.monotonic(), deadline, "the window never opened")
            time.sleep(0.1)
        self.window = found[0]
        self.ime.run("xdotool", "windowactivate", "--sync", self.window, check=True)
        self.shots = 0
        # The name prompt: its "＞" drawn and the caret after it.
        self.wait_for("the name prompt", lambda c: c.ink(NAME_ROW, 7, 8) and not c.ink(NAME_ROW, 9, 20))

    def switch_fcitx5_to_anthy(self, seconds):
        """fcitx5 starts each window's input in Latin letters, and its remote tells no state
        here: switch, type a, and see whether あ is composed, until it is or `seconds` have
        passed. Whether it was."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.ime.run("fcitx5-remote", "-o")
            self.keys("a")
            typed = self.wait_for("a typed or composed", lambda c: c.ink(NAME_ROW, 9, 10))
            composed = typed.underlined(NAME_ROW, 9)
            self.keys("Escape" if composed else "BackSpace")
            self.wait_for("the line empty again", lambda c: not c.ink(NAME_ROW, 9, 10))
            if composed:
                return True
        return False

    def tearDown(self):
        self.app.kill()
        self.app.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def capture(self):
        shot = self.ime.run("import", "-window", self.window, "-depth", "8", "rgb:-",
                            stdout=subprocess.PIPE, check=True, timeout=WAIT_S)
        return Capture(shot.stdout)

    def wait_for(self, what, condition):
        """The first capture in which `condition` holds; on a time-out the last one is kept
        and the row typed into is shown."""
        deadline = time.monotonic() + WAIT_S
        while True:
            picture = self.capture()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                os.makedirs(CAPTURES, exist_ok=True)
                name = os.path.join(CAPTURES, f"{FRAMEWORK}-{self.id().split('.')[-1]}.png")
                self.ime.run("import", "-window", self.window, name)
                self.fail(f"never seen: {what} (capture kept in {name}); row {NAME_ROW}:\n"
                          + picture.row_picture(NAME_ROW))
            time.sleep(0.1)

    def keys(self, *keys):
        self.ime.run("xdotool", "key", "--delay", "80", *keys, check=True)

    def typed(self, romaji):
        self.keys(*romaji)

    def composed_columns(self, picture):
        return [c for c in range(FIRST, 81) if picture.underlined(NAME_ROW, c)]

    def test_a_long_composition_is_drawn_whole(self):
        # 13 kana: 26 cells, more than one of SDL's pieces.
        self.typed("ponirunnsukininnjinndesuka")
        self.wait_for("26 composed cells from column 9",
                      lambda c: self.composed_columns(c) == list(range(FIRST, FIRST + 26)))

    def test_composing_in_mid_line_pushes_the_rest_on(self):
        self.typed("suki")
        self.keys("Return")  # commits すき; the line stays
        before = self.wait_for("すき typed", lambda c: c.ink(NAME_ROW, 9, 12)
                               and not self.composed_columns(c))
        # The caret's bar stands on す once it is pushed on.
        suki = ink_beside_caret(before, 9, 12)
        self.keys("Home")
        self.typed("kana")
        self.wait_for("かな composed in columns 9 to 12 and すき after it in 13 to 16",
                      lambda c: self.composed_columns(c) == [9, 10, 11, 12]
                      and ink_beside_caret(c, 13, 16) == suki)

    def test_the_clause_being_converted_is_marked(self):
        self.typed("kyouhaame")
        self.wait_for("きょうはあめ composed", lambda c: len(self.composed_columns(c)) == 12)
        self.keys("space")
        first = self.wait_for("a first clause in reverse video, a composed clause after it",
                              lambda c: c.reverse(NAME_ROW, FIRST) and self.composed_columns(c))
        first_clause = [c for c in range(FIRST, FIRST + 12) if first.reverse(NAME_ROW, c)]
        self.keys("Right")
        self.wait_for("the next clause in reverse video, the first one not",
                      lambda c: not c.reverse(NAME_ROW, FIRST)
                      and c.reverse(NAME_ROW, first_clause[-1] + 1))

    @unittest.skipIf(FRAMEWORK == "fcitx5", "SDL passes no caret from fcitx5")
    def test_the_caret_moves_inside_the_composition(self):
        self.typed("kana")
        at_end = self.wait_for("かな composed", lambda c: self.composed_columns(c) == [9, 10, 11, 12])
        self.keys("Left")
        # The caret's bar goes from before column 13 to before column 11: only those pixels change.
        bars = {(x, y) for x in (80, 81, 96, 97) for y in range(16 * (NAME_ROW - 1), 16 * NAME_ROW)}

        def moved(c):
            changed = {(x, y) for y in range(16 * (NAME_ROW - 1), 16 * NAME_ROW) for x in range(640)
                       if c.pixel(x, y) != at_end.pixel(x, y)}
            return changed and changed <= bars and any(x in (80, 81) for x, _ in changed)
        self.wait_for("the caret's bar before な", moved)

    def test_line_keys_reach_the_line_when_nothing_is_composed(self):
        self.typed("suki")
        self.keys("Return")
        self.wait_for("すき typed", lambda c: c.ink(NAME_ROW, 9, 12) and not self.composed_columns(c))
        self.keys("ctrl+u")
        self.wait_for("the line cleared, nothing composed",
                      lambda c: not c.ink(NAME_ROW, 9, 20) and not self.composed_columns(c))

    def test_line_keys_reach_the_line_after_shift_was_used_in_a_composition(self):
        # fcitx5 takes the release of a Shift pressed while it composes: the keys after it are
        # still the line's, Ctrl-U no Ctrl-Shift-U (fcitx5's Unicode input, "U+").
        shift_uses = {"a capital, typed in Latin letters": ["k", "a", "shift+s", "u", "k", "i"],
                      "a question mark": ["d", "e", "s", "u", "k", "a", "shift+question"]}
        for use, keys in shift_uses.items():
            with self.subTest(use):
                self.keys(*keys, "Return")
                self.wait_for("the line typed", lambda c: c.ink(NAME_ROW, 9, 14)
                              and not self.composed_columns(c))
                self.keys("ctrl+u")
                self.wait_for("the line cleared, nothing composed",
                              lambda c: not c.ink(NAME_ROW, 9, 30) and not self.composed_columns(c))
        self.typed("suki")
        self.keys("Return")
        before = self.wait_for("すき typed", lambda c: c.ink(NAME_ROW, 9, 12)
                               and not self.composed_columns(c))
        # Ctrl-A goes to the line's start, where か is typed in front of すき.
        suki = ink_beside_caret(before, 9, 12)
        self.keys("ctrl+a")
        self.typed("ka")
        self.keys("Return")
        self.wait_for("か typed at the start, すき after it",
                      lambda c: c.ink(NAME_ROW, 9, 10) and ink_beside_caret(c, 11, 14) == suki
                      and not self.composed_columns(c))

if __name__ == "__main__":
    ime_session.main(FRAMEWORK, sys.argv[5:])
