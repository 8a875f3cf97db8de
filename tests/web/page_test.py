#!/usr/bin/env python3
"""pellarno's and slashprint's pages in a real browser, as people use them: headless Chromium,
driven by Selenium, opens each page from file:// on a desktop, a tablet and a phone, at 200% text and
in the dark scheme, from a host whose policy forbids WebAssembly and inside another page's frame; it
reads the text a person would see, types as a keyboard and an on-screen keyboard would, measures what
fits, lets axe-core judge the page against WCAG 2.2 A and AA, and watches what the page says. The
probe, a program of the tests' own, ends in every way a program can and echoes what it reads.
lesson_test.py tests what pellarno's page teaches.

usage: page_test.py --chromium PATH --chromedriver PATH --pellarno PAGE --slashprint PAGE
                    --probe PAGE --golden TRANSCRIPT --lifetimes TRANSCRIPT --source TREE
                    --axe AXE.MIN.JS [TEST...]
       page_test.py --list      the tests, one CLASS.test_NAME a line
"""
import gzip
import http.server
import pathlib
import re
import sys
import tempfile
import threading
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
from browser import (BrowserTest, DOUBLE_TEXT, LARGE_PHONE, PHONE, STILL_WAITING_SECONDS, TABLET,
                     TIMEOUT_SECONDS, golden_transcript, text_of)

# As much as PageStreamBuf takes in one read.
READ_SIZE = 256
# The most that pellarno and the probe take of a word.
WORD_SIZE = 99


