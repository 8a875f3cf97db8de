#!/usr/bin/env python3
"""pellarno's and slashprint's pages in a real browser, as people use them: headless Chromium,
driven by Selenium, opens each page from file:// on a desktop, a tablet and a phone, at 200% text and
in the dark scheme; it reads the text a person would see, types as a keyboard and an on-screen
keyboard would, measures what fits, lets axe-core judge the page against WCAG 2.2 A and AA, and
watches what the page says. The probe, a program of the tests' own, ends in every way a program can
and echoes what it reads. After each test the page has made no network request, and the browser's
console holds no error and no warning.

usage: page_test.py --chromium PATH --chromedriver PATH --pellarno PAGE --slashprint PAGE
                    --probe PAGE --golden TRANSCRIPT --axe AXE.MIN.JS [TEST...]
       page_test.py --list      the tests, one CLASS.test_NAME a line
"""
import argparse
import gzip
import json
import pathlib
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import headless_chromium

# How long a page may take to show what a test waits for.
TIMEOUT_SECONDS = 30
# How long a program that waits must go on waiting to count as waiting.
STILL_WAITING_SECONDS = 1
# As much as PageStreamBuf takes in one read.
READ_SIZE = 256
# The most that pellarno and the probe take of a word.
WORD_SIZE = 99

# The screens, each as ChromeDriver's mobile emulation or the browser's window size; text_size is the
# browser's default font size, where 16 is 100%.
PHONE = {"mobileEmulation": {"deviceMetrics": {"width": 320, "height": 568, "pixelRatio": 2, "touch": True}}}
LARGE_PHONE = {"mobileEmulation": {"deviceMetrics": {"width": 375, "height": 667, "pixelRatio": 2, "touch": True}}}
TABLET = {"mobileEmulation": {"deviceMetrics": {"width": 768, "height": 1024, "pixelRatio": 2, "touch": True}}}
DESKTOP = {"window": (1280, 800)}
DOUBLE_TEXT = 32

settings = None


def text_of(driver, element_id):
    """The text of an element exactly as it stands, or None when the page has no such element."""
    return driver.execute_script(
        "const element = document.getElementById(arguments[0]);"
        "return element === null ? null : element.textContent;", element_id)


def golden_transcript():
    """The letters of the golden transcript, which is Windows-1252."""
    return pathlib.Path(settings.golden).read_bytes().decode("cp1252")


