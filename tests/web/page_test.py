#!/usr/bin/env python3
"""pellarno's and slashprint's pages in a real browser, as a person uses them: headless Chromium,
driven by Selenium, opens each page from file://, reads the text it shows, types, and watches what
it says. After each test the browser has fetched nothing but the page itself, and its console holds
no error and no warning.

usage: page_test.py --chromium PATH --chromedriver PATH --pellarno PAGE --slashprint PAGE
                    --golden TRANSCRIPT [TEST...]
"""
import argparse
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

settings = None


def text_of(driver, element_id):
    """The text of an element exactly as it stands, or None when the page has no such element."""
    return driver.execute_script(
        "const element = document.getElementById(arguments[0]);"
        "return element === null ? null : element.textContent;", element_id)


def golden_transcript():
    """The letters of the golden transcript, which is Windows-1252."""
    return pathlib.Path(settings.golden).read_bytes().decode("cp1252")


class PageTest(unittest.TestCase):
    def setUp(self):
        self.driver, stop = headless_chromium.start(
            settings.chromium, settings.chromedriver,
            {"goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"}})
        self.addCleanup(stop)
        self.addCleanup(self.expect_a_quiet_console)
        self.addCleanup(self.expect_nothing_fetched)

    def open(self, page):
        self.url = pathlib.Path(page).resolve().as_uri()
        self.driver.get(self.url)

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

    def type(self, *keys):
        """Types on the keyboard, into whatever has the focus."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def expect_still_waiting(self, transcript):
        time.sleep(STILL_WAITING_SECONDS)
        self.assertEqual("", text_of(self.driver, "status"), "the program ended before a word")
        self.assertEqual(transcript, text_of(self.driver, "transcript"), "the transcript changed")
        self.assertTrue(self.driver.find_element(By.ID, "word").is_displayed())

    def expect_ended(self, program):
        self.await_text("status", f"{program} ended with exit status 0.")
        self.assertIsNone(text_of(self.driver, "word"), "the field is still there")

    def expect_a_quiet_console(self):
        messages = [entry for entry in self.driver.get_log("browser")
                    if entry["level"] in ("WARNING", "SEVERE")]
        self.assertEqual([], messages, "the browser's console")

    # Every request made for the page's document, its own loading included; the browser's own pages
    # (the new tab it starts with) make theirs too, which are not the page's.
    def expect_nothing_fetched(self):
        requested = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL") == self.url:
                requested.append(message["params"]["request"]["url"])
        self.assertEqual([self.url], requested, "what the page fetched")

    # The whole transcript, as its letters; then the program waits in its read, with the field labelled
    # and focused, through blanks and empty lines, until a word and Enter end it.
    def test_pellarno_shows_the_transcript_and_waits_for_a_word(self):
        transcript = golden_transcript()
        self.open(settings.pellarno)
        self.await_text("transcript", transcript)
        self.assertEqual("log", self.driver.find_element(By.ID, "transcript").get_attribute("role"))

        field = self.driver.find_element(By.ID, "word")
        self.assertEqual(field, self.driver.switch_to.active_element, "the field has no focus")
        label = self.driver.find_element(By.CSS_SELECTOR, "label[for=word]")
        self.assertIn("word", label.text)
        self.expect_still_waiting(transcript)

        self.type("   ", Keys.ENTER, Keys.ENTER, " ", Keys.ENTER)
        self.expect_still_waiting(transcript)

        self.type("ok", Keys.ENTER)
        self.expect_ended("pellarno")
        self.assertEqual(transcript, text_of(self.driver, "transcript"))

    # Ctrl+D in the empty field ends the input, as on a terminal: the program ends all the same.
    def test_pellarno_ends_at_the_end_of_input(self):
        self.open(settings.pellarno)
        self.await_text("transcript", golden_transcript())
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("d").key_up(Keys.CONTROL).perform()
        self.expect_ended("pellarno")

    # Its six characters, the last of them with no line end after it, and no field: it reads nothing.
    def test_slashprint_shows_its_line(self):
        self.open(settings.slashprint)
        self.expect_ended("slashprint")
        self.assertEqual("5/6/92", text_of(self.driver, "transcript"))


# What the page's file is, with no browser.
class PageFileTest(unittest.TestCase):
    # One file that holds the program, small enough to carry anywhere: at most 450,000 bytes, with no
    # element that would load another file.
    def test_pellarno_is_one_small_file(self):
        page = pathlib.Path(settings.pellarno).read_text(encoding="utf-8")
        self.assertLessEqual(len(page.encode("utf-8")), 450_000)
        for loader in ("<script src", "<link", "<img", "<iframe", "<object", "@import", "url("):
            self.assertNotIn(loader, page)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("chromium", "chromedriver", "pellarno", "slashprint", "golden"):
        parser.add_argument("--" + option, required=True)
    settings, tests = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + tests)