class PellarnoTest(BrowserTest):
    def typed(self):
        """The keys that the page says were typed, each what the field held, or the key."""
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#echo kbd'), key => key.textContent);")

    def open_pellarno(self):
        self.open(browser.settings.pellarno)
        self.await_text("transcript", golden_transcript())
        self.await_field()
        return golden_transcript()

    # The whole transcript, as its letters; then the program waits in its read, with the field labelled
    # and focused, through blanks and empty lines, until a word and Enter end it.
    def test_pellarno_shows_the_transcript_and_waits_for_a_word(self):
        transcript = self.open_pellarno()
        self.assertEqual("log", self.driver.find_element(By.ID, "transcript").get_attribute("role"))
        self.assertEqual("da", self.driver.find_element(By.ID, "transcript").get_attribute("lang"))
        self.assertEqual("status", self.driver.find_element(By.ID, "status").get_attribute("role"))
        # Opened at its top, though the field has the focus; the title says what the page is.
        self.assertEqual(0, self.driver.execute_script("return window.scrollY;"), "the page opened scrolled")
        self.assertTrue(self.driver.title.startswith("pellarno: ") and "lifetimes" in self.driver.title,
                        self.driver.title)

        field = self.driver.find_element(By.ID, "word")
        self.assertEqual(field, self.driver.switch_to.active_element, "the field has no focus")
        label = self.driver.find_element(By.CSS_SELECTOR, "label[for=word]")
        self.assertIn("word", label.text)
        # An on-screen keyboard's own words and habits for a line that is sent.
        for attribute, value in (("enterkeyhint", "send"), ("autocapitalize", "none"), ("autocorrect", "off"),
                                 ("spellcheck", "false"), ("autocomplete", "off")):
            self.assertEqual(value, field.get_dom_attribute(attribute), attribute)
        self.expect_still_waiting(transcript)

        self.type("   ", Keys.ENTER, Keys.ENTER, " ", Keys.ENTER)
        self.expect_still_waiting(transcript)

        self.type("ok", Keys.ENTER)
        self.expect_ended("pellarno")
        self.assertEqual(transcript, text_of(self.driver, "transcript"))
        # What was typed, apart from the transcript, as a terminal echoes it.
        self.assertEqual(["   ", "Enter", "Enter", " ", "Enter", "ok", "Enter"], self.typed())

    # Ctrl+D in the empty field ends the input, as on a terminal: the program ends all the same.
    def test_pellarno_ends_at_the_end_of_input(self):
        self.open_pellarno()
        self.ctrl_d()
        self.expect_ended("pellarno")

    # With text in the field, Ctrl+D hands the text on without a line end, as a terminal does: the
    # word is not over, so the program waits on, until a second Ctrl+D ends the input.
    def test_pellarno_takes_ctrl_d_with_text_as_a_terminal_does(self):
        transcript = self.open_pellarno()
        self.type("ok")
        self.ctrl_d()
        self.expect_still_waiting(transcript)
        self.assertEqual(["ok", "Ctrl+D"], self.typed())
        self.assertIn("without a line end", text_of(self.driver, "echo"), "what Ctrl+D did")
        self.ctrl_d()
        self.expect_ended("pellarno")
        self.assertIn("the end of the input", text_of(self.driver, "echo"))

    # Run again in the page, the program writes its transcript anew and waits for a word again.
    def test_pellarno_runs_again_in_the_page(self):
        transcript = self.open_pellarno()
        self.type("ok", Keys.ENTER)
        self.expect_ended("pellarno")
        again = self.driver.find_element(By.ID, "again")
        self.assertEqual("Run pellarno again", again.text)
        again.click()
        self.await_text("transcript", transcript)
        self.await_field()
        self.assertEqual("", text_of(self.driver, "status"))
        self.assertEqual([], self.typed())
        self.expect_still_waiting(transcript)
        self.type("again", Keys.ENTER)
        self.expect_ended("pellarno")
        self.assertEqual(["again", "Enter"], self.typed())

    # However often it runs again, the page holds one listener of each kind that a run listens to on
    # the window and the document, the run's now running, which alone reports an error that escapes.
    def test_pellarno_run_again_keeps_one_listener_of_each_kind(self):
        transcript = self.open_pellarno()
        for _ in range(3):
            self.type("ok", Keys.ENTER)
            self.expect_ended("pellarno")
            self.driver.find_element(By.ID, "again").click()
            self.await_text("transcript", transcript)
            self.await_field()
        for target in ("window", "document"):
            with self.subTest(target=target):
                listened = self.driver.execute_cdp_cmd("Runtime.evaluate", {"expression": target})["result"]
                listeners = self.driver.execute_cdp_cmd("DOMDebugger.getEventListeners",
                                                        {"objectId": listened["objectId"]})["listeners"]
                kinds = [listener["type"] for listener in listeners
                         if listener["type"] in ("error", "unhandledrejection", "securitypolicyviolation")]
                expected = ["error", "unhandledrejection"] if target == "window" else ["securitypolicyviolation"]
                self.assertEqual(expected, sorted(kinds))
        # As the page's own script would throw it, so that the browser hands the listener the error.
        self.driver.execute_script(
            "const script = document.createElement('script');"
            "script.textContent = \"throw new Error('escaped after three runs again');\";"
            "document.body.append(script);")
        self.await_text("status", "pellarno stopped: Error: escaped after three runs again")

    # A keyboard layout whose key in the place of D gives another letter: Ctrl and that key end the
    # input all the same.
    def test_pellarno_knows_ctrl_d_by_its_place(self):
        self.open_pellarno()
        self.key("\u0432", "KeyD", 68, modifiers=2)
        self.expect_ended("pellarno")

    # AltGr, which a browser reports as Ctrl and Alt at once, on the key in the place of D gives a
    # letter in some layouts: it does not end the input.
    def test_pellarno_takes_altgr_on_the_key_of_d_for_no_ctrl_d(self):
        transcript = self.open_pellarno()
        self.key("\u0111", "KeyD", 68, modifiers=3)
        self.expect_still_waiting(transcript)
        self.type("ok", Keys.ENTER)
        self.expect_ended("pellarno")

    # The Go, Send or Done key of an on-screen keyboard submits the form, and sends no Enter key.
    def test_pellarno_takes_a_line_from_the_forms_submit(self):
        self.open_pellarno()
        self.enter("ok")
        self.expect_ended("pellarno")

    # An Enter that confirms what an input method composed ends no line; the word it composed stays in
    # the field, and the next Enter hands it on.
    def test_pellarno_ends_no_line_at_an_enter_that_confirms_a_composition(self):
        transcript = self.open_pellarno()
        self.driver.execute_cdp_cmd("Input.imeSetComposition", {"text": "ok", "selectionStart": 2, "selectionEnd": 2})
        for kind in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"})
        time.sleep(STILL_WAITING_SECONDS)
        self.assertEqual("", text_of(self.driver, "status"), "the program ended at the composition's Enter")
        self.assertEqual(transcript, text_of(self.driver, "transcript"))
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "ok"})
        self.type(Keys.ENTER)
        self.expect_ended("pellarno")


