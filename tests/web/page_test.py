#!/usr/bin/python3
"""The page in headless Chromium: the dialogue read from #screen-text against the transcript
cases, the downloaded knowledge file and the screen against the native program's, the checks of
an upload, a second tab and a browser that keeps nothing.

page_test.py SITE_DIR NATIVE_PROGRAM CASES_DIR [unittest options]
"""
import base64
import gzip
import os
import random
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
WAIT_S = 120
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


def text_row(picture, row):
    """The 16 lines of RGB pixels of text row `row` (from 0) of a 640x400 picture."""
    band = 16 * 640 * 3
    return picture[row * band:(row + 1) * band]


def ends_at_end_of_input(case):
    """Whether the case's input ends without a farewell line (the run ends at its end)."""
    return sum(1 for line in case["expected"][1:] if line.startswith("      ＞")) > len(case["lines"])


# What the persona says in the screen's window: the opening of a new user's run up to the name's
# prompt, the registration, and a returning user's greeting.
ASKED_FOR_NAME = [
    "      ＞おーい！　ぽにるーん！",
    "      はじめましてぇー！　わたし　は　ぽにるん　でーす！",
    "      あなたの名前　は　なん　てーの？",
    "      ＞"]


def registered(typed, name=None):
    """The window after the line `typed` at the name's prompt; the name is its first word."""
    name = name or typed
    return ["      ＞" + typed, "      そんじゃ、%s、いきまひょか～" % name,
            "      ちょーっとまっててねー。。。", "      ＞"]


