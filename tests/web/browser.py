"""What the browser tests of the pages share (page_test.py, tests/lesson/lesson_test.py): their
settings, the screens, and a test case with a headless Chromium of its own that opens a page from
file://, reads the text a person would see, types as a keyboard and an on-screen keyboard would,
and watches what the page says. After each test the page has made no network request, and the
browser's console holds no error and no warning.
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

# The screens, each as ChromeDriver's mobile emulation or the browser's window size; text_size is the
# browser's default font size, where 16 is 100%.
PHONE = {"mobileEmulation": {"deviceMetrics": {"width": 320, "height": 568, "pixelRatio": 2, "touch": True}}}
LARGE_PHONE = {"mobileEmulation": {"deviceMetrics": {"width": 375, "height": 667, "pixelRatio": 2, "touch": True}}}
TABLET = {"mobileEmulation": {"deviceMetrics": {"width": 768, "height": 1024, "pixelRatio": 2, "touch": True}}}
DESKTOP = {"window": (1280, 800)}
DOUBLE_TEXT = 32

# What the page says of an exit status of its programs, where it says anything.
STATUS_MEANINGS = {0: "the whole output was written", 1: "some of the output could not be written"}

# The pages and files the tests take, as main() reads them from the command line.
SETTINGS = ("chromium", "chromedriver", "pellarno", "slashprint", "probe", "golden", "lifetimes", "source", "axe")
settings = None


def text_of(driver, element_id):
    """The text of an element exactly as it stands, or None when the page has no such element."""
    return driver.execute_script(
        "const element = document.getElementById(arguments[0]);"
        "return element === null ? null : element.textContent;", element_id)


def golden_transcript(path=None):
    """The letters of a golden transcript, which is Windows-1252: pellarno's by default."""
    return pathlib.Path(path or settings.golden).read_bytes().decode("cp1252")


def ended_text(program, status):
    meaning = STATUS_MEANINGS.get(status)
    return f"{program} ended with exit status {status}" + (f": {meaning}." if meaning else ".")


class BrowserTest(unittest.TestCase):
    """A browser of its own for each test, on the screen the class names."""
    screen = DESKTOP
    text_size = None
    # Messages of the browser's console that a test expects, as parts of their text.
    expected_console = ()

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
        url = page if "://" in page else pathlib.Path(page).resolve().as_uri()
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

    def await_condition(self, condition, what):
        """Waits until condition() returns something true, and returns it."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                self.fail(f"{what} did not come within {TIMEOUT_SECONDS} s")
            time.sleep(0.05)

    def await_true(self, script, what, *arguments):
        """Waits until a script returns something true, and returns it."""
        return self.await_condition(lambda: self.driver.execute_script(script, *arguments), what)

    def await_field(self):
        self.await_condition(lambda: self.driver.find_element(By.ID, "word").is_displayed(), "the field")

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
        self.await_text("status", ended_text(program, status))
        field = self.driver.find_element(By.ID, "word")
        self.assertFalse(field.is_displayed() and field.is_enabled(), "the field still takes input")

    def expect_a_quiet_console(self):
        messages = [entry for entry in self.driver.get_log("browser")
                    if entry["level"] in ("WARNING", "SEVERE")
                    and not any(part in entry["message"] for part in self.expected_console)]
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


def main(module):
    """Runs the tests of a module, as its command line names them; --list lists them."""
    global settings
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    if sys.argv[1:] == ["--list"]:
        print("\n".join(test.id().split(".", 1)[1] for tests in suite for test in tests))
        sys.exit(0)
    parser = argparse.ArgumentParser(description=module.__doc__.splitlines()[0])
    for option in SETTINGS:
        parser.add_argument("--" + option, required=True)
    settings, names = parser.parse_known_args()
    unittest.main(module=module, argv=[sys.argv[0]] + names)