class SlashprintTest(BrowserTest):
    # Its six characters, the last of them with no line end after it, and no field: it reads nothing.
    def test_slashprint_shows_its_line(self):
        self.open(browser.settings.slashprint)
        self.expect_ended("slashprint")
        self.assertEqual("5/6/92", text_of(self.driver, "transcript"))


class ProbeTest(BrowserTest):
    def open_probe(self, case):
        self.open(browser.settings.probe, "#" + case)

    # Every path of a read, in the order typed: blanks and empty lines, more blanks than one read
    # takes, a line longer than one read, and a word longer than the program takes, entered before
    # the program has read the line before it; Ctrl+D with text, then Ctrl+D alone.
    def test_probe_reads_every_path(self):
        self.open_probe("echo")
        self.await_field()
        echoed = "case echo\n"
        self.type("   ", Keys.ENTER, Keys.ENTER)
        self.expect_still_waiting(echoed)
        self.type(" a  b ", Keys.ENTER)
        echoed += "[a]\n[b]\n"
        self.await_text("transcript", echoed)
        self.enter(" " * (READ_SIZE + 44) + "c")
        echoed += "[c]\n"
        self.await_text("transcript", echoed)
        long_word = "".join(chr(ord("a") + i % 26) for i in range(3 * READ_SIZE))
        self.enter(long_word, "y")
        for start in range(0, len(long_word), WORD_SIZE):
            echoed += "[" + long_word[start:start + WORD_SIZE] + "]\n"
        echoed += "[y]\n"
        self.await_text("transcript", echoed)
        self.type("d")
        self.ctrl_d()
        self.expect_still_waiting(echoed)
        self.type("e", Keys.ENTER)
        echoed += "[de]\n"
        self.await_text("transcript", echoed)
        self.ctrl_d()
        self.expect_ended("probe")
        self.assertEqual(echoed, text_of(self.driver, "transcript"))

    # Every way a program ends shows on the status, before its first read and after it: returning
    # from main, exit() anywhere, abort() and a trap.
    def test_probe_reports_every_ending(self):
        endings = {"return": "ended with exit status 3.", "exit": "ended with exit status 4.",
                   "abort": "stopped: Aborted()", "trap": "stopped: RuntimeError: unreachable",
                   "escape": "stopped: Error: escaped", "reject": "stopped: Error: rejected"}
        for ending, status in endings.items():
            for after_read in (False, True):
                case = ending + ("-after-read" if after_read else "")
                with self.subTest(case=case):
                    self.open_probe(case)
                    written = f"case {case}\n"
                    if after_read:
                        self.await_field()
                        self.type("ok", Keys.ENTER)
                        written += "read ok\n"
                    self.await_text("status", "probe " + status)
                    self.assertEqual(written, text_of(self.driver, "transcript"))
                    field = self.driver.find_element(By.ID, "word")
                    self.assertFalse(field.is_displayed() and field.is_enabled(), "the field still takes input")

    # An error thrown at the exit of a run that ended well makes it a failure, on the status.
    def test_probe_reports_an_error_at_its_exit(self):
        self.open_probe("throw-at-exit")
        self.await_text("status", "probe stopped: Error: at exit")

    # A static object's destructor runs once main has returned, as natively, and what it writes shows.
    def test_probe_shows_what_a_static_destructor_writes(self):
        self.open_probe("static")
        self.expect_ended("probe")
        self.assertEqual("case static\nstatic destroyed\n", text_of(self.driver, "transcript"))

    # What Emscripten says on its own shows in the page's error area.
    def test_probe_shows_what_emscripten_says(self):
        self.open_probe("says")
        self.expect_ended("probe")
        self.assertEqual("probe: a word of emscripten's\n", text_of(self.driver, "errors"))
        self.assertTrue(self.driver.find_element(By.ID, "errors").is_displayed())

    # A UTF-8 sequence cut short at the very end shows as the replacement character.
    def test_probe_shows_a_character_cut_short(self):
        self.open_probe("cut-short")
        self.expect_ended("probe")
        self.assertEqual("case cut-short\n\ufffd", text_of(self.driver, "transcript"))


