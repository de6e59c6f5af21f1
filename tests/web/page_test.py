#!/usr/bin/python3
"""The page in headless Chromium: the dialogue read from #screen-text against the transcript
cases, the downloaded knowledge file and the screen against the native program's, the checks of
an upload, a second tab and a browser that keeps nothing.

page_test.py SITE_DIR NATIVE_PROGRAM CASES_DIR [unittest options]
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from browser import open_browser, serve_site
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SITE, NATIVE, CASES = sys.argv[1:4]
WAIT_S = 20
WINDOW_ROWS = range(6, 22)  # rows 7 to 22 of the screen, 0-based


def read_case(name):
    folder = os.path.join(CASES, name)

    def read(file, mode="rb"):
        with open(os.path.join(folder, file), mode) as f:
            return f.read()
    return {
        "folder": folder,
        "seed": read("seed", "r").strip(),
        "lines": read("input.txt").decode("utf-8").split("\n")[:-1],
        "expected": read("expected.txt").decode("utf-8").split("\n"),
        "expected_dta": read("expected.dta"),
        "knowledge": os.path.join(folder, "knowledge.dta"),
    }


def run_native(case, work, screenshot=None):
    """The native program's plain run of a case: its knowledge file afterwards."""
    file = os.path.join(work, "native.dta")
    shutil.copyfile(case["knowledge"], file)
    args = [NATIVE, "--plain", "--seed", case["seed"], "--file", file]
    if screenshot:
        args += ["--screenshot", screenshot]
    with open(os.path.join(case["folder"], "input.txt"), "rb") as stdin:
        subprocess.run(args, stdin=stdin, stdout=subprocess.DEVNULL, check=True, timeout=30)
    with open(file, "rb") as f:
        return f.read()


def png_pixels(path):
    """The RGB bytes of a PNG file."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout


def window_before_line(case, n):
    """The lines of the transcript up to the prompt of the case's line n (0-based), which the
    window ends with when that line is asked for."""
    lines = case["expected"]
    prompts = [i for i, line in enumerate(lines) if i > 0 and line.startswith("      ＞")]
    return [line.rstrip() for line in lines[:prompts[n]]] + ["      ＞"]


def ends_at_end_of_input(case):
    """Whether the case's input ends without a farewell line (the run ends at its end)."""
    return sum(1 for line in case["expected"][1:] if line.startswith("      ＞")) > len(case["lines"])


