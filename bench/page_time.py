#!/usr/bin/env python3
"""How long a page takes to show its whole transcript, and its lesson where it has one: headless
Chromium opens the page from file:// and notes the times, from the start of the navigation, at which
the transcript first ends with its last line, and at which the lesson is ready. One browser loads
the page RUNS times and more: the first load, which finds nothing in the browser's caches, is thrown
away, and the medians of the others are printed in milliseconds, the lesson's as "-" where the page
has none.

usage: page_time.py CHROMIUM CHROMEDRIVER PAGE END [RUNS]
  END  what the whole transcript ends with, its last line and the line end after it, if any
"""
import pathlib
import statistics
import sys
import time

# The page tests' way of starting the browser.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
import headless_chromium  # noqa: E402

# Set up before any of the page's own scripts run: watches the document for the last line, and for
# the lesson, which says when it is ready (data-lesson on the body).
WATCH = """
new MutationObserver(function (changes, observer) {
  const transcript = document.getElementById('transcript');
  if (window.lastLineShownAt === undefined && transcript !== null && transcript.textContent.endsWith(%s)) {
    window.lastLineShownAt = performance.now();
  }
  if (window.lessonShownAt === undefined && document.body !== null && document.body.dataset.lesson === 'ready') {
    window.lessonShownAt = performance.now();
  }
}).observe(document, {childList: true, subtree: true, characterData: true, attributes: true});
"""


def main(chromium, chromedriver, page, end, runs="10"):
    driver, stop = headless_chromium.start(chromium, chromedriver)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": WATCH % repr(end)})
        lesson = b"lesson-data" in pathlib.Path(page).read_bytes()
        times = []
        for _ in range(int(runs) + 1):
            driver.get(pathlib.Path(page).resolve().as_uri())
            deadline = time.monotonic() + 30
            shown = None
            while shown is None and time.monotonic() < deadline:
                shown = driver.execute_script(
                    "return window.lastLineShownAt === undefined || (arguments[0] && window.lessonShownAt === undefined)"
                    " ? null : [window.lastLineShownAt, window.lessonShownAt];", lesson)
                time.sleep(0.01)
            if shown is None:
                sys.exit("the page did not show its last line" + (", and its lesson" if lesson else ""))
            times.append(shown)
        transcript = statistics.median(shown[0] for shown in times[1:])
        taught = f"{statistics.median(shown[1] for shown in times[1:]):.0f}" if lesson else "-"
        print(f"{transcript:.0f} {taught}")
    finally:
        stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
