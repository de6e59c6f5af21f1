"""The site served on 127.0.0.1 and headless Chromium opened on it, for the page's tests and
its benchmark."""
import functools
import http.server
import os
import threading

from selenium import webdriver


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_site(site):
    """The site on 127.0.0.1 on a free port, until shutdown(); its address."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def open_browser(downloads=None, script_before_load=None, window_size="1400,1000"):
    """Headless Chromium with a fresh profile; downloads go to `downloads`, and
    `script_before_load` runs in every page before the page's own scripts."""
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--disable-gpu", "--window-size=" + window_size]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if downloads:
        options.add_experimental_option("prefs", {
            "download.default_directory": downloads,
            "download.prompt_for_download": False,
        })
    browser = webdriver.Chrome(options=options)
    if downloads:
        browser.execute_cdp_cmd("Page.setDownloadBehavior",
                                {"behavior": "allow", "downloadPath": downloads})
    if script_before_load:
        browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": script_before_load})
    return browser