class PageTest(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server, cls.base = serve_site(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="ponirun-page-")
        self.downloads = os.path.join(self.work, "downloads")
        os.mkdir(self.downloads)
        self.browser = self.open_browser()

    def tearDown(self):
        self.browser.quit()
        if os.environ.get("PONIRUN_KEEP_PAGE_TEST"):
            print("kept in", self.work)
        else:
            shutil.rmtree(self.work)

    def open_browser(self, script_before_load=None):
        return open_browser(self.downloads, script_before_load)

    # Reading the page.

    def screen_rows(self, browser=None):
        text = (browser or self.browser).execute_script(
            "return document.getElementById('screen-text').textContent")
        return text.split("\n")

    def window_rows(self, browser=None):
        """Rows 7 to 22 without the status mark at the window's top right, which the
        transcript of a plain run does not hold."""
        rows = self.screen_rows(browser)
        if len(rows) <= WINDOW_ROWS[-1]:
            return []
        return [re.sub(r"\s*【[^】]*】$", "", rows[i]).rstrip() for i in WINDOW_ROWS]

    def wait_until(self, condition, what):
        deadline = time.time() + WAIT_S
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.05)
        self.fail("waited in vain for " + what + "; the screen:\n" +
                  "\n".join(self.screen_rows()))

    def wait_for_window(self, lines, browser=None):
        """Until the window's last lines are `lines` (the last of them the prompt)."""
        shown = min(len(lines), len(WINDOW_ROWS))

        def showing():
            rows = self.window_rows(browser)
            filled = [i for i, row in enumerate(rows) if row]
            if not filled:
                return False
            end = filled[-1] + 1
            return rows[max(0, end - shown):end] == lines[-shown:]
        self.wait_until(showing, "the window to show:\n" + "\n".join(lines[-shown:]))

    def prompts(self, browser=None):
        return sum(1 for row in self.window_rows(browser) if row.lstrip().startswith("＞"))

    def type_line(self, line, browser=None):
        (browser or self.browser).find_element(By.ID, "line").send_keys(line + Keys.ENTER)

    def visible(self, element_id, browser=None):
        return (browser or self.browser).find_element(By.ID, element_id).is_displayed()

    def messages(self):
        return self.browser.find_element(By.ID, "messages").text

    def accept_confirmation(self):
        deadline = time.time() + WAIT_S
        while time.time() < deadline:
            try:
                self.browser.switch_to.alert.accept()
                return
            except NoAlertPresentException:
                time.sleep(0.05)
        self.fail("no confirmation was asked")

    def upload(self, path):
        self.browser.execute_script("document.getElementById('upload-file').hidden = false")
        self.browser.find_element(By.ID, "upload-file").send_keys(path)
        self.accept_confirmation()

    def download(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.browser.find_element(By.ID, "download").click()
        path = os.path.join(self.downloads, "PONIRUN.DTA")
        self.wait_until(lambda: os.path.exists(path), "the download")
        time.sleep(0.2)
        with open(path, "rb") as f:
            return f.read()

    def open_page(self, seed, browser=None):
        (browser or self.browser).get(self.base + "?seed=" + seed)

    def play_case(self, case):
        """Opens the page, uploads the case's knowledge and types its lines, each once the
        window shows the transcript up to its prompt, but for the line that ends the run."""
        self.open_page(case["seed"])
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.upload(case["knowledge"])
        typed = case["lines"] if ends_at_end_of_input(case) else case["lines"][:-1]
        for n, line in enumerate(typed):
            self.wait_for_window(window_before_line(case, n))
            self.type_line(line)
        self.wait_for_window(window_before_line(case, len(typed)))

    def finish_case(self, case):
        """The line that ends the run: the case's farewell, or Ctrl-D for its end of input."""
        if ends_at_end_of_input(case):
            self.browser.find_element(By.ID, "line").send_keys(Keys.CONTROL, "d")
        else:
            self.type_line(case["lines"][-1])

    # The tests.

    def test_registration_then_a_reload_greets_by_name(self):
        self.open_page("1")
        self.wait_for_window([
            "      ＞おーい！　ぽにるーん！",
            "      はじめましてぇー！　わたし　は　ぽにるん　でーす！",
            "      あなたの名前　は　なん　てーの？",
            "      ＞"])
        self.type_line("じろう　です")
        self.wait_for_window([
            "      ＞じろう　です",
            "      そんじゃ、じろう、いきまひょか～",
            "      ちょーっとまっててねー。。。",
            "      ＞"])
        self.type_line("ぽにるん　は　鳥")
        self.wait_for_window(["      ＞ぽにるん　は　鳥", "      それ　は　ほんとう　なんですか？",
                              "      ＞"])
        self.type_line("うん")
        self.wait_for_window(["      ＞うん", "      へぇー、それじゃあ、おぼえときますね～",
                              "      ＞"])
        self.browser.refresh()
        self.wait_for_window([
            "      ＞おーい！　ぽにるーん！",
            "      まいどー！わたし　は　ぽにるん　でーす！",
            "      ほな、じろう、きょうも禅問答始めよか～",
            "      ちょーっとまっててねー。。。",
            "      ＞"])
        # What she learned before the reload, she knows after it.
        self.type_line("ぽにるん　は　鳥　ですか？")
        self.wait_until(lambda: self.window_rows()[5].startswith("      はい、そう"),
                        "the answer from what she learned")
        self.assertFalse(self.visible("no-storage"))

    def test_a_dialogue_as_its_transcript_and_the_file_as_the_native_one(self):
        for name in ["truth_question_trace", "remember_stored_then_known",
                     "persona_confirm_and_learn"]:
            with self.subTest(case=name):
                case = read_case(name)
                self.play_case(case)
                self.finish_case(case)
                self.wait_until(lambda: self.visible("talk-again"), "the farewell")
                banner = case["expected"].index("      ほな、さいなら～") + 1
                self.assertEqual(self.screen_rows()[0:2],
                                 [line.rstrip() for line in case["expected"][banner:banner + 2]])
                downloaded = self.download()
                self.assertEqual(downloaded, case["expected_dta"])
                self.assertEqual(downloaded, run_native(case, self.work))

    def test_the_canvas_and_the_screenshot_as_the_native_screenshot(self):
        case = read_case("truth_question_trace")
        native_png = os.path.join(self.work, "native.png")
        run_native(case, self.work, screenshot=native_png)
        native = png_pixels(native_png)
        self.play_case(case)
        self.finish_case(case)
        # The frames drawn during the farewell's pause, before the screen clears.
        frames = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const canvas = document.getElementById('screen');
            const context = canvas.getContext('2d');
            const frames = new Set();
            const start = performance.now();
            document.getElementById('screenshot').click();
            const take = () => {
              const rgba = context.getImageData(0, 0, 640, 400).data;
              const rgb = new Uint8Array(640 * 400 * 3);
              for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
                rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
              }
              let text = '';
              for (let i = 0; i < rgb.length; i += 8192) {
                text += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
              }
              frames.add(btoa(text));
              if (performance.now() - start < 1500) setTimeout(take, 20); else done([...frames]);
            };
            take();""")
        shown = [base64.b64decode(frame) for frame in frames]
        for n, frame in enumerate(shown):
            with open(os.path.join(self.work, "frame-%d.rgb" % n), "wb") as f:
                f.write(frame)
        self.assertTrue(native in shown, "none of the %d frames of the farewell's pause is the "
                        "native screenshot" % len(shown))
        shots = []
        self.wait_until(lambda: shots.extend(
            n for n in os.listdir(self.downloads) if n.endswith(".png")) or shots,
            "the screenshot")
        time.sleep(0.2)
        self.assertRegex(shots[0], r"^ponirun-\d{8}-\d{6}\.png$")
        self.assertTrue(png_pixels(os.path.join(self.downloads, shots[0])) == native,
                        "the screenshot differs from the native one")

    def test_a_short_upload_is_refused_and_the_knowledge_kept(self):
        case = read_case("truth_question_trace")
        self.play_case(case)
        kept = self.download()
        short = os.path.join(self.work, "short.dta")
        with open(short, "wb") as f:
            f.write(kept[:50])
        self.upload(short)
        self.wait_until(lambda: "50 bytes long" in self.messages(), "the refusal")
        self.assertIn("shorter than its 88-byte header: not a knowledge file", self.messages())
        # The run goes on with the same file.
        self.finish_case(case)
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.assertEqual(self.download(), kept)
        self.browser.refresh()
        self.wait_until(lambda: self.prompts() > 0, "the prompt after the reload")
        self.assertEqual(self.download(), kept)

    def test_an_upload_over_capacity_then_forget_and_talk_again(self):
        case = read_case("truth_question_trace")
        with open(case["knowledge"], "rb") as f:
            knowledge = f.read()
        line = "ねこ　は　けもの\r\n".encode("cp932")
        long = os.path.join(self.work, "long.dta")
        with open(long, "wb") as f:
            f.write(knowledge + line * (10241 // len(line) + 2))
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.upload(long)
        self.wait_until(lambda: "only its first" in self.messages(), "the warning")
        self.assertIn("the text area is longer than 10241 bytes", self.messages())
        self.wait_for_window(case["expected"][:4] + ["      ＞"])
        self.browser.find_element(By.ID, "forget").click()
        self.accept_confirmation()
        self.wait_for_window([
            "      ＞おーい！　ぽにるーん！",
            "      はじめましてぇー！　わたし　は　ぽにるん　でーす！",
            "      あなたの名前　は　なん　てーの？",
            "      ＞"])
        self.type_line("じろう")
        self.wait_for_window(["      ＞じろう", "      そんじゃ、じろう、いきまひょか～",
                              "      ちょーっとまっててねー。。。", "      ＞"])
        self.type_line("ばいばい")
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.browser.find_element(By.ID, "talk-again").click()
        self.wait_for_window([
            "      ＞おーい！　ぽにるーん！",
            "      まいどー！わたし　は　ぽにるん　でーす！",
            "      ほな、じろう、きょうも禅問答始めよか～",
            "      ちょーっとまっててねー。。。",
            "      ＞"])

    def test_a_failed_store_is_shown_and_the_stored_file_kept(self):
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.type_line("じろう")
        self.wait_for_window(["      ＞じろう", "      そんじゃ、じろう、いきまひょか～",
                              "      ちょーっとまっててねー。。。", "      ＞"])
        stored = self.download()
        # From here the browser refuses every write into IndexedDB, as with a full quota.
        self.browser.execute_script("""
            IDBObjectStore.prototype.put = () => {
              throw new DOMException('the quota is full', 'QuotaExceededError'); };""")
        self.type_line("ぽにるん　は　鳥")
        self.wait_for_window(["      ＞ぽにるん　は　鳥", "      それ　は　ほんとう　なんですか？",
                              "      ＞"])
        self.type_line("うん")
        self.wait_until(lambda: any("何かキーを押してください" in row for row in self.screen_rows()),
                        "the fatal-error report")
        self.assertFalse(any("おぼえときますね" in row for row in self.screen_rows()))
        self.browser.refresh()
        self.wait_for_window([
            "      ＞おーい！　ぽにるーん！",
            "      まいどー！わたし　は　ぽにるん　でーす！",
            "      ほな、じろう、きょうも禅問答始めよか～",
            "      ちょーっとまっててねー。。。",
            "      ＞"])
        self.assertEqual(self.download(), stored)

    def test_a_second_tab_waits_until_it_takes_over(self):
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        first = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        self.open_page("1")
        self.wait_until(lambda: self.visible("other-tab"), "the other tab's notice")
        self.assertIn("別のタブで開いています", self.browser.find_element(By.ID, "other-tab").text)
        self.assertEqual(self.prompts(), 0)
        self.browser.find_element(By.ID, "take-over").click()
        self.wait_until(lambda: self.prompts() > 0, "the prompt in the second tab")
        self.assertFalse(self.visible("other-tab"))
        self.browser.switch_to.window(first)
        self.wait_until(lambda: self.visible("other-tab"), "the first tab's notice")
        self.assertIn("別のタブに移りました", self.browser.find_element(By.ID, "other-tab").text)

    def test_without_storage_the_page_talks_and_says_so(self):
        self.browser.quit()
        self.browser = self.open_browser(script_before_load="""
            Object.defineProperty(window, 'indexedDB', {
              get() { throw new DOMException('refused', 'SecurityError'); } });""")
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.assertTrue(self.visible("no-storage"))
        self.type_line("じろう")
        self.wait_for_window([
            "      ＞じろう",
            "      そんじゃ、じろう、いきまひょか～",
            "      ちょーっとまっててねー。。。",
            "      ＞"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