# What a screen must show of the page: it does not scroll sideways; each line of a transcript stays on
# one row on a desktop, and where it wraps, its rows after the first stand further in, so that rows
# and lines stay apart, and none runs past the screen; a chosen line's lesson does not cover it, and
# nothing fixed on the screen takes more than a fifth of it; every line number of the source is on
# the screen, and so is the code beside it, and every heading; and the field and its button fit on
# the screen, each a target a finger can take.
MEASURE = """
const page = document.documentElement;
const width = page.clientWidth;
const desktop = window.innerWidth >= 1024;
const problems = [];
if (page.scrollWidth > width) {
  problems.push('the page is ' + page.scrollWidth + ' px wide on a screen of ' + width);
}
const within = (box, what) => {
  if (box.left < 0 || box.right > width + 0.5) {
    problems.push(what + ' runs from ' + Math.round(box.left) + ' to ' + Math.round(box.right) + ' px on ' + width);
  }
};
for (const transcript of document.querySelectorAll('.transcript')) {
  const lines = transcript.querySelector('.line') ? transcript.querySelectorAll('.line') : [transcript];
  for (const line of lines) {
    const range = document.createRange();
    range.selectNodeContents(line);
    const rects = Array.from(range.getClientRects()).filter(rect => rect.width > 0);
    const rows = new Map();
    for (const rect of rects) {
      const top = Math.round(rect.top);
      rows.set(top, Math.min(rows.has(top) ? rows.get(top) : Infinity, rect.left));
      within(rect, '"' + line.textContent.trim() + '"');
    }
    const lefts = Array.from(rows.keys()).sort((a, b) => a - b).map(top => rows.get(top));
    if (desktop && lefts.length > 1) {
      problems.push('"' + line.textContent.trim() + '" takes ' + lefts.length + ' rows on a desktop');
    }
    for (let row = 1; row < lefts.length; row++) {
      if (lefts[row] < lefts[0] + 8) {
        problems.push('row ' + (row + 1) + ' of "' + line.textContent.trim() + '" is not further in than its first');
      }
    }
  }
}
const chosen = document.querySelector('.line.chosen');
if (chosen !== null) {
  const line = chosen.getBoundingClientRect();
  const lesson = chosen.closest('.transcript-box').querySelector('.callout').getBoundingClientRect();
  if (lesson.top < line.bottom && lesson.bottom > line.top) {
    problems.push('the lesson covers the chosen line');
  }
  within(lesson, 'the lesson');
}
for (const element of document.querySelectorAll('body *')) {
  const position = getComputedStyle(element).position;
  if ((position === 'fixed' || position === 'sticky') && element.getBoundingClientRect().height > window.innerHeight / 5) {
    problems.push(element.tagName + ' stays on the screen and takes more than a fifth of it');
  }
}
for (const row of document.querySelectorAll('.source .row')) {
  within(row.querySelector('.number').getBoundingClientRect(), 'line number ' + row.querySelector('.number').textContent);
  within(row.querySelector('code').getBoundingClientRect(), 'the code of line ' + row.querySelector('.number').textContent);
}
for (const heading of document.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
  if (heading.scrollWidth > heading.clientWidth + 1) {
    problems.push('the heading "' + heading.textContent + '" is ' + heading.scrollWidth + ' px wide');
  }
  within(heading.getBoundingClientRect(), 'the heading "' + heading.textContent + '"');
}
// A page that reads nothing has neither in view.
for (const [name, selector] of [['the field', '#word'], ['its button', '#input button']]) {
  const target = document.querySelector(selector);
  if (target === null || target.offsetParent === null) {
    continue;
  }
  const box = target.getBoundingClientRect();
  within(box, name);
  if (box.width < 44 || box.height < 44) {
    problems.push(name + ' is ' + box.width + ' x ' + box.height + ' px');
  }
}
return problems;
"""

