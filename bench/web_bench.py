#!/usr/bin/python3
"""Times the page in headless Chromium, on the site served from 127.0.0.1:
- the first prompt: from the start of the page's load to the first prompt on the screen, less
  the title's own pauses (the bar's 11 steps of 45 ms): a new user's first load in a fresh
  browser, and a returning user's reload;
- each turn of the workloads' scripts (bench/workloads), from Enter to the next prompt on the
  screen, with the workload's knowledge uploaded and --seed 2 as ?seed=2: the turns that write
  nothing apart from those that store the knowledge file into IndexedDB before the reply.
Medians of RUNS loads and of RUNS runs of each script.   bench/web_bench.py SITE [RUNS] [OTHER]
With a second site OTHER (the build before a change), the two are measured in turn, a load and
a run of each script at a time, so that the machine's load weighs on both alike; the load
average is printed before and after.
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser import open_browser, serve_site  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

TITLE_PAUSES_MS = 11 * 45
WORKLOADS = ["realistic", "longest_chains", "most_name_pairs"]

# The moment the screen first shows a prompt alone on its row.
FIRST_PROMPT = """
window.addEventListener('DOMContentLoaded', () => {
  const mirror = document.getElementById('screen-text');
  new MutationObserver(() => {
    if (!window.firstPromptMs && mirror.textContent.split('\\n').includes('      ＞')) {
      window.firstPromptMs = performance.now();
    }
  }).observe(mirror, { childList: true, characterData: true, subtree: true });
});
"""

# One line typed and Enter pressed; done with the ms until the window's last row is the prompt,
# and the ms of the turn's stores of the knowledge into IndexedDB (null: none).
TURN = """
const [line, done] = [arguments[0], arguments[arguments.length - 1]];
const field = document.getElementById('line');
const [shown, store] = [ponirunPage.text, ponirunPage.store];
let start = 0;
let stored = null;
ponirunPage.store = async (...file) => {
  const began = performance.now();
  const problem = await store(...file);
  stored += performance.now() - began;
  return problem;
};
ponirunPage.text = (text) => {
  shown(text);
  const rows = text.split('\\n').slice(6, 22)
      .map((row) => row.replace(/\\s*【[^】]*】$/, '').trimEnd()).filter((row) => row);
  if (start && rows[rows.length - 1] === '      ＞') {
    [ponirunPage.text, ponirunPage.store] = [shown, store];
    done([performance.now() - start, stored]);
  }
};
field.value = line;
field.dispatchEvent(new InputEvent('input'));
start = performance.now();
field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
"""


def wait_for(browser, script, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = browser.execute_script(script)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError("waited in vain for " + script)


def prompt_shown(browser):
    wait_for(browser, "return document.getElementById('screen-text').textContent"
                      ".split('\\n').slice(6, 22).map(r => r.trimEnd()).includes('      ＞')")


def first_prompt(base):
    """The first prompt of a new user (a fresh profile's first load) and of a returning one."""
    browser = open_browser(script_before_load=FIRST_PROMPT)
    browser.get(base + "?seed=1")
    new = wait_for(browser, "return window.firstPromptMs") - TITLE_PAUSES_MS
    browser.find_element(By.ID, "line").send_keys("じろう\n")
    # The name is stored before the prompt that follows its reply.
    wait_for(browser, "const rows = document.getElementById('screen-text').textContent"
                      ".split('\\n').map(r => r.trimEnd());"
                      "const reply = rows.indexOf('      そんじゃ、じろう、いきまひょか～');"
                      "return reply >= 0 && rows.indexOf('      ＞', reply) > reply")
    browser.refresh()
    returning = wait_for(browser, "return window.firstPromptMs") - TITLE_PAUSES_MS
    browser.quit()
    return new, returning


def script_lines(workload):
    with open(os.path.join(HERE, "workloads", workload, "script.txt"), encoding="utf-8") as f:
        return f.read().split("\n")[:-1][:-1]  # the farewell ends the run


def turns(browser, base, workload):
    """One run of the workload's script: each line's ms and the ms of its store (None: none)."""
    folder = os.path.join(HERE, "workloads", workload)
    browser.get(base + "?seed=2")
    prompt_shown(browser)
    browser.execute_script("document.getElementById('upload-file').hidden = false")
    browser.execute_script("window.confirm = () => true")
    browser.find_element(By.ID, "upload-file").send_keys(os.path.join(folder, "knowledge.dta"))
    wait_for(browser, "return document.getElementById('screen-text').textContent"
                      ".includes('きょうも禅問答始めよか')")
    prompt_shown(browser)
    return [browser.execute_async_script(TURN, line) for line in script_lines(workload)]


def report(prompts, runs_of):
    """The medians of the first prompts and of each workload's turns, as measured."""
    print("first prompt beyond the title's pauses: new user %.0f ms, returning user %.0f ms"
          % tuple(statistics.median(p[i] for p in prompts) for i in (0, 1)))
    for workload in WORKLOADS:
        lines = script_lines(workload)
        runs = runs_of[workload]
        medians = [statistics.median(run[n][0] for run in runs) for n in range(len(lines))]
        storing = [n for n in range(len(lines)) if any(run[n][1] is not None for run in runs)]
        quiet = [n for n in range(len(lines)) if n not in storing]
        store_ms = statistics.median(
            statistics.median(run[n][1] for run in runs if run[n][1] is not None)
            for n in storing)
        print("%s, turns that write nothing: median %.1f ms, slowest %.1f ms (%s)"
              % ((workload,) + summary(medians, lines, quiet)))
        print("%s, turns that store: median %.1f ms, slowest %.1f ms (%s), the store's own "
              "median %.1f ms" % ((workload,) + summary(medians, lines, storing) + (store_ms,)))


def summary(medians, lines, chosen):
    """The median of the chosen lines' medians, the slowest and its line."""
    slowest = max(chosen, key=lambda n: medians[n])
    return statistics.median(medians[n] for n in chosen), medians[slowest], lines[slowest]


def main():
    sites = [sys.argv[1]] + sys.argv[3:4]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    served = [serve_site(site) for site in sites]
    prompts = [[] for _ in sites]
    runs_of = [{workload: [] for workload in WORKLOADS} for _ in sites]
    browser = open_browser()
    browser.set_script_timeout(30)
    for _ in range(runs):
        for n, (_, base) in enumerate(served):
            prompts[n].append(first_prompt(base))
            for workload in WORKLOADS:
                runs_of[n][workload].append(turns(browser, base, workload))
    browser.quit()
    for n, site in enumerate(sites):
        if len(sites) > 1:
            print("--- " + site)
        report(prompts[n], runs_of[n])
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    for server, _ in served:
        server.shutdown()


main()
