#!/usr/bin/python3
"""Takes docs/web.png: the page in headless Chromium after a short dialogue.
docs/make_web_image.py SITE_DIR (the web preset's build/web/site)."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser import open_browser, serve_site  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402


def rows(browser):
    return browser.execute_script("return document.getElementById('screen-text').textContent")


def at_prompt(browser, prompts):
    """Until the screen shows `prompts` prompts, the last of them waiting for a line."""
    while True:
        filled = [row.rstrip() for row in rows(browser).split("\n")[6:22] if row.strip()]
        if filled and filled[-1] == "      ＞" and sum(r.startswith("      ＞") for r in filled) >= prompts:
            return
        time.sleep(0.05)


server, base = serve_site(sys.argv[1])
browser = open_browser(window_size="1320,1000")
browser.get(base + "?seed=3")
at_prompt(browser, 2)
for prompts, line in enumerate(["ひろし", "ぽにるん　は　鳥", "うん", "ぽにるん　は　鳥　ですか？"], 3):
    browser.find_element(By.ID, "line").send_keys(line + Keys.ENTER)
    at_prompt(browser, prompts)
time.sleep(0.6)
browser.save_screenshot(os.path.join(HERE, "web.png"))
browser.quit()
server.shutdown()
