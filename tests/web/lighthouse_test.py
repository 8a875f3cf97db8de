#!/usr/bin/env python3
"""pellarno's page as Lighthouse measures it, on a phone and on a desktop, served from a host of this
machine: a cumulative layout shift of at most 0.1, performance at least 0.95, accessibility and best
practices 1.0. Lighthouse runs on the build's Node.js and drives the page tests' Chromium, with a
profile and its reports in a folder of the test's own.

usage: lighthouse_test.py NODE LIGHTHOUSE CHROMIUM PAGE
  LIGHTHOUSE  lighthouse's cli/index.js, as tests/web/npm/ pins it
"""
import functools
import http.server
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def measure(node, lighthouse, chromium, url, form, work):
    """What Lighthouse makes of the page in a form, mobile or desktop: its scores and its layout shift."""
    report = os.path.join(work, form + ".json")
    command = [node, lighthouse, url, "--quiet", "--output=json", f"--output-path={report}",
               "--chrome-flags=--headless=new --no-sandbox"] + (["--preset=desktop"] if form == "desktop" else [])
    environment = dict(os.environ, CHROME_PATH=chromium, TMPDIR=work)
    subprocess.run(command, check=True, env=environment, stdout=subprocess.DEVNULL)
    with open(report, encoding="utf-8") as file:
        result = json.load(file)
    scores = {name: category["score"] for name, category in result["categories"].items()}
    return scores, result["audits"]["cumulative-layout-shift"]["numericValue"]


def main(node, lighthouse, chromium, page):
    page = pathlib.Path(page)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=str(page.parent)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_port}/{page.name}"
    wrong = []
    try:
        with tempfile.TemporaryDirectory() as work:
            for form in ("mobile", "desktop"):
                scores, shift = measure(node, lighthouse, chromium, url, form, work)
                print(f"{form}: {scores}, cumulative layout shift {shift:.3f}")
                if shift > 0.1:
                    wrong.append(f"{form}: a cumulative layout shift of {shift:.3f}")
                if scores["performance"] < 0.95:
                    wrong.append(f"{form}: performance {scores['performance']}")
                for category in ("accessibility", "best-practices"):
                    if scores[category] != 1:
                        wrong.append(f"{form}: {category} {scores[category]}")
    finally:
        server.shutdown()
    if wrong:
        print("FAIL: " + "; ".join(wrong))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