# The headings in the order they stand, each at most one level below the one before it, from the h1
# on: the manual's sections are sections of the page.
HEADINGS = """
const problems = [];
let previous = 0;
for (const heading of document.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
  const level = Number(heading.tagName[1]);
  if (level > previous + 1) {
    problems.push(heading.tagName + ' "' + heading.textContent + '" follows h' + previous);
  }
  previous = level;
}
return problems;
"""

# axe-core's verdict on the page as it stands, by WCAG 2.2 A and AA: the rules that fail, each with
# the elements it failed on.
AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}})
    .then(result => done(result.violations.map(rule => rule.id + ': ' +
        rule.nodes.map(node => node.target.join(' ')).join(', '))),
          error => done(['axe-core failed: ' + error]));
"""


class ScreenTest(BrowserTest):
    """A page on each screen, pellarno's waiting for its word with a line of its transcript chosen,
    with its manual page open, in the light scheme and in the dark."""

    def expect_fits_and_passes(self, program="pellarno"):
        if program == "slashprint":
            self.open(browser.settings.slashprint)
            self.expect_ended("slashprint")
        else:
            self.open(browser.settings.pellarno)
            self.await_text("transcript", golden_transcript())
            self.await_field()
        if self.text_size is not None:
            self.assertEqual(f"{self.text_size}px", self.driver.execute_script(
                "return getComputedStyle(document.body).fontSize;"), "the text size")
        self.driver.execute_script("document.querySelector('details.manual').open = true;")
        if program == "pellarno":
            # The lesson of a line too, as it stands under the line when chosen.
            self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")
            self.driver.execute_script("document.querySelectorAll('#transcript .line')[arguments[0]].click();", 30)
        self.assertEqual([], self.driver.execute_script(HEADINGS), "the headings")
        axe = pathlib.Path(browser.settings.axe).read_text(encoding="utf-8")
        self.driver.set_script_timeout(TIMEOUT_SECONDS)
        for scheme, background in (("light", "rgb(255, 255, 255)"), ("dark", "rgb(18, 18, 18)")):
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.assertEqual(background, self.driver.execute_script(
                    "return getComputedStyle(document.body).backgroundColor;"), "the page's background")
                # The browser's own controls follow the scheme too, the field among them.
                field = self.driver.execute_script(
                    "const field = document.getElementById('word');"
                    "return field === null || field.offsetParent === null ? null : getComputedStyle(field).backgroundColor;")
                if field is not None:
                    self.assertEqual(scheme == "dark", field != "rgb(255, 255, 255)", f"the field is {field}")
                self.assertEqual([], self.driver.execute_script(MEASURE), "what does not fit")
                self.driver.execute_script(axe)
                self.assertEqual([], self.driver.execute_async_script(AXE), "what axe-core finds")
        if program == "pellarno":
            self.type("ok", Keys.ENTER)
            self.expect_ended("pellarno")


class DesktopTest(ScreenTest):
    def test_pellarno_fits_a_desktop(self):
        self.expect_fits_and_passes()


class PhoneTest(ScreenTest):
    screen = PHONE

    def test_pellarno_fits_a_phone(self):
        self.expect_fits_and_passes()

    def test_slashprint_fits_a_phone(self):
        self.expect_fits_and_passes("slashprint")

    # A finger taps the button instead of a key.
    def test_pellarno_takes_a_word_from_a_tap(self):
        self.open(browser.settings.pellarno)
        self.await_field()
        self.type("ok")
        self.driver.find_element(By.CSS_SELECTOR, "#input button").click()
        self.expect_ended("pellarno")


class LargePhoneDoubleTextTest(ScreenTest):
    screen = LARGE_PHONE
    text_size = DOUBLE_TEXT

    def test_pellarno_fits_a_phone_at_double_text(self):
        self.expect_fits_and_passes()


# The narrowest screen with twice the text: the least room that a line, a lesson and a heading get.
class PhoneDoubleTextTest(ScreenTest):
    screen = PHONE
    text_size = DOUBLE_TEXT

    def test_pellarno_fits_the_narrowest_phone_at_double_text(self):
        self.expect_fits_and_passes()


class TabletTest(ScreenTest):
    screen = TABLET

    def test_pellarno_fits_a_tablet(self):
        self.expect_fits_and_passes()


# A page inside another page's frame, as a learning platform embeds it: the program runs and waits
# there, and the page around it stays where it was, with the focus where it was.
class FrameTest(BrowserTest):
    def test_pellarno_in_a_frame_neither_scrolls_nor_takes_the_focus(self):
        with tempfile.TemporaryDirectory() as folder:
            course = pathlib.Path(folder, "course.html")
            page = pathlib.Path(browser.settings.pellarno).resolve().as_uri()
            course.write_text(
                '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A course</title></head>'
                '<body><label>Notes <input id="notes" autofocus></label><p style="height: 150vh">A lesson of a '
                f'course.</p><iframe src="{page}" title="pellarno" style="width: 100%; height: 40rem"></iframe>'
                '</body></html>', encoding="utf-8")
            self.open(str(course))
            self.documents.append(page)
            self.driver.switch_to.frame(self.driver.find_element(By.TAG_NAME, "iframe"))
            self.await_text("transcript", golden_transcript())
            self.await_field()
            self.driver.switch_to.default_content()
            time.sleep(STILL_WAITING_SECONDS)
            self.assertEqual(0, self.driver.execute_script("return window.scrollY;"), "the course page scrolled")
            self.assertEqual("notes", self.driver.execute_script("return document.activeElement.id;"),
                             "the focus left the course page")


def serve(test, page, headers=()):
    """A host on this machine's loopback that answers every request with page, and its headers, for
    as long as the test lasts: the page's address, and the paths that the host was asked for."""
    asked = []

    class Host(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            asked.append(self.path)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(page)

        def log_message(self, *arguments):
            pass

    host = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Host)
    threading.Thread(target=host.serve_forever, daemon=True).start()
    test.addCleanup(host.server_close)
    test.addCleanup(host.shutdown)
    return f"http://127.0.0.1:{host.server_address[1]}/pellarno.html", asked


