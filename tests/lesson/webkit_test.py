#!/usr/bin/env python3
"""What pellarno's page teaches, in WebKit, the engine of Safari and of every browser on an iPhone,
driven by WebKitGTK's WebDriver: the run's transcript; the moments of page_moments.json, each opened
by its address, with its words and its picture, and a screen reader told the same step; at every
step, a drawing that says what its words say, its labels within their boxes; and stepping
as fast as a held key gives, 100 steps forward and 50 back, after which the step shown, its address
and its picture agree and the page has reported nothing, where WebKit refuses more than 100 changes
of the address in 10 seconds.

The browser runs on a display of an Xvfb of the test's own, whose authority stands in a folder of
its own in TMPDIR while it runs.

usage: webkit_test.py XVFB XAUTH WEBKITWEBDRIVER MINIBROWSER PAGE GOLDEN
"""
import json
import os
import pathlib
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

HERE = pathlib.Path(__file__).parent
PROBES = (HERE / "page_probes.js").read_text(encoding="utf-8")
MOMENTS = json.loads((HERE / "page_moments.json").read_text(encoding="utf-8"))


def start_display(xvfb, xauth, folder):
    """An Xvfb on the first display that none has, which only the holder of its cookie may use: its
    process, once it takes connections, with DISPLAY and XAUTHORITY set for the browser."""
    authority = os.path.join(folder, "Xauthority")
    for number in range(99, 199):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        subprocess.run([xauth, "-f", authority, "add", f":{number}", ".", secrets.token_hex(16)], check=True,
                       capture_output=True)
        server = subprocess.Popen([xvfb, f":{number}", "-nolisten", "tcp", "-auth", authority],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if server.poll() is not None or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
            time.sleep(0.05)
        if server.poll() is None:
            os.environ.update(DISPLAY=f":{number}", XAUTHORITY=authority)
            return server
    raise AssertionError("no display could be had for the browser")


def main(xvfb, xauth, webdriver_path, minibrowser, page, golden):
    folder = tempfile.mkdtemp(prefix="webkit-test-")
    server = start_display(xvfb, xauth, folder)
    try:
        return test(webdriver_path, minibrowser, page, golden)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder)


def test(webdriver_path, minibrowser, page, golden):
    options = Options()
    options.binary_location = minibrowser
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path=webdriver_path, options=options)
    wrong = []

    def expect(what, got, wanted):
        if got != wanted:
            wrong.append(f"{what}: {got!r}, not {wanted!r}")

    def run(script, *arguments):
        return driver.execute_script(script, *arguments)

    def open_page(fragment=""):
        # A fresh load each time, as a link from elsewhere opens it, where a new fragment alone would not.
        driver.get("about:blank")
        driver.get(pathlib.Path(page).resolve().as_uri() + fragment)
        for _ in range(600):
            if run("return document.body.dataset.lesson === 'ready';"):
                return
            time.sleep(0.05)
        raise AssertionError("the lesson was not ready within 30 s")

    def counted():
        return run("return document.querySelector('#transcript-lesson .counted').textContent;")

    try:
        open_page()
        expect("the transcript", run("return document.getElementById('transcript').textContent;"),
               pathlib.Path(golden).read_bytes().decode("cp1252"))
        total = run("return JSON.parse(document.getElementById('lesson-data').textContent).runs.run.steps.length;")
        for moment in MOMENTS:
            step = run(f"return ({PROBES}).stepOf(arguments[0]);", moment)
            open_page(f"#step-{step}")
            expect(f"{moment['moment']}: its step", counted(), f"Step {step} of {total}")
            said = run(f"return ({PROBES}).said();")
            missing = ([part for part in moment.get("words", []) if part not in said["words"]] +
                       [part for part in moment["picture"] if part not in said["picture"]] +
                       [part for part in moment.get("not in the picture", []) if part in said["picture"]])
            expect(f"{moment['moment']}: what is said wrongly", missing, [])
            expect(f"{moment['moment']}: a screen reader told the step", said["spoken"], True)

        open_page()
        expect("every step drawn as its words say", run(
            f"const probes = ({PROBES}); return probes.stepsWhere(() => probes.drawnAsSaid()"
            ".concat(probes.labelsFit() ? [] : ['a label outside its box']).join(', '));"), [])

        # As fast as a held key: the keys go to Next, which has the focus after a link to a step.
        open_page("#step-1")
        ActionChains(driver).send_keys(Keys.ARROW_RIGHT * 100 + Keys.ARROW_LEFT * 50).perform()
        time.sleep(0.5)
        expect("the step after 150 quick presses", counted(), f"Step 51 of {total}")
        expect("its address", run("return location.hash;"), "#step-51")
        picture = run("return document.querySelector('#transcript-lesson svg.picture').getAttribute('aria-label');")
        expect("nothing reported", [run("return document.getElementById('status').textContent;"),
                                    run("return document.getElementById('errors').textContent;")], ["", ""])
        open_page("#step-51")
        expect("its picture", picture,
               run("return document.querySelector('#transcript-lesson svg.picture').getAttribute('aria-label');"))
    finally:
        driver.quit()
    if wrong:
        print("FAIL: " + "\n".join(wrong), file=sys.stderr)
        return 1
    print("the lesson works in WebKit")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
