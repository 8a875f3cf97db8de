#!/usr/bin/env python3
"""How long pellarno's page takes to show its whole transcript: headless Chromium opens the page from
file:// and notes the time, from the start of the navigation, at which the transcript first ends
with its last line. One browser loads the page RUNS times and more: the first load, which finds
nothing in the browser's caches, is thrown away, and the median of the others is printed in
milliseconds.

usage: page_time.py CHROMIUM CHROMEDRIVER PAGE LAST-LINE [RUNS]
"""
import pathlib
import statistics
import sys
import time

# The page tests' way of starting the browser.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
import headless_chromium  # noqa: E402

# Set up before any of the page's own scripts run: watches the document for the last line.
WATCH = """
new MutationObserver(function (changes, observer) {
  const transcript = document.getElementById('transcript');
  if (transcript !== null && transcript.textContent.endsWith(%s)) {
    window.lastLineShownAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {childList: true, subtree: true, characterData: true});
"""


def main(chromium, chromedriver, page, last_line, runs="10"):
    driver, stop = headless_chromium.start(chromium, chromedriver)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": WATCH % repr(last_line + "\n")})
        times = []
        for _ in range(int(runs) + 1):
            driver.get(pathlib.Path(page).resolve().as_uri())
            deadline = time.monotonic() + 30
            shown = None
            while shown is None and time.monotonic() < deadline:
                shown = driver.execute_script(
                    "return window.lastLineShownAt === undefined ? null : window.lastLineShownAt;")
                time.sleep(0.01)
            if shown is None:
                sys.exit("the page did not show its last line")
            times.append(shown)
        print(f"{statistics.median(times[1:]):.0f}")
    finally:
        stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
