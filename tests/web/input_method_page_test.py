#!/usr/bin/python3
"""Japanese typed into the page through a real input method: Chromium (not headless) on a
virtual X display with IBus or fcitx5 and anthy (GTK_IM_MODULE), the composition mirrored on
the canvas at the caret while the field keeps its own.

input_method_page_test.py SITE_DIR ibus|fcitx5 DISPLAY_NUMBER
Exits 77 (skipped) when the framework, its anthy engine or the X tools are not installed.
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)),
                                "../window/input_method"))
from browser import serve_site  # noqa: E402
import ime_session  # noqa: E402
from ime_session import Environment  # noqa: E402
from selenium import webdriver  # noqa: E402

SITE, FRAMEWORK, DISPLAY_NUMBER = sys.argv[1:4]
WAIT_S = 60
NAME_ROW = 10  # the name prompt "＞" stands in columns 7 and 8 of row 10


class PageInputMethodTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ime = Environment(FRAMEWORK, int(DISPLAY_NUMBER))
        os.environ.update(cls.ime.env)  # the browser's driver passes it on
        cls.server, cls.address = serve_site(SITE)
        options = webdriver.ChromeOptions()
        for argument in ["--window-size=1400,1000", "--disable-gpu"]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        cls.browser = webdriver.Chrome(options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.ime.stop()

    def wait_for(self, what, condition):
        deadline = time.monotonic() + WAIT_S
        while not condition():
            if time.monotonic() > deadline:
                row = self.browser.execute_script(
                    "return document.getElementById('screen-text').textContent.split('\\n')[9] || ''")
                self.fail(f"never seen: {what}; the canvas's row {NAME_ROW} underlined in "
                          f"cells {self.underlined()}, its text {row!r}")
            time.sleep(0.1)

    def underlined(self):
        """The cells of the name's row whose bottom pixel line is white on the canvas (but for
        the first two pixels, where the caret's bar may stand)."""
        line = self.browser.execute_script(
            "return Array.from(document.getElementById('screen').getContext('2d')"
            f".getImageData(0, {16 * NAME_ROW - 1}, 640, 1).data)")
        return [c + 1 for c in range(80)
                if all(line[4 * (8 * c + x):4 * (8 * c + x) + 3] == [255, 255, 255]
                       for x in range(2, 8))]

    def keys(self, *keys):
        self.ime.run("xdotool", "key", "--delay", "80", *keys, check=True)

    def test_the_composition_is_mirrored_on_the_canvas_at_the_caret(self):
        self.browser.get(self.address + "?seed=3")
        self.wait_for("the name prompt", lambda: self.browser.execute_script(
            "return (document.getElementById('screen-text').textContent.split('\\n')[9] || '')"
            ".trim() === '＞'"))
        self.browser.execute_script("document.getElementById('line').focus()")
        for _ in range(int(WAIT_S / 2)):
            if FRAMEWORK == "fcitx5":
                self.ime.run("fcitx5-remote", "-o")
            self.keys("h", "a", "n", "a", "k", "o")
            try:
                self.wait_for("はなこ composed in cells 9 to 14 of the canvas",
                              lambda: self.underlined() == list(range(9, 15)))
                break
            except AssertionError:
                if self.browser.execute_script("return document.getElementById('line').value"):
                    raise  # composed in the field, not on the canvas
                self.keys("ctrl+u")  # typed as Latin letters: the input method was not on yet
        # The field keeps its own composition for the candidate window.
        self.assertEqual(self.browser.execute_script(
            "return document.getElementById('line').value"), "はなこ")
        self.keys("Escape")
        self.wait_for("the composition gone from the canvas", lambda: not self.underlined())


if __name__ == "__main__":
    ime_session.main(FRAMEWORK, sys.argv[4:])