def greeted(name):
    return ["      ＞おーい！　ぽにるーん！", "      まいどー！わたし　は　ぽにるん　でーす！",
            "      ほな、%s、きょうも禅問答始めよか～" % name, "      ちょーっとまっててねー。。。",
            "      ＞"]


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
        """Accepts the confirmation the page asks for; its question."""
        deadline = time.time() + WAIT_S
        while time.time() < deadline:
            try:
                alert = self.browser.switch_to.alert
                question = alert.text
                alert.accept()
                return question
            except NoAlertPresentException:
                time.sleep(0.05)
        self.fail("no confirmation was asked")

    def upload(self, path):
        """Picks the file to upload; the question the page asks before it replaces the file."""
        self.browser.execute_script("document.getElementById('upload-file').hidden = false")
        self.browser.find_element(By.ID, "upload-file").send_keys(path)
        return self.accept_confirmation()

    def message(self, kind):
        """The text of the page's message of that kind, empty when there is none."""
        return self.browser.execute_script(
            "const m = document.querySelector(`#messages [data-kind='${arguments[0]}']`);"
            "return m ? m.textContent : ''", kind)

    def focused(self, browser=None):
        return (browser or self.browser).execute_script("return document.activeElement.id")

    def enabled(self, element_id, browser=None):
        return (browser or self.browser).find_element(By.ID, element_id).is_enabled()

    def paste(self, text, browser=None):
        """Text committed into the field at once, as a paste or an input method commits it."""
        (browser or self.browser).execute_cdp_cmd("Input.insertText", {"text": text})

    def downloads_done(self):
        """No download is still being written: Chromium writes each under a name of its own
        and gives it its name once it is whole."""
        return not any(n.endswith(".crdownload") for n in os.listdir(self.downloads))

    def download(self, button="download", name="PONIRUN.DTA"):
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))
        self.browser.find_element(By.ID, button).click()
        path = os.path.join(self.downloads, name)
        self.wait_until(lambda: os.path.exists(path) and self.downloads_done(),
                        "the download of " + name)
        with open(path, "rb") as f:
            return f.read()

    def answered(self, typed):
        """Whether the window ends with the line typed, a line of answer and the prompt."""
        rows = [row for row in self.window_rows() if row]
        return len(rows) >= 3 and rows[-3] == "      ＞" + typed and rows[-1] == "      ＞"

    def teach(self, path):
        """Picks the text to teach."""
        self.browser.execute_script("document.getElementById('teach-file').hidden = false")
        self.browser.find_element(By.ID, "teach-file").send_keys(path)

    def teach_report(self):
        """The report of the last text taught: its lines, the refused lines after the first."""
        return self.browser.execute_script(
            "const m = document.querySelector(`#messages [data-kind='teach']`);"
            "return m ? [m.firstChild.textContent, ...[...m.querySelectorAll('li')]"
            "  .map((e) => e.textContent)] : []")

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
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう　です")
        self.wait_for_window(registered("じろう　です", "じろう"))
        self.type_line("ぽにるん　は　鳥")
        self.wait_for_window(["      ＞ぽにるん　は　鳥", "      それ　は　ほんとう　なんですか？",
                              "      ＞"])
        self.type_line("うん")
        self.wait_for_window(["      ＞うん", "      へぇー、それじゃあ、おぼえときますね～",
                              "      ＞"])
        self.browser.refresh()
        self.wait_for_window(greeted("じろう"))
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
        # Every frame drawn from here on is kept, in order. Once the rows that blink are known,
        # the first frame whose other rows show the native screenshot presses the screenshot
        # button at once, during the farewell's pause, in whichever phase the blinking is.
        self.browser.execute_script("""
            const native = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const frames = window.drawnFrames = [];
            window.blinkingRows = null;
            const put = CanvasRenderingContext2D.prototype.putImageData;
            let pressed = false;
            CanvasRenderingContext2D.prototype.putImageData = function (picture, ...rest) {
              put.call(this, picture, ...rest);
              const rgba = picture.data;
              const rgb = new Uint8Array(640 * 400 * 3);
              for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
                rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
              }
              let text = '';
              for (let i = 0; i < rgb.length; i += 8192) {
                text += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
              }
              const frame = btoa(text);
              if (frames[frames.length - 1] !== frame) frames.push(frame);
              const blinking = window.blinkingRows;
              if (pressed || !blinking) return;
              const band = 16 * 640 * 3;
              for (let row = 0; row < 25; ++row) {
                if (blinking.includes(row)) continue;
                for (let i = row * band; i < (row + 1) * band; ++i) {
                  if (rgb[i] !== native[i]) return;
                }
              }
              pressed = true;
              document.getElementById('screenshot').click();
            };""", base64.b64encode(native).decode())
        # While she waits for the line, the screen blinks: two frames in turn tell which rows
        # blink and how each of them looks in both phases.
        frames = lambda: self.browser.execute_script("return window.drawnFrames")  # noqa: E731
        self.wait_until(lambda: len(frames()) >= 2, "the screen blinking")
        idle = [base64.b64decode(frame) for frame in frames()[:2]]
        blinking = [row for row in range(25) if text_row(idle[0], row) != text_row(idle[1], row)]
        self.assertTrue(blinking, "no row blinks while she waits")
        self.browser.execute_script("window.blinkingRows = arguments[0]", blinking)
        self.finish_case(case)
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        shown = [base64.b64decode(frame) for frame in frames()[2:]]
        for n, frame in enumerate(shown):
            with open(os.path.join(self.work, "frame-%d.rgb" % n), "wb") as f:
                f.write(frame)
        # The farewell's frame shows the native screenshot, but for a blinking row drawn in its
        # other phase: then it is that row as drawn while she waited, and the native row is its
        # other phase as drawn then.
        farewell = [frame for frame in shown
                    if all(text_row(frame, row) == text_row(native, row)
                           for row in range(25) if row not in blinking)]
        self.assertTrue(farewell, "none of the %d frames drawn for the farewell shows the native "
                        "screenshot" % len(shown))
        for row in blinking:
            if text_row(farewell[0], row) == text_row(native, row):
                continue
            phases = {text_row(idle[0], row), text_row(idle[1], row)}
            self.assertIn(text_row(farewell[0], row), phases, "row %d" % row)
            self.assertIn(text_row(native, row), phases, "row %d" % row)
        shots = []
        self.wait_until(lambda: shots.extend(
            n for n in os.listdir(self.downloads) if n.endswith(".png")) or shots,
            "the screenshot")
        self.wait_until(self.downloads_done, "the screenshot written whole")
        self.assertRegex(shots[0], r"^ponirun-\d{8}-\d{6}\.png$")
        # Compressed: the stored rows would take 768 KB.
        self.assertLess(os.path.getsize(os.path.join(self.downloads, shots[0])), 100000)
        self.assertTrue(png_pixels(os.path.join(self.downloads, shots[0])) == native,
                        "the screenshot differs from the native one")

    def tell_bird(self):
        """Registers じろう and tells that ぽにるん is a bird, from the page's start, up to her
        question whether it is true."""
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        self.type_line("ぽにるん　は　鳥")
        self.wait_for_window(["      ＞ぽにるん　は　鳥", "      それ　は　ほんとう　なんですか？",
                              "      ＞"])

    def learn_bird(self):
        """As tell_bird, and she learns it."""
        self.tell_bird()
        self.type_line("うん")
        self.wait_for_window(["      ＞うん", "      へぇー、それじゃあ、おぼえときますね～",
                              "      ＞"])

    def test_the_knowledge_saved_as_text_is_the_name_and_the_stored_lines(self):
        self.learn_bird()
        knowledge = self.download()
        text = self.download("save-text", "ponirun.txt")
        # The name line, then each line of the text area as it is stored, in UTF-8.
        lines = knowledge[88:].decode("cp932").split("\r\n")
        self.assertEqual(lines[-2:], ["ぽにるん　は　鳥", ""])
        self.assertEqual(text.decode("utf-8"), "# name: じろう\n" + "\n".join(lines[:-1]) + "\n")
        stored = os.path.join(self.work, "stored.dta")
        with open(stored, "wb") as f:
            f.write(knowledge)
        native = subprocess.run([NATIVE, "--file", stored, "--export", "-"], check=True,
                                stdout=subprocess.PIPE, timeout=30).stdout
        self.assertEqual(text, native)
        # The run goes on.
        self.type_line("ぽにるん　は　鳥　ですか？")
        self.wait_until(lambda: self.answered("ぽにるん　は　鳥　ですか？"), "the answer")

    def test_a_taught_text_is_reported_and_known_after_the_runs_new_start(self):
        lessons = os.path.join(self.work, "lessons.txt")
        with open(lessons, "w", encoding="utf-8") as f:
            f.write("# ぽにるんに教えること\nねこ　は　けもの\nうさぎ　は　どうぶつ\n\nねこ　けもの\n")
        refused = "5 行目：ことばが 2 つしかありません（「　」で区切って 3 つ以上）"
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        before = self.download()
        self.teach(lessons)
        self.wait_until(self.teach_report, "the report")
        self.assertEqual(self.teach_report(), [
            "「lessons.txt」の文を教えました。おぼえた文 1、もう知っていた文 1、受けつけなかった行 1。"
            "ぽにるんは覚えたことを読み直して、はじめから話します。", refused])
        # The run starts again with the knowledge that holds the taught line.
        self.wait_for_window(greeted("じろう"))
        self.type_line("ねこ　は　けもの　ですか？")
        self.wait_until(lambda: self.window_rows()[5].startswith("      はい、そう") and
                        [row for row in self.window_rows() if row][-1] == "      ＞",
                        "the answer from the taught line")
        self.assertEqual(self.download(), before + "ねこ　は　けもの\r\n".encode("cp932"))
        # Taught again, the text teaches nothing: the run goes on as it was.
        shown = [row for row in self.window_rows() if row]
        self.teach(lessons)
        self.wait_until(lambda: "もう知っていた文 2" in "".join(self.teach_report()), "the report")
        self.assertEqual(self.teach_report(), [
            "「lessons.txt」の文を教えました。おぼえた文 0、もう知っていた文 2、受けつけなかった行 1。",
            refused])
        self.type_line("うさぎ　は　どうぶつ　ですか？")
        asked = shown[:-1] + ["      ＞うさぎ　は　どうぶつ　ですか？"]
        self.wait_until(lambda: self.answered("うさぎ　は　どうぶつ　ですか？"), "the answer")
        self.assertEqual(self.window_rows()[:len(asked)], asked)  # in the same run
        # Stored: a new page has the taught line.
        self.browser.refresh()
        self.wait_for_window(greeted("じろう"))
        self.assertEqual(self.download(), before + "ねこ　は　けもの\r\n".encode("cp932"))

    def test_a_short_upload_is_refused_and_the_knowledge_kept(self):
        case = read_case("truth_question_trace")
        self.play_case(case)
        kept = self.download()
        short = os.path.join(self.work, "short.dta")
        with open(short, "wb") as f:
            f.write(kept[:50])
        self.upload(short)
        self.wait_until(lambda: self.message("upload-refused"), "the refusal")
        self.assertEqual(self.message("upload-refused"),
                         "「short.dta」は読み込みませんでした。50 バイトしかなく、PONIRUN.DTA の"
                         "見出し（88 バイト）より短いファイルです。PONIRUN.DTA はそのままです。")
        # The run goes on with the same file.
        self.finish_case(case)
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.assertEqual(self.download(), kept)
        self.browser.refresh()
        self.wait_until(lambda: self.prompts() > 0, "the prompt after the reload")
        self.assertEqual(self.download(), kept)

    def test_an_upload_clearly_of_another_kind_is_refused_and_says_why(self):
        text = "ねこ　は　けもの\n".encode("utf-8") * 20
        noise = random.Random(1).randbytes(100000)

        def first_bare_line_feed(content):
            return next(at + 1 for at in range(88, len(content))
                        if content[at] == 10 and (at == 88 or content[at - 1] != 13))
        text_file = "%d バイト目の改行が LF だけなので、PONIRUN.DTA ではなくほかのシステムの" \
            "テキストファイルのようです"
        cases = [
            ("picture.png", b"\x89PNG\r\n\x1a\n" + bytes(200),
             "PNG 画像のファイルで、PONIRUN.DTA ではありません"),
            ("notes.txt", text, text_file % first_bare_line_feed(text)),
            ("noise.bin", noise, text_file % first_bare_line_feed(noise)),
            ("noise.bin.gz", gzip.compress(noise),
             "gzip で圧縮したデータのファイルで、PONIRUN.DTA ではありません"),
            ("bom.txt", b"\xef\xbb\xbf" + "ねこ\r\n".encode("utf-8") * 30,
             "BOM 付きの UTF-8 テキストのファイルで、PONIRUN.DTA ではありません"),
        ]
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        kept = self.download()
        for name, content, why in cases:
            with self.subTest(file=name):
                path = os.path.join(self.work, name)
                with open(path, "wb") as f:
                    f.write(content)
                self.upload(path)
                self.wait_until(lambda: name in self.message("upload-refused"), "the refusal")
                self.assertEqual(self.message("upload-refused"), "「%s」は読み込みませんでした。%s。"
                                 "PONIRUN.DTA はそのままです。" % (name, why))
                self.assertEqual(self.download(), kept)
        # The run went on with the same file; a good upload takes the refusal away.
        self.type_line("ばいばい")
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.upload(read_case("truth_question_trace")["knowledge"])
        self.wait_until(lambda: self.message("upload"), "the upload")
        self.assertEqual(self.message("upload-refused"), "")

    def test_an_upload_that_replaced_the_knowledge_is_undone_with_one_click(self):
        case = read_case("truth_question_trace")
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        before = self.download()
        question = self.upload(case["knowledge"])
        self.assertEqual(question, "今の PONIRUN.DTA の内容（ぽにるんが覚えたこと、あなたの名前）は"
                         "消えて、「knowledge.dta」の内容に置き換わります。読み込みますか？")
        self.wait_for_window(case["expected"][:4] + ["      ＞"])
        self.assertEqual(self.message("upload"), "「knowledge.dta」を読み込みました。 元に戻す")
        self.browser.find_element(By.CSS_SELECTOR, "#messages button").click()
        self.wait_for_window(greeted("じろう"))
        self.assertEqual(self.message("upload"),
                         "「knowledge.dta」を読み込む前の PONIRUN.DTA に戻しました。")
        self.assertEqual(self.download(), before)
        self.assertEqual(self.focused(), "line")

    def test_an_upload_over_capacity_then_forget_and_talk_again(self):
        case = read_case("truth_question_trace")
        with open(case["knowledge"], "rb") as f:
            knowledge = f.read()
        line = "ねこ　は　けもの\r\n".encode("cp932")
        long = os.path.join(self.work, "long.dta")
        with open(long, "wb") as f:
            f.write(knowledge + line * (10241 // len(line) + 2))
        # The whole lines that fit the text area's 10241 bytes.
        text = (knowledge + line * (10241 // len(line) + 2))[88:]
        used = text[:10241].rfind(b"\r\n") + 2
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.upload(long)
        self.wait_until(lambda: self.message("upload"), "the warning")
        self.assertEqual(self.message("upload"), "「long.dta」を読み込みました。文章が長すぎるので、"
                         "初めの %d バイトだけを使います。 元に戻す" % used)
        self.wait_for_window(case["expected"][:4] + ["      ＞"])
        self.browser.find_element(By.ID, "forget").click()
        self.assertEqual(self.accept_confirmation(), "ぽにるんが覚えたこと（あなたの名前も）を全部"
                         "忘れさせて、最初からやり直しますか？")
        self.wait_for_window(ASKED_FOR_NAME)
        # What the message said is no longer true.
        self.assertEqual(self.messages(), "")
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        self.type_line("ばいばい")
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.assertEqual(self.message("status"), "")  # a farewell is no failure
        self.browser.find_element(By.ID, "talk-again").click()
        self.wait_for_window(greeted("じろう"))

    def test_a_failed_store_is_shown_and_the_stored_file_kept(self):
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        stored = self.download()
        # From here the browser refuses every write into IndexedDB.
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
        self.assertEqual(self.message("store"),
                         "ブラウザに保存できませんでした（空き容量が足りないかもしれません）。")
        # The key the report waits for ends the run with the status the native program ends
        # with; the next run takes the word away.
        self.assertEqual(self.message("status"), "")
        self.type_line("")
        self.wait_until(lambda: self.message("status"), "the run's status")
        self.assertEqual(self.message("status"), "ぽにるんはエラーで終わりました（終了ステータス 1）。")
        self.browser.find_element(By.ID, "talk-again").click()
        self.wait_for_window(greeted("じろう"))
        self.assertEqual(self.message("status"), "")
        self.browser.refresh()
        self.wait_for_window(greeted("じろう"))
        self.assertEqual(self.download(), stored)

    def test_a_full_quota_ends_in_the_fatal_report(self):
        """The browser aborts the store's transaction when the origin's quota is full."""
        self.browser.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                     {"origin": self.base.rstrip("/"), "quotaSize": 4000})
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)

        def reported():
            return any("何かキーを押してください" in row for row in self.screen_rows())

        def waiting_after(typed):
            rows = [row.strip() for row in self.window_rows() if row.strip()]
            return any(typed in row for row in rows) and rows[-1] == "＞"

        # Chromium counts the database's own files against the quota only now and then, so the
        # registration's store may still fit: every sentence taught after it grows what is
        # stored, until a store is refused. Each line ends in her next prompt or in the report.
        self.type_line("はなこ")
        for n in range(1, 80):
            self.wait_until(lambda: reported() or waiting_after("はなこ" if n == 1 else f"ねこ{n - 1}"),
                            "the reply or the fatal-error report")
            if reported():
                break
            self.type_line(f"おぼえて　ねこ{n}　は　どうぶつ")
        self.assertTrue(reported(), "every store fitted the quota")
        self.assertEqual(self.message("store"),
                         "ブラウザに保存できませんでした（空き容量が足りないかもしれません）。")

    def test_a_second_tab_takes_no_input_until_it_takes_over(self):
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        first = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        self.open_page("1")
        self.wait_until(lambda: self.visible("other-tab"), "the other tab's notice")
        self.assertEqual(self.browser.find_element(By.ID, "other-tab-text").text,
                         "ぽにるんは別のタブで話しています。"
                         "このタブで話すと、別のタブの会話は止まります。")
        self.assertEqual(self.prompts(), 0)
        # Neither the field nor the buttons take anything that could be replayed later.
        for control in ["line", "download", "upload", "forget", "screenshot"]:
            self.assertFalse(self.enabled(control), control)
        self.browser.execute_script("document.getElementById('forget').click()")
        self.assertRaises(NoAlertPresentException, lambda: self.browser.switch_to.alert.text)
        self.paste("はなこ")
        self.browser.find_element(By.ID, "take-over").click()
        self.wait_until(lambda: self.prompts() > 0, "the prompt in the second tab")
        self.wait_for_window(greeted("じろう"))
        self.assertFalse(self.visible("other-tab"))
        self.assertEqual(self.focused(), "line")
        self.browser.switch_to.window(first)
        self.wait_until(lambda: self.visible("other-tab"), "the first tab's notice")
        self.assertEqual(self.browser.find_element(By.ID, "other-tab-text").text,
                         "ぽにるんは別のタブに移りました。")
        self.assertFalse(self.enabled("line"))

    def test_a_take_over_reads_the_file_after_the_other_tabs_store(self):
        """The first tab's store of a learned line is held back in IndexedDB until the second
        tab has taken over: the second reads the file only after that store."""
        self.tell_bird()
        # Every transaction from here stays busy until it is let go.
        self.browser.execute_script("""
            window.heldTransactions = 0;
            const transaction = IDBDatabase.prototype.transaction;
            IDBDatabase.prototype.transaction = function(...args) {
              const held = transaction.apply(this, args);
              const store = held.objectStore(held.objectStoreNames[0]);
              ++window.heldTransactions;
              const spin = () => { if (!window.letGo) store.count().onsuccess = spin; };
              spin();
              return held;
            };""")
        self.type_line("うん")
        first = self.browser.current_window_handle
        self.wait_until(lambda: self.browser.execute_script("return window.heldTransactions") > 0,
                        "the store")
        self.browser.switch_to.new_window("tab")
        self.open_page("1")
        self.wait_until(lambda: self.visible("other-tab"), "the other tab's notice")
        self.browser.find_element(By.ID, "take-over").click()
        # The second tab has read the file, or waits to read it.
        self.wait_until(lambda: self.prompts() > 0 or self.browser.execute_async_script("""
            navigator.locks.query().then((locks) => arguments[0](locks.pending.length > 0))"""),
                        "the second tab's reading")
        second = self.browser.current_window_handle
        self.browser.switch_to.window(first)
        self.browser.execute_script("window.letGo = true")
        self.browser.switch_to.window(second)
        self.wait_for_window(greeted("じろう"))
        self.assertIn("ぽにるん　は　鳥".encode("cp932"), self.download())

    def test_without_storage_the_page_talks_and_says_so(self):
        self.browser.quit()
        self.browser = self.open_browser(script_before_load="""
            Object.defineProperty(window, 'indexedDB', {
              get() { throw new DOMException('refused', 'SecurityError'); } });""")
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.assertTrue(self.visible("no-storage"))
        self.assertEqual(self.browser.find_element(By.ID, "no-storage").text,
                         "このブラウザでは保存できません（プライベートウィンドウなど）。ぽにるんとは"
                         "話せますが、覚えたことはページを閉じると消えます。")
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))

    def test_the_field_has_the_focus_after_every_control_and_is_closed_after_the_farewell(self):
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        for control in ["mute", "show-text", "screenshot", "download"]:
            with self.subTest(control=control):
                self.browser.find_element(By.ID, control).click()
                self.assertEqual(self.focused(), "line")
        self.browser.find_element(By.XPATH, "//label[input[@id='mute']]").click()
        self.assertEqual(self.focused(), "line")
        self.type_line("ばいばい")
        self.wait_until(lambda: self.visible("talk-again"), "the farewell")
        self.assertFalse(self.enabled("line"))
        self.assertEqual(self.focused(), "talk-again")
        self.browser.find_element(By.ID, "talk-again").click()
        self.wait_for_window(greeted("じろう"))
        self.assertTrue(self.enabled("line"))
        self.assertEqual(self.focused(), "line")

    def test_a_long_paste_is_cut_at_the_line_limit_with_one_bell(self):
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        self.type_line("じろう")
        self.wait_for_window(registered("じろう"))
        self.browser.execute_script("""
            window.bells = 0;
            ponirunPage.bell = () => { ++window.bells; };""")
        shown = "".join(self.screen_rows()).count("あ")
        self.paste("あ" * 200)
        # 127 of them fill 254 of the line's 255 bytes.
        self.wait_until(lambda: "".join(self.screen_rows()).count("あ") == shown + 127,
                        "the cut paste")
        self.assertEqual(self.browser.execute_script("return window.bells"), 1)
        prompts = self.prompts()
        self.type_line("")
        self.wait_until(lambda: self.prompts() > prompts, "the reply")
        self.assertFalse(any("聞こえないよぉ" in row for row in self.window_rows()))

    def test_messages_of_a_page_opened_from_a_file_and_of_a_bad_seed(self):
        self.browser.get("file://" + os.path.abspath(os.path.join(SITE, "index.html")))
        self.wait_until(lambda: self.message("program"), "the note")
        self.assertEqual(self.message("program"), "このページはファイルから直接開いても動きません。"
                         "http か https のサーバーから開いてください（手元なら ./run.sh --web）。")
        self.open_page("abc")
        self.wait_for_window(ASKED_FOR_NAME)
        self.assertEqual(self.message("seed"), "?seed= の「abc」は使えません（-32768 から 32767 "
                         "までの整数です）。いつものように始めます。")

    def test_the_pages_words(self):
        self.open_page("1")
        self.wait_for_window(ASKED_FOR_NAME)
        labels = {button.get_attribute("id"): button.text
                  for button in self.browser.find_elements(By.CSS_SELECTOR, "#buttons button")}
        self.assertEqual(labels, {"download": "PONIRUN.DTA を保存",
                                  "upload": "PONIRUN.DTA を読み込む",
                                  "forget": "ぜんぶ忘れさせる", "screenshot": "画面を PNG で保存",
                                  "save-text": "テキストで保存", "teach-text": "テキストから教える",
                                  "knowledge-map": "知っていること"})
        self.assertEqual(self.browser.find_element(By.ID, "hint").text,
                         "ことばは全角スペースで区切ります（例：ぽにるん　すき　にんじん　ですか？）。"
                         "「？」でヘルプ、「ばいばい」でおわり。")
        self.assertTrue(self.visible("hint"))
        self.assertIn("JavaScript", self.browser.execute_script(
            "return document.querySelector('noscript').textContent"))
        self.assertIn("ぽにるん", self.browser.find_element(
            By.CSS_SELECTOR, "meta[name=description]").get_attribute("content"))

    # The map of what she knows.

    def knowledge_from_text(self, text):
        """A knowledge file taught the lines of `text` by the native --import, no others."""
        lessons = os.path.join(self.work, "map.txt")
        with open(lessons, "w", encoding="utf-8") as f:
            f.write(text)
        file = os.path.join(self.work, "map.dta")
        subprocess.run([NATIVE, "--file", file, "--import", lessons], check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        return file

    def open_with_knowledge(self, file, name):
        self.open_page("1")
        self.wait_until(lambda: self.prompts() > 0, "the first prompt")
        self.upload(file)
        self.wait_for_window(greeted(name))

    def map_shown(self):
        """The map on the page: its words (their text) with their marks, and its arrows as
        (first word, last word, label, whether a "は" arrow); None while it is not drawn."""
        return self.browser.execute_script("""
            const picture = document.getElementById('map-picture');
            if (!picture || !document.getElementById('map').open) return null;
            const words = {};
            for (const word of picture.querySelectorAll('.map-word')) {
              words[word.textContent] = word.dataset.marks;
            }
            const arrows = [...picture.querySelectorAll('.map-arrow')].map((arrow) => [
              arrow.dataset.from, arrow.dataset.to, arrow.querySelector('.map-label').textContent,
              arrow.classList.contains('is')]);
            return { words, arrows, note: document.getElementById('map-note').textContent };""")

    def arrow_ends(self):
        """For each arrow: whether its path starts at its first word's box and ends at its last
        word's, on the screen (within 2 pixels), and the centres of the boxes."""
        return self.browser.execute_script("""
            const picture = document.getElementById('map-picture');
            const boxes = {};
            for (const word of picture.querySelectorAll('.map-word')) {
              boxes[word.textContent] = word.querySelector('rect').getBoundingClientRect();
            }
            const near = (point, box) => point.x >= box.left - 2 && point.x <= box.right + 2 &&
                point.y >= box.top - 2 && point.y <= box.bottom + 2;
            const ends = [...picture.querySelectorAll('.map-arrow')].map((arrow) => {
              const path = arrow.querySelector('path');
              const onScreen = (at) => path.getPointAtLength(at).matrixTransform(path.getScreenCTM());
              return near(onScreen(0), boxes[arrow.dataset.from]) &&
                  near(onScreen(path.getTotalLength()), boxes[arrow.dataset.to]);
            });
            const centres = {};
            for (const [word, box] of Object.entries(boxes)) centres[word] = box.left + box.width / 2;
            return { ends, centres };""")

    MAP_TEXT = ("# name: じろう\n"
                "じろう　は　あなた\nあなた　は　じろう\n"
                "☆じろう　は　あなたの名前\nあなたの名前　は　☆じろう\n"
                "ぽにるん　は　うさぎ\nうさぎ　は　どうぶつ\nうさぎ　すき　にんじん\n"
                "ぽにるん　すき　あまい　りんご\nねこ　は　ねこ\n")

    def test_the_map_shows_each_word_and_each_sentence_as_an_arrow(self):
        self.open_with_knowledge(self.knowledge_from_text(self.MAP_TEXT), "じろう")
        # Nothing of the map is fetched before it is asked for.
        fetched = "return performance.getEntriesByType('resource').map((e) => e.name)" \
                  ".filter((n) => /d3|knowledge_map/.test(n)).map((n) => n.split('/').pop())"
        self.assertEqual(self.browser.execute_script(fetched), [])
        self.assertTrue(self.browser.execute_script("return typeof d3 === 'undefined'"))
        self.browser.find_element(By.ID, "knowledge-map").click()
        self.wait_until(self.map_shown, "the map")
        self.assertEqual(sorted(self.browser.execute_script(fetched)),
                         ["d3.min.js", "knowledge_map.js"])
        shown = self.map_shown()
        # The bookkeeping of the name (☆じろう, あなたの名前) is no word of it.
        self.assertEqual(shown["words"], {"じろう": "user", "あなた": "", "ぽにるん": "persona",
                                          "うさぎ": "", "どうぶつ": "", "にんじん": "",
                                          "りんご": "", "ねこ": ""})
        self.assertEqual(sorted(shown["arrows"]), sorted([
            ["じろう", "あなた", "は", True], ["あなた", "じろう", "は", True],
            ["ぽにるん", "うさぎ", "は", True], ["うさぎ", "どうぶつ", "は", True],
            ["うさぎ", "にんじん", "すき", False], ["ぽにるん", "りんご", "すき　あまい", False],
            ["ねこ", "ねこ", "は", True]]))
        self.assertEqual(shown["note"], "ことば 8、文 7。ことばを押すと、そのまわりを表示します。")
        # Each arrow is drawn from its first word's box to its last word's; a chain of "は"
        # reads left to right.
        drawn = self.arrow_ends()
        self.assertEqual(drawn["ends"], [True] * 7)
        centres = drawn["centres"]
        self.assertLess(centres["ぽにるん"], centres["うさぎ"])
        self.assertLess(centres["うさぎ"], centres["どうぶつ"])
        self.browser.save_screenshot(os.path.join(self.work, "map.png"))

    def test_the_map_around_a_word_and_its_closing(self):
        self.open_with_knowledge(self.knowledge_from_text(self.MAP_TEXT), "じろう")
        self.browser.find_element(By.ID, "knowledge-map").click()
        self.wait_until(self.map_shown, "the map")
        # Within two arrows of どうぶつ: うさぎ at one, ぽにるん and にんじん at two; not りんご,
        # three arrows away.
        field = self.browser.find_element(By.ID, "map-focus")
        field.send_keys("どうぶつ" + Keys.ENTER)
        self.wait_until(lambda: "どうぶつ" in self.map_shown()["note"], "the map around どうぶつ")
        shown = self.map_shown()
        self.assertEqual(shown["words"], {"ぽにるん": "persona", "うさぎ": "", "どうぶつ": "focus",
                                          "にんじん": ""})
        self.assertEqual(sorted(shown["arrows"]), sorted([
            ["ぽにるん", "うさぎ", "は", True], ["うさぎ", "どうぶつ", "は", True],
            ["うさぎ", "にんじん", "すき", False]]))
        # A word pressed in the map: the map around it.
        self.browser.find_element(By.CSS_SELECTOR, "#map-picture .map-word[data-word='にんじん']").click()
        self.wait_until(lambda: self.map_shown()["words"].get("にんじん") == "focus",
                        "the map around にんじん")
        self.assertEqual(sorted(self.map_shown()["arrows"]), sorted([
            ["うさぎ", "にんじん", "すき", False], ["ぽにるん", "うさぎ", "は", True],
            ["うさぎ", "どうぶつ", "は", True]]))
        # A word of no sentence leaves the map as it was and says so.
        field.clear()
        field.send_keys("きりん" + Keys.ENTER)
        self.wait_until(lambda: self.map_shown()["note"] == "「きりん」はどの文にもありません。",
                        "the note on きりん")
        self.assertEqual(self.map_shown()["words"].get("にんじん"), "focus")
        # Escape closes it, and the close button; the field has the keyboard again and the run
        # goes on.
        self.browser.find_element(By.ID, "map-focus").send_keys(Keys.ESCAPE)
        self.wait_until(lambda: self.map_shown() is None, "the map closed by Escape")
        self.assertEqual(self.focused(), "line")
        self.browser.find_element(By.ID, "knowledge-map").click()
        self.wait_until(lambda: self.map_shown() and "ことば 8" in self.map_shown()["note"],
                        "the whole map again")
        self.browser.find_element(By.ID, "map-close").click()
        self.wait_until(lambda: self.map_shown() is None, "the map closed by its button")
        self.assertEqual(self.focused(), "line")
        self.type_line("ぽにるん　は　どうぶつ　ですか？")
        self.wait_until(lambda: self.answered("ぽにるん　は　どうぶつ　ですか？"), "the answer")

    def test_a_big_map_opens_around_its_busiest_word_and_shows_all_when_asked(self):
        workload = os.path.abspath(os.path.join(CASES, "..", "..", "..", "bench", "workloads",
                                                "realistic", "knowledge.dta"))
        self.open_with_knowledge(workload, "たろう")
        self.browser.find_element(By.ID, "knowledge-map").click()
        # Every sentence of the file but the name's bookkeeping, each once.
        with open(workload, "rb") as f:
            lines = f.read()[88:].decode("cp932").split("\r\n")[:-1]
        sentences = {(w[0], w[-1], "　".join(w[1:-1])) for w in (line.split("　") for line in lines)
                     if len(w) >= 3 and not any(x.startswith("☆") or x == "あなたの名前" for x in w)}
        # いぬ begins or ends more of them than any other word.
        self.wait_until(lambda: self.map_shown() and "いぬ" in self.map_shown()["note"],
                        "the map around いぬ")
        shown = self.map_shown()
        self.assertEqual(shown["words"]["いぬ"], "focus")
        self.assertEqual(shown["note"], "文が %d あるので、「いぬ」のまわりだけを表示しています。"
                         "ほかのことばを選ぶか「ぜんぶ」を押してください。" % len(sentences))
        self.assertIn(["いぬ", "どうぶつ", "は", True], shown["arrows"])
        self.assertNotIn("たろう", shown["words"])
        self.browser.save_screenshot(os.path.join(self.work, "map-around.png"))
        self.browser.find_element(By.ID, "map-whole").click()
        self.wait_until(lambda: len(self.map_shown()["arrows"]) > len(shown["arrows"]),
                        "the whole map")
        self.assertEqual(sorted((a, b, label) for a, b, label, _ in self.map_shown()["arrows"]),
                         sorted(sentences))
        self.browser.save_screenshot(os.path.join(self.work, "map-whole.png"))

    # The page on phones and on screens of other pixel densities.

    def emulate(self, width, height, ratio, mobile):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        touch = {"enabled": True, "maxTouchPoints": 5} if mobile else {"enabled": False}
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", touch)

    def layout(self):
        return self.browser.execute_script("""
            const box = (id) => {
              const r = document.getElementById(id).getBoundingClientRect();
              return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                       width: r.width };
            };
            return { canvas: box('screen'), line: box('line'),
                     width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
                     smooth: document.getElementById('screen').classList.contains('smooth'),
                     lowest: Math.min(...[...document.querySelectorAll('button, label, #line')]
                       .filter((e) => e.offsetParent).map((e) => e.offsetHeight)) };""")

    def in_sight(self, box, layout):
        return (box["left"] >= 0 and box["top"] >= 0 and box["right"] <= layout["width"] + 0.01
                and box["bottom"] <= layout["height"] + 0.01)

    def assert_fits_the_phone(self, width):
        layout = self.layout()
        self.assertEqual(layout["width"], width)  # the page is laid out for the phone's width
        self.assertTrue(self.in_sight(layout["canvas"], layout), layout)
        self.assertTrue(self.in_sight(layout["line"], layout), layout)
        self.assertGreater(layout["canvas"]["width"], width - 20, layout)
        self.assertGreaterEqual(layout["lowest"], 44, "too small for a finger")

    def test_a_conversation_on_phones_keeps_the_whole_screen_in_sight(self):
        for width, height in [(360, 740), (390, 844)]:
            with self.subTest(size="%dx%d" % (width, height)):
                self.browser.execute_cdp_cmd("Storage.clearDataForOrigin", {
                    "origin": self.base.rstrip("/"), "storageTypes": "indexeddb"})
                self.emulate(width, height, 3, True)
                self.open_page("1")
                self.wait_for_window(ASKED_FOR_NAME)
                self.assert_fits_the_phone(width)
                self.type_line("じろう")
                self.wait_for_window(registered("じろう"))
                self.type_line("ぽにるん　は　鳥")
                self.wait_for_window(["      ＞ぽにるん　は　鳥",
                                      "      それ　は　ほんとう　なんですか？", "      ＞"])
                self.type_line("うん")
                self.wait_for_window(["      ＞うん", "      へぇー、それじゃあ、おぼえときますね～",
                                      "      ＞"])
                self.assert_fits_the_phone(width)
                self.browser.save_screenshot(os.path.join(self.work, "phone-%d.png" % width))
                # The on-screen keyboard takes the lower half: the screen and the field stay.
                self.emulate(width, height // 2, 3, True)
                self.wait_until(lambda: self.in_sight(self.layout()["canvas"], self.layout()) and
                                self.in_sight(self.layout()["line"], self.layout()),
                                "the screen and the field above the keyboard")
                self.browser.save_screenshot(os.path.join(self.work, "keyboard-%d.png" % width))

    def test_the_map_on_a_phone_is_in_sight_and_closes(self):
        self.emulate(360, 740, 3, True)
        self.open_with_knowledge(self.knowledge_from_text(self.MAP_TEXT), "じろう")
        self.browser.find_element(By.ID, "knowledge-map").click()
        self.wait_until(self.map_shown, "the map")
        boxes = self.browser.execute_script("""
            const box = (e) => {
              const r = e.getBoundingClientRect();
              return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                       height: r.height };
            };
            return { width: innerWidth, height: innerHeight,
                     map: box(document.getElementById('map')),
                     close: box(document.getElementById('map-close')),
                     words: [...document.querySelectorAll('#map-picture .map-word rect')].map(box) };""")
        for name in ["map", "close"]:
            self.assertTrue(self.in_sight(boxes[name], boxes), (name, boxes[name]))
        self.assertGreaterEqual(boxes["close"]["height"], 44, "too small for a finger")
        self.assertEqual(len(boxes["words"]), 8)
        for word in boxes["words"]:
            self.assertTrue(self.in_sight(word, boxes), word)
        self.browser.save_screenshot(os.path.join(self.work, "map-phone.png"))
        self.browser.find_element(By.ID, "map-close").click()
        self.wait_until(lambda: self.map_shown() is None, "the map closed")
        self.assertEqual(self.focused(), "line")

    def test_the_screen_is_scaled_by_whole_device_pixels(self):
        for width, height, ratio in [(1000, 800, 1.5), (1400, 1000, 1.25), (700, 600, 2),
                                     (1400, 1000, 1)]:
            with self.subTest(size="%dx%d@%s" % (width, height, ratio)):
                self.emulate(width, height, ratio, False)
                self.open_page("1")
                self.wait_for_window(ASKED_FOR_NAME)
                layout = self.layout()
                device_pixels = layout["canvas"]["width"] * ratio
                self.assertFalse(layout["smooth"])
                self.assertAlmostEqual(device_pixels, 640 * round(device_pixels / 640), delta=0.1,
                                       msg=layout)
                self.assertGreaterEqual(layout["canvas"]["width"], 640)
                self.assertTrue(self.in_sight(layout["canvas"], layout), layout)
                self.assertTrue(self.in_sight(layout["line"], layout), layout)
                self.browser.save_screenshot(
                    os.path.join(self.work, "desktop-%dx%d@%s.png" % (width, height, ratio)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