class BrowserTest(unittest.TestCase):
    """A browser of its own for each test, on the screen the class names."""
    screen = DESKTOP
    text_size = None

    def setUp(self):
        experimental = {}
        arguments = []
        if "mobileEmulation" in self.screen:
            experimental["mobileEmulation"] = self.screen["mobileEmulation"]
        else:
            arguments.append("--window-size=%d,%d" % self.screen["window"])
        if self.text_size is not None:
            experimental["prefs"] = {"webkit.webprefs.default_font_size": self.text_size}
        self.driver, stop = headless_chromium.start(
            settings.chromium, settings.chromedriver,
            {"goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"}}, experimental, arguments)
        self.addCleanup(stop)
        self.addCleanup(self.expect_a_quiet_console)
        self.addCleanup(self.expect_nothing_fetched)
        self.documents = []

    def open(self, page, fragment=""):
        url = pathlib.Path(page).resolve().as_uri()
        self.documents.append(url)
        # A new fragment alone would not load the page again.
        self.driver.get("about:blank")
        self.driver.get(url + fragment)

    def await_text(self, element_id, expected):
        """Waits until the element holds expected; fails as soon as what it holds cannot become it."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while True:
            shown = text_of(self.driver, element_id)
            if shown == expected:
                return
            if shown is not None and not expected.startswith(shown):
                self.assertEqual(expected, shown, f"#{element_id} is not what was expected")
            if time.monotonic() > deadline:
                self.fail(f"#{element_id} holds {shown!r} after {TIMEOUT_SECONDS} s, not {expected!r}")
            time.sleep(0.05)

    def await_field(self):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while not self.driver.find_element(By.ID, "word").is_displayed():
            if time.monotonic() > deadline:
                self.fail(f"the field did not show within {TIMEOUT_SECONDS} s")
            time.sleep(0.05)

    def type(self, *keys):
        """Types on the keyboard, into whatever has the focus."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def ctrl_d(self):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("d").key_up(Keys.CONTROL).perform()

    def key(self, key, code, key_code, modifiers=0):
        """A key pressed and let go, as the browser's own input gives it: key and code as the page
        sees them, whatever the keyboard's layout."""
        for kind in ("rawKeyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                "modifiers": modifiers})

    def enter(self, *lines):
        """Lines put into the field whole, as a paste would, and each entered through the form's
        submit, all before the program has read any of them."""
        self.driver.execute_script(
            "for (const line of arguments) {"
            "  document.getElementById('word').value = line;"
            "  document.getElementById('input').requestSubmit();"
            "}", *lines)

    def expect_still_waiting(self, transcript):
        time.sleep(STILL_WAITING_SECONDS)
        self.assertEqual("", text_of(self.driver, "status"), "the program ended before a word")
        self.assertEqual(transcript, text_of(self.driver, "transcript"), "the transcript changed")
        field = self.driver.find_element(By.ID, "word")
        self.assertTrue(field.is_displayed())
        self.assertEqual("", field.get_property("value"), "the field keeps what was entered")

    def expect_ended(self, program, status=0):
        self.await_text("status", f"{program} ended with exit status {status}.")
        self.assertIsNone(text_of(self.driver, "word"), "the field is still there")

    def expect_a_quiet_console(self):
        messages = [entry for entry in self.driver.get_log("browser")
                    if entry["level"] in ("WARNING", "SEVERE")]
        self.assertEqual([], messages, "the browser's console")

    # Every network request made for the pages that the test opened, their own loading included. A
    # data: URL, as which the page hands its WebAssembly to the browser, is none; the browser's own
    # pages (the new tab it starts with) make requests too, which are not the page's.
    def expect_nothing_fetched(self):
        requested = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            document = message["params"].get("documentURL", "").split("#")[0]
            url = message["params"]["request"]["url"]
            if document in self.documents and not url.startswith("data:"):
                requested.append(url.split("#")[0])
        self.assertEqual(sorted(set(self.documents)), sorted(set(requested)), "what the pages fetched")
        self.assertEqual(len(self.documents), len(requested), "each page fetched once")


class PellarnoTest(BrowserTest):
    def open_pellarno(self):
        self.open(settings.pellarno)
        self.await_text("transcript", golden_transcript())
        self.await_field()
        return golden_transcript()

    # The whole transcript, as its letters; then the program waits in its read, with the field labelled
    # and focused, through blanks and empty lines, until a word and Enter end it.
    def test_pellarno_shows_the_transcript_and_waits_for_a_word(self):
        transcript = self.open_pellarno()
        self.assertEqual("log", self.driver.find_element(By.ID, "transcript").get_attribute("role"))
        self.assertEqual("status", self.driver.find_element(By.ID, "status").get_attribute("role"))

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
        self.ctrl_d()
        self.expect_ended("pellarno")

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
        self.open(settings.slashprint)
        self.expect_ended("slashprint")
        self.assertEqual("5/6/92", text_of(self.driver, "transcript"))


class ProbeTest(BrowserTest):
    def open_probe(self, case):
        self.open(settings.probe, "#" + case)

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
                    self.assertIsNone(text_of(self.driver, "word"), "the field is still there")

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


# What a screen must show of the page: it does not scroll sideways, each line of the transcript keeps
# its shape on one line, scrolling inside its own box where the screen is narrower, and the field and
# its button fit on the screen, each a target a finger can take.
MEASURE = """
const page = document.documentElement;
const problems = [];
if (page.scrollWidth > page.clientWidth) {
  problems.push('the page is ' + page.scrollWidth + ' px wide on a screen of ' + page.clientWidth);
}
const transcript = document.getElementById('transcript');
transcript.normalize();
const text = transcript.firstChild.data;
let start = 0;
while (start < text.length) {
  const end = text.indexOf('\\n', start) < 0 ? text.length : text.indexOf('\\n', start);
  if (end > start) {
    const line = document.createRange();
    line.setStart(transcript.firstChild, start);
    line.setEnd(transcript.firstChild, end);
    const rows = new Set(Array.from(line.getClientRects(), rect => Math.round(rect.top)));
    if (rows.size !== 1) {
      problems.push('"' + text.slice(start, end) + '" takes ' + rows.size + ' rows');
    }
  }
  start = end + 1;
}
// A page that reads nothing has neither.
for (const [name, selector] of [['the field', '#word'], ['its button', '#input button']]) {
  const target = document.querySelector(selector);
  if (target === null) {
    continue;
  }
  const box = target.getBoundingClientRect();
  if (box.left < 0 || box.right > page.clientWidth) {
    problems.push(name + ' runs from ' + box.left + ' to ' + box.right + ' px on ' + page.clientWidth);
  }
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
    """A page on each screen, pellarno's waiting for its word, with its manual page open, in the light
    scheme and in the dark."""

    def expect_fits_and_passes(self, program="pellarno"):
        if program == "slashprint":
            self.open(settings.slashprint)
            self.expect_ended("slashprint")
        else:
            self.open(settings.pellarno)
            self.await_text("transcript", golden_transcript())
            self.await_field()
        if self.text_size is not None:
            self.assertEqual(f"{self.text_size}px", self.driver.execute_script(
                "return getComputedStyle(document.body).fontSize;"), "the text size")
        self.driver.execute_script("document.querySelector('details.manual').open = true;")
        self.assertEqual([], self.driver.execute_script(HEADINGS), "the headings")
        axe = pathlib.Path(settings.axe).read_text(encoding="utf-8")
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
                    "return field === null ? null : getComputedStyle(field).backgroundColor;")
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
        self.open(settings.pellarno)
        self.await_field()
        self.type("ok")
        self.driver.find_element(By.CSS_SELECTOR, "#input button").click()
        self.expect_ended("pellarno")


class LargePhoneDoubleTextTest(ScreenTest):
    screen = LARGE_PHONE
    text_size = DOUBLE_TEXT

    def test_pellarno_fits_a_phone_at_double_text(self):
        self.expect_fits_and_passes()


class TabletTest(ScreenTest):
    screen = TABLET

    def test_pellarno_fits_a_tablet(self):
        self.expect_fits_and_passes()


# What the page's file is, with no browser.
class PageFileTest(unittest.TestCase):
    # One file that holds the program, small enough to carry anywhere and quick to load on a slow
    # line: at most 220,000 bytes, 90,000 gzipped, with no element that would load another file.
    def test_pellarno_is_one_small_file(self):
        page = pathlib.Path(settings.pellarno).read_bytes()
        self.assertLessEqual(len(page), 220_000)
        self.assertLessEqual(len(gzip.compress(page, 9)), 90_000)
        for loader in (b"<script src", b"<link", b"<img", b"<iframe", b"<object", b"@import", b"url("):
            self.assertNotIn(loader, page)


def tests():
    """Every test of this file, as CLASS.test_NAME."""
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    return [test.id().split(".", 1)[1] for tests in suite for test in tests]


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(tests()))
        sys.exit(0)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("chromium", "chromedriver", "pellarno", "slashprint", "probe", "golden", "axe"):
        parser.add_argument("--" + option, required=True)
    settings, names = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + names)