# Served from a host, the page asks it for nothing but itself: it has its icon inside, and it says
# in a sentence what it shows, for whoever lists it.
class ServedTest(BrowserTest):
    def test_pellarno_asks_its_host_for_nothing_but_itself(self):
        address, asked = serve(self, pathlib.Path(browser.settings.pellarno).read_bytes())
        self.open(address)
        self.await_text("transcript", golden_transcript())
        self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")
        time.sleep(STILL_WAITING_SECONDS)
        self.assertEqual(["/pellarno.html"], asked)
        description = self.driver.find_element(By.CSS_SELECTOR, "meta[name=description]").get_attribute("content")
        self.assertIn("C++", description)


# A host that serves the page with a Content-Security-Policy that forbids WebAssembly: the page says
# so in plain words, and what to do instead, and offers no run again.
class ForbiddenWebAssemblyTest(BrowserTest):
    expected_console = ("Content Security Policy", "WebAssembly")

    def test_pellarno_says_what_to_do_where_the_host_forbids_webassembly(self):
        address, _ = serve(self, pathlib.Path(browser.settings.pellarno).read_bytes(), (
            ("Content-Security-Policy", "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'"),))
        self.open(address)
        status = self.await_true("return document.getElementById('status').textContent;", "the status")
        self.assertTrue(status.startswith("pellarno cannot run here: the host of this page does not allow "
                                          "WebAssembly"), status)
        self.assertIn("Save the page, and open the saved file in your browser", status)
        self.assertFalse(self.driver.find_element(By.ID, "again").is_displayed(), "a run again is offered")


# A browser without DecompressionStream, older than 2023, cannot unpack the program that the page holds
# deflated: the page says so in plain words, and what to do instead, and offers no run again.
class NoDecompressionTest(BrowserTest):
    def test_pellarno_says_what_to_do_where_the_browser_cannot_unpack_it(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "delete window.DecompressionStream;"})
        self.open(browser.settings.pellarno)
        status = self.await_true("return document.getElementById('status').textContent;", "the status")
        self.assertTrue(status.startswith("pellarno cannot run in this browser: it cannot unpack the program"), status)
        self.assertIn("Open the page in a current Chrome, Edge, Firefox or Safari", status)
        self.assertEqual("", browser.text_of(self.driver, "transcript"))
        self.assertFalse(self.driver.find_element(By.ID, "again").is_displayed(), "a run again is offered")


# What the pages' files are, with no browser.
class PageFileTest(unittest.TestCase):
    # One file that holds the program, the lesson and all, small enough to carry anywhere and quick
    # to load on a slow line: at most 170,000 bytes, 85,000 gzipped, with no element that would load
    # another file, and a word for a browser that does not run scripts. Its program is the program's
    # build as terser minified it, the same with the lesson as without it, and its WebAssembly
    # deflated, in an element of its own.
    def test_pellarno_is_one_small_file(self):
        path = pathlib.Path(browser.settings.pellarno)
        page = path.read_bytes()
        self.assertLessEqual(len(page), 170_000)
        self.assertLessEqual(len(gzip.compress(page, 9)), 85_000)
        for loader in (b"<script src", b"<img", b"<iframe", b"<object", b"@import", b"url("):
            self.assertNotIn(loader, page)
        # The one link, to the icon, holds what it links to.
        self.assertEqual([b'<link rel="icon" href="data:,">'], re.findall(rb"<link[^>]*>", page))
        self.assertIn(b"<noscript>", page)
        program = page.split(b"<script>\n", 1)[1].split(b"\n</script>", 1)[0]
        self.assertEqual(path.with_suffix(".min.js").read_bytes(), program)
        wasm = page.split(b'<script type="application/octet-stream" id="program-wasm">', 1)[1].split(b"</script>", 1)[0]
        self.assertEqual(path.with_suffix(".wasm.deflated.txt").read_bytes(), wasm)

    # slashprint's page holds what it held before the lesson, and no lesson.
    def test_slashprint_is_one_small_file_without_a_lesson(self):
        page = pathlib.Path(browser.settings.slashprint).read_bytes()
        self.assertLessEqual(len(page), 110_000)
        self.assertNotIn(b"lesson-data", page)
        for held in (b"<noscript>", b'id="transcript"', b'class="manual"', b"slashprint(1)"):
            self.assertIn(held, page)


if __name__ == "__main__":
    browser.main(sys.modules[__name__])
