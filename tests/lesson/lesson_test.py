#!/usr/bin/env python3
"""What pellarno's page teaches, in a real browser: each line of the run leads to the statement in the
register's source that wrote it and the calls that led there, each statement to the lines it wrote,
and a line to the objects that the program holds at that moment; lifetimes.cpp's copy, assignment
and destructions are shown too. What the page should say is read from the tree itself: the line of a
statement from its source file, the lines of a run from its golden transcript.

usage: lesson_test.py --chromium PATH --chromedriver PATH --pellarno PAGE --slashprint PAGE
                      --probe PAGE --golden TRANSCRIPT --lifetimes TRANSCRIPT --source TREE
                      --axe AXE.MIN.JS [TEST...]
       lesson_test.py --list      the tests, one CLASS.test_NAME a line
with tests/web, which holds browser.py, on the PYTHONPATH; and, for a variant's page as --pellarno,
LESSON_MOMENTS naming the variant's page_moments.json.
"""
import base64
import json
import os
import pathlib
import re
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
from browser import BrowserTest, DOUBLE_TEXT, PHONE, golden_transcript, text_of

# The register's sources, as the tree has them, each header before its source.
FILES = {"main.cpp": "itemregister", "CatalogueApp.h": "itemregister", "CatalogueApp.cpp": "itemregister",
         "ItemCatalogue.h": "itemregister", "ItemCatalogue.cpp": "itemregister", "Item.h": "itemregister",
         "Item.cpp": "itemregister", "lifetimes.cpp": "lesson"}

# The calls from main, by the functions' names, for each way to a writer.
TO_AN_OVERVIEW = ["main", "CatalogueApp::CatalogueApp()", "CatalogueApp::showOverview() const"]
TO_AN_ITEM_OF_AN_OVERVIEW = TO_AN_OVERVIEW + ["CatalogueApp::showItem(Item const*)",
                                              "Item::print(std::ostream&) const"]
TO_A_DESTRUCTION = ["main", "CatalogueApp::~CatalogueApp()", "ItemCatalogue::~ItemCatalogue()", "Item::~Item()"]

# A table of lines of pellarno's run: the line's place in the transcript, counted from 1, the file
# and the statement that wrote it (what stands in the statement, and which of the file's lines that
# hold it), and the calls from main.
LINES = [
    ("a heading", 1, "CatalogueApp.cpp", "kOverviewHeading << std::endl", 1, TO_AN_OVERVIEW),
    ("a separator", 2, "CatalogueApp.cpp", "kSeparator << std::endl", 1,
     TO_AN_OVERVIEW + ["CatalogueApp::showItem(Item const*)"]),
    ("an item number", 3, "Item.cpp", "kItemNoLabel << itemNo", 1, TO_AN_ITEM_OF_AN_OVERVIEW),
    ("a description", 4, "Item.cpp", "kDescriptionLabel << description", 1, TO_AN_ITEM_OF_AN_OVERVIEW),
    ("the units in stock", 5, "Item.cpp", "kUnitsInStockLabel << unitsInStock", 1, TO_AN_ITEM_OF_AN_OVERVIEW),
    ("a sales value", 6, "Item.cpp", "kSalesValueLabel <<", 1, TO_AN_ITEM_OF_AN_OVERVIEW),
    ("the empty line after the items", 22, "CatalogueApp.cpp", "std::cout << std::endl;", 1, TO_AN_OVERVIEW),
    ("the end of an overview", 23, "CatalogueApp.cpp", "kOverviewEnd << std::endl", 1, TO_AN_OVERVIEW),
    ("the empty line after the end", 24, "CatalogueApp.cpp", "std::cout << std::endl;", 2, TO_AN_OVERVIEW),
    ("the item looked up", 26, "Item.cpp", "kItemNoLabel << itemNo", 1,
     ["main", "CatalogueApp::CatalogueApp()", "CatalogueApp::showItem(Item const*)", "Item::print(std::ostream&) const"]),
    ("a destruction", 54, "Item.cpp", "kDestructTrace << itemNo", 1, TO_A_DESTRUCTION),
]


# What the tests ask of the page, which the Firefox test asks too: an object of functions.
PROBES = pathlib.Path(__file__).with_name("page_probes.js").read_text(encoding="utf-8")


def source_lines(name):
    root = pathlib.Path(browser.settings.source)
    return (root / FILES[name] / name).read_text(encoding="utf-8").split("\n")


def line_of(name, holding, which=1):
    """The number of the line of a source file that is the which-th to hold the text holding."""
    numbers = [number for number, text in enumerate(source_lines(name), 1) if holding in text]
    return numbers[which - 1]


class LessonTest(BrowserTest):
    def open_lesson(self):
        self.open(browser.settings.pellarno)
        self.await_text("transcript", golden_transcript())
        self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")

    def open_at(self, fragment):
        """Opens pellarno's page at an address, as a link does, once its lesson is ready."""
        self.open(browser.settings.pellarno, fragment)
        self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")

    def shifted(self):
        """The layout shifts of the page since it began to load, as the browser counts them, added up. All
        of them count: under ChromeDriver the browser marks every shift of the load as one after an
        input (hadRecentInput)."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            let sum = 0;
            new PerformanceObserver(list => {
                for (const entry of list.getEntries()) {
                    sum += entry.value;
                }
            }).observe({type: 'layout-shift', buffered: true});
            setTimeout(() => done(sum), 500);""")

    def opens_in_place(self):
        """The addresses of steps and lines, each with the layout shift of opening the page there, where it
        is more than 0.1: a step before the first line, one amid them, the last, a line, and a step that
        the run does not have."""
        self.open_lesson()
        shifts = {}
        for address in ("#step-1", "#step-40", f"#step-{len(self.steps())}", "#line-30", "#step-999"):
            self.open_at(address)
            shifts[address] = self.shifted()
        return {address: shift for address, shift in shifts.items() if shift > 0.1}

    def await_step(self, counted, what):
        """Waits until the lesson says "Step N of M" of the step expected."""
        self.await_condition(lambda: self.counted() == counted, what)

    def choose(self, pre, line):
        """Chooses a line of a transcript, counted from 1, as a click or a tap does."""
        self.driver.execute_script(
            "document.querySelectorAll('#' + arguments[0] + ' .line')[arguments[1] - 1].click();", pre, line)

    def chosen(self, pre="transcript"):
        """The place of the chosen line of a transcript, counted from 1, or 0."""
        return self.driver.execute_script(
            "const lines = Array.from(document.querySelectorAll('#' + arguments[0] + ' .line'));"
            "return lines.findIndex(line => line.classList.contains('chosen')) + 1;", pre)

    def taller_than_the_screen(self, screens=1, whole=False):
        """The steps, counted from 1, whose line, words and picture take more than so many of the
        screen's heights; whole, with all that follows the picture too."""
        return self.driver.execute_script(f"return ({PROBES}).tallerThan(arguments[0], arguments[1]);", screens, whole)

    def fit(self, *keys):
        """What page_probes.js's fit says of the chosen step, these of its keys."""
        fit = self.driver.execute_script(f"return ({PROBES}).fit();")
        return {key: fit[key] for key in keys}

    def steps(self, run="run"):
        """The steps of a run, as the lesson's data on the page has them."""
        return self.driver.execute_script(
            "return JSON.parse(document.getElementById('lesson-data').textContent).runs[arguments[0]].steps;", run)

    def counted(self, pre="transcript"):
        """What the lesson says of the step chosen: "Step N of M"."""
        return self.driver.execute_script(
            "return document.querySelector('#' + arguments[0] + '-lesson .counted').textContent;", pre)

    def lesson(self, pre="transcript"):
        """What the lesson of the chosen line says: its writer, the statement, the calls by name,
        and the entries of its objects."""
        return self.driver.execute_script("""
            const callout = document.getElementById(arguments[0] + '-lesson');
            if (callout.hidden) return null;
            const objects = callout.querySelector('[role=region][aria-label="Objects alive"]');
            return {said: callout.querySelector('p').textContent,
                    writer: callout.querySelector('p a').textContent,
                    statement: callout.querySelector('pre').textContent,
                    calls: Array.from(callout.querySelectorAll('.calls li > code:first-child'), call => call.textContent),
                    objects: Array.from(objects.querySelectorAll('li'), entry => entry.textContent),
                    names: Array.from(objects.querySelectorAll('li > b'), name => name.textContent)};""", pre)


class SourceTest(LessonTest):
    # The register's files, its headers among them with ItemList's definition and the copies it
    # forbids, and lifetimes.cpp, every line as the tree has it, each beside its number.
    def test_the_source_is_on_the_page_as_in_the_tree(self):
        self.open_lesson()
        for name in FILES:
            with self.subTest(file=name):
                rows = self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('.source[aria-label=\"' + arguments[0] + '\"] .row'),"
                    " row => [row.querySelector('.number').textContent, row.querySelector('code').textContent]);",
                    name)
                lines = source_lines(name)
                if lines[-1] == "":
                    lines.pop()
                self.assertEqual([[str(number), text] for number, text in enumerate(lines, 1)], rows)
        # In the order that the run meets them: main, the driver, the catalogue, the item, each header
        # before its source, and then the copies.
        self.assertEqual(list(FILES), self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.source'), source => source.getAttribute('aria-label'));"))


class LinesTest(LessonTest):
    # Each line of a table leads to the statement that wrote it, by its file and line, and to the
    # calls that led there from main; the sources mark that statement's row, and no row of a line
    # chosen before.
    def test_lines_lead_to_the_statements_that_wrote_them(self):
        self.open_lesson()
        transcript = golden_transcript().split("\n")
        for what, line, name, holding, which, calls in LINES:
            with self.subTest(line=what):
                self.choose("transcript", line)
                number = line_of(name, holding, which)
                said = self.lesson()
                self.assertEqual(f"Line {line} of pellarno\u2019s run was written by {name} line {number}:", said["said"],
                                 transcript[line - 1])
                self.assertEqual(f"{name} line {number}", said["writer"], transcript[line - 1])
                self.assertEqual(source_lines(name)[number - 1].strip(), said["statement"])
                self.assertEqual(calls, said["calls"])
                self.assertEqual([f"source-{name}-{number}"], self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('.source .row.chosen'), row => row.id);"))

    # A statement that writes leads to the lines it wrote: each line that its button chooses and
    # marks is a line that the golden transcript has it write.
    def test_a_statement_leads_to_the_lines_it_wrote(self):
        self.open_lesson()
        number = line_of("Item.cpp", "kItemNoLabel << itemNo")
        self.driver.find_element(By.CSS_SELECTOR, f"#source-Item\\.cpp-{number} button").click()
        numbers = [place for place, text in enumerate(golden_transcript().split("\n"), 1) if text.startswith("Varenr: ")]
        self.assertEqual(numbers[0], self.chosen())
        marked = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#transcript .line'))"
            ".flatMap((line, index) => line.classList.contains('same-writer') ? [index + 1] : []);")
        self.assertEqual(numbers, marked)
        self.assertEqual(f"Item.cpp line {number}", self.lesson()["writer"])

    # Every statement's button, in every file, chooses the first of that statement's lines and marks
    # them all, as many as it says; each of them, chosen, is written by the statement of the button's
    # own row.
    def test_each_statements_button_leads_to_its_own_lines(self):
        self.open_lesson()
        pressed = self.driver.execute_script("""
            const lines = Array.from(document.querySelectorAll('#transcript .line'));
            const writer = () => document.querySelector('#transcript-lesson p a').textContent;
            return Array.from(document.querySelectorAll('.source .row button.wrote'))
                .filter(button => button.textContent.endsWith('pellarno\u2019s run'))
                .map(button => {
                  button.click();
                  const marked = lines.flatMap((line, index) => line.classList.contains('same-writer') ? [index] : []);
                  const chosen = lines.findIndex(line => line.classList.contains('chosen'));
                  const writers = marked.map(index => { lines[index].click(); return writer(); });
                  return {row: button.closest('.row').id, says: button.textContent, chosen: chosen, marked: marked,
                          writers: writers};
                });""")
        self.assertGreater(len(pressed), 5, pressed)
        for button in pressed:
            with self.subTest(row=button["row"]):
                name, number = button["row"][len("source-"):].rsplit("-", 1)
                self.assertEqual(f"{len(button['marked'])} line" + ("s" if len(button["marked"]) > 1 else "") +
                                 " of pellarno\u2019s run", button["says"])
                self.assertEqual(button["marked"][0], button["chosen"])
                self.assertEqual([f"{name} line {number}"] * len(button["marked"]), button["writers"])

    # The buttons of a line's lesson that go to the other lines of its statement choose the line
    # pressed and keep every line of the statement marked.
    def test_the_lines_of_a_statement_go_from_one_to_another(self):
        self.open_lesson()
        numbers = [place for place, text in enumerate(golden_transcript().split("\n"), 1) if text.startswith("Varenr: ")]
        self.choose("transcript", numbers[0])
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#transcript-lesson .told button")
        self.assertEqual([str(number) for number in numbers], [button.text for button in buttons])
        buttons[2].click()
        self.assertEqual(numbers[2], self.chosen())
        marked = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#transcript .line'))"
            ".flatMap((line, index) => line.classList.contains('same-writer') ? [index + 1] : []);")
        self.assertEqual(numbers, marked)
        self.assertTrue(self.lesson()["said"].startswith(f"Line {numbers[2]} of pellarno"))
        # The keys go on from there, as the button's lesson made way for the line's.
        self.type(Keys.ARROW_DOWN)
        self.assertEqual(numbers[2] + 1, self.chosen())

    # A link to a line opens the page with the line chosen and on the screen; choosing another line
    # names its step in the address, once the choosing stops, which takes no step of the history, and
    # that address opens it.
    def test_a_link_holds_a_line(self):
        self.open(browser.settings.pellarno, "#line-26")
        self.await_text("transcript", golden_transcript())
        self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")
        self.assertEqual(26, self.chosen())
        self.assertTrue(self.lesson()["said"].startswith("Line 26 of pellarno"))
        self.assertTrue(self.driver.execute_script(
            "const box = document.querySelectorAll('#transcript .line')[25].getBoundingClientRect();"
            "return box.top >= 0 && box.bottom <= window.innerHeight;"), "line 26 is not on the screen")
        steps = self.driver.execute_script("return history.length;")
        self.choose("transcript", 3)
        self.choose("transcript", 4)
        # Named once the choosing stops, as a quick finger's last step is.
        address = "#step-%d" % (next(index for index, step in enumerate(self.steps()) if step.get("line") == 3) + 1)
        self.await_true("return location.hash === arguments[0];", f"the address {address}", address)
        self.assertEqual(steps, self.driver.execute_script("return history.length;"))
        self.open_at(address)
        self.assertEqual(4, self.chosen())

    # A link to a place of the sources opens the page there, though the page makes the sources after
    # it has loaded.
    def test_a_link_to_the_source_opens_it(self):
        number = line_of("Item.cpp", "kDestructTrace << itemNo")
        self.open(browser.settings.pellarno, f"#source-Item.cpp-{number}")
        self.await_text("transcript", golden_transcript())
        self.await_true("return document.body.dataset.lesson === 'ready';", "the lesson")
        self.assertTrue(self.driver.execute_script(
            "const box = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return box.top >= 0 && box.bottom <= window.innerHeight;", f"source-Item.cpp-{number}"),
            "the source's line is not on the screen")

    # On a transcript that has the focus, the arrow keys go on to the next step and back, Home and
    # End to the first and the last, and Escape lets the step go; a step that writes a line chooses it.
    def test_the_arrow_keys_step(self):
        self.open_lesson()
        self.driver.execute_script("document.getElementById('transcript').focus();")
        steps = self.steps()
        first_line = next(index for index, step in enumerate(steps, 1) if "line" in step)
        for keys, step in ((Keys.ARROW_DOWN, 1), (Keys.ARROW_RIGHT, 2), (Keys.ARROW_LEFT, 1), (Keys.END, len(steps)),
                           (Keys.ARROW_DOWN, len(steps)), (Keys.HOME, 1), (Keys.ARROW_UP, 1)):
            self.type(keys)
            self.assertEqual(f"Step {step} of {len(steps)}", self.counted(), keys)
        for _ in range(first_line - 1):
            self.type(Keys.ARROW_DOWN)
        self.assertEqual(1, self.chosen())
        self.assertEqual("CatalogueApp.cpp line " + str(line_of("CatalogueApp.cpp", "kOverviewHeading << std::endl")),
                         self.lesson()["writer"])
        self.type(Keys.ESCAPE)
        self.assertEqual(0, self.chosen())
        self.assertIsNone(self.lesson())


class LinksTest(LessonTest):
    # A link to a step gives the keys to the steps at once, not to the program's field; an address
    # changed in the open page, as a second link does, goes to its step, and Back and Forward go
    # through the links followed.
    def test_an_address_goes_to_its_step_whenever_it_changes(self):
        self.open_at("#step-53")
        total = len(self.steps())
        self.await_true("return !document.getElementById('word').disabled;", "the program's read")
        self.assertEqual("Next step", self.driver.execute_script("return document.activeElement.textContent;"))
        self.type(Keys.ARROW_RIGHT)
        self.assertEqual(f"Step 54 of {total}", self.counted())
        for address in ("#step-5", "#step-9"):
            self.driver.execute_script("location.hash = arguments[0];", address)
            self.await_step(f"Step {address[6:]} of {total}", address)
        self.driver.back()
        self.await_step(f"Step 5 of {total}", "Back")
        self.driver.forward()
        self.await_step(f"Step 9 of {total}", "Forward")

    # An address changed just after a step, while the page is still to name that step in it, goes to
    # its own step: the name that was due is not written over it before the page has heard of it, as
    # it may not have in a busy browser.
    def test_an_address_changed_after_a_step_wins(self):
        self.open_at("#step-53")
        total = len(self.steps())
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const transcript = document.getElementById('transcript');
            transcript.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
            transcript.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
            // The address changed while the name of step 55 is due, and the page told of it only
            // once that is past.
            history.pushState(null, '', '#step-5');
            setTimeout(() => {
              window.dispatchEvent(new HashChangeEvent('hashchange'));
              done();
            }, 300);""")
        self.await_step(f"Step 5 of {total}", "#step-5")
        # And the steps after it are named again.
        self.type(Keys.ARROW_RIGHT)
        self.await_true("return location.hash === '#step-6';", "the address of the step after it")

    # Opening a link to a step or a line moves nothing that is shown: the room of its lesson is made
    # before anything is pushed down by it.
    def test_a_link_opens_its_step_in_place(self):
        self.assertEqual({}, self.opens_in_place())

    # An address that names a step or a line the run does not have is answered in words, with Next
    # to the first step; the name of a step is taken in capitals too.
    def test_an_address_the_run_does_not_have_is_answered(self):
        self.open_lesson()
        steps = len(self.steps())
        lines = len(golden_transcript().split("\n")) - 1
        for address, said in (("#step-0", f"The run has {steps} steps: step 0 is none of them."),
                              ("#step-999", f"The run has {steps} steps: step 999 is none of them."),
                              ("#line-999", f"The run has {lines} lines: line 999 is none of them."),
                              ("#STEP-5", f"Step 5 of {steps}")):
            with self.subTest(address=address):
                self.open_at(address)
                self.assertEqual(said, self.counted())
                self.assertTrue(self.driver.find_element(By.ID, "transcript-lesson").is_displayed())
        self.open_at("#step-999")
        self.driver.find_element(By.XPATH, "//div[@id='transcript-lesson']//button[.='Next step']").click()
        self.assertEqual(f"Step 1 of {steps}", self.counted())


class ObjectsTest(LessonTest):
    screen = PHONE

    # During the first overview: the driver, the catalogue, its list and the four items, each with its
    # description, and the overview's snapshot, a second list of the same four items.
    def test_objects_during_the_first_overview(self):
        self.open_lesson()
        self.choose("transcript", 13)
        said = self.lesson()
        self.assertEqual(["CatalogueApp", "ItemCatalogue", "ItemList", "Item 1001", "Item 1002", "Item 1003",
                          "Item 1004", "ItemList (copy)"], said["names"])
        entries = dict(zip(said["names"][3:7], said["objects"][3:7]))
        for number, description in (("1001", "A4 blok ternet med huller"), ("1002", "A4 blok linieret med huller"),
                                    ("1003", "Blyant Viking 400x2"), ("1004", "Blyant")):
            self.assertIn("\u201C" + description + "\u201D", entries["Item " + number])
            self.assertIn("shared by 2 lists", entries["Item " + number])
        # Blyant is short enough to stand inside its item; the longer descriptions are on the heap.
        self.assertIn("inside the item", entries["Item 1004"])
        self.assertIn("on the heap", entries["Item 1001"])
        # Each list by the statement that made it: the catalogue's constructor's, and the snapshot's.
        self.assertIn("new ItemList()", said["objects"][2])
        self.assertIn("new ItemList(*items)", said["objects"][7])
        # The driver holds the catalogue, and the catalogue its list, each by a pointer.
        self.assertIn("holds the ItemCatalogue", said["objects"][0])
        self.assertIn("holds the ItemList", said["objects"][1])

    # Before the first line, the catalogue's list grew twice: its arrays of one and of two places were
    # made and freed by the push that appends an item, before the array of four that it has now.
    def test_objects_made_and_freed_before_the_first_line(self):
        self.open_lesson()
        self.choose("transcript", 1)
        passed = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#transcript-lesson .objects p'), p => p.textContent);")
        push = line_of("ItemCatalogue.cpp", "items->push_back(item);")
        self.assertIn(f"Made and freed before this line: 4 bytes at ItemCatalogue.cpp line {push}, "
                      f"8 bytes at ItemCatalogue.cpp line {push}.", passed)

    # Once the overview has deleted its snapshot, only the catalogue's own list holds the items.
    def test_objects_after_the_snapshot_is_freed(self):
        self.open_lesson()
        self.choose("transcript", 23)
        said = self.lesson()
        self.assertEqual(["CatalogueApp", "ItemCatalogue", "ItemList", "Item 1001", "Item 1002", "Item 1003",
                          "Item 1004"], said["names"])
        self.assertFalse(any("shared" in entry for entry in said["objects"]), said["objects"])

    # In the teardown, at each destruction: the items before it are gone, and the catalogue's list still
    # holds their addresses, dangling pointers; the item of the line is being destroyed, with its description, whether
    # that stands on the heap or inside the item; the items after it are still there.
    def test_objects_in_the_teardown(self):
        self.open_lesson()
        transcript = golden_transcript().split("\n")
        first = transcript.index("Destruct af  1001") + 1
        for gone, number in enumerate(("1001", "1002", "1003", "1004")):
            with self.subTest(item=number):
                self.choose("transcript", first + gone)
                said = self.lesson()
                alive = ["Item " + later for later in ("1001", "1002", "1003", "1004")[gone:]]
                self.assertEqual(["CatalogueApp", "ItemCatalogue", "ItemList"] + alive, said["names"])
                # A place that holds a freed item's address holds a dangling pointer, no item.
                counted = f"{len(alive)} item" + "s" * (len(alive) > 1) + (
                    f" and {gone} dangling pointer" + "s" * (gone > 1) if gone else "")
                self.assertIn(f"{counted} in an array of 4 places on the heap: " +
                              ", ".join(["a dangling pointer"] * gone + [name[5:] for name in alive]), said["objects"][2])
                self.assertEqual([name == "Item " + number for name in said["names"]],
                                 ["being destroyed" in entry for entry in said["objects"]])
                self.assertEqual(TO_A_DESTRUCTION, said["calls"])


class PlatformTest(LessonTest):
    # The page says which build its sizes come from, as its recording found them: 32-bit WebAssembly
    # with libc++, where an Item takes 24 bytes and a string keeps up to 10 characters inside itself;
    # and what a 64-bit g++ build makes instead, which the native unit tests hold.
    def test_the_sizes_say_their_build(self):
        self.open_lesson()
        said = text_of(self.driver, "platform")
        for part in ("32-bit WebAssembly with LLVM\u2019s libc++", "a pointer takes 4 bytes",
                     "keeps up to 10 characters inside itself", "an Item takes 24 bytes",
                     "64-bit computer, the same program has pointers of 8 bytes, keeps up to 15 characters inside "
                     "a string and makes an Item of 48 bytes"):
            self.assertIn(part, said)

    # A page whose lesson's data is of another version than its script reads says so in a sentence,
    # where the lesson would be, and runs its program all the same.
    def test_data_of_another_version_is_refused_in_words(self):
        page = pathlib.Path(browser.settings.pellarno).read_bytes()
        version = json.loads(re.search(rb'id="lesson-data">\n(.*?)</script>', page, re.S).group(1))["version"]
        mark = b'"format":"pellarno-lesson","version":%d,' % version
        self.assertEqual(1, page.count(mark))
        with tempfile.TemporaryDirectory() as folder:
            another = pathlib.Path(folder, "pellarno.html")
            another.write_bytes(page.replace(mark, b'"format":"pellarno-lesson","version":%d,' % (version + 1)))
            self.open(str(another))
            self.await_text("transcript", golden_transcript())
            self.await_true("return document.body.dataset.lesson === 'refused';", "the refusal")
            self.assertEqual(f"The lesson cannot be shown: its data is of format pellarno-lesson version {version + 1}, "
                             f"and this page\u2019s script reads pellarno-lesson version {version}. Make the page "
                             "again from one tree.", text_of(self.driver, "platform"))


class PrintTest(LessonTest):
    # Printed, with a line chosen, the lesson of the line stands right after it and covers nothing:
    # paper lays the page out anew, at its own width, so the lesson goes into the flow there for the
    # print, with its picture, and no line keeps the room that the screen made for it. No button or
    # field is printed, and the handout of the step, without the sources, takes at most six A4 pages.
    def test_a_printed_step_follows_its_line(self):
        self.open_lesson()
        self.choose("transcript", 55)
        self.driver.execute_script("window.dispatchEvent(new Event('beforeprint'));")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        printed = self.driver.execute_script("""
            const lesson = document.getElementById('transcript-lesson');
            const lines = document.querySelectorAll('#transcript .line');
            const box = lesson.getBoundingClientRect();
            const picture = lesson.querySelector('svg.picture').getBoundingClientRect();
            return {position: getComputedStyle(lesson).position,
                    after: box.top >= lines[54].getBoundingClientRect().bottom &&
                           box.bottom <= lines[55].getBoundingClientRect().top,
                    picture: picture.height > 0 && picture.width <= document.documentElement.clientWidth,
                    room: Array.from(lines, line => getComputedStyle(line).marginBottom).filter(margin => margin !== '0px'),
                    controls: Array.from(document.querySelectorAll('button, input'))
                        .filter(control => control.getBoundingClientRect().height > 0).length,
                    folded: lesson.querySelectorAll('details.fold:not([open])').length,
                    wrote: Array.from(lesson.querySelectorAll('p'), p => p.innerText)
                        .find(text => text.startsWith('This statement wrote'))};""")
        # What folds away on the screen is open on paper, and the lines that the statement wrote are
        # said in words, where the screen has their buttons.
        wrote = [number + 1 for number, line in enumerate(golden_transcript().split("\n")) if line.startswith("Destruct af")]
        self.assertEqual({"position": "static", "after": True, "picture": True, "room": [], "controls": 0, "folded": 0,
                          "wrote": f"This statement wrote {len(wrote)} lines of pellarno\u2019s run: lines "
                                   f"{', '.join(map(str, wrote))}."}, printed)
        pdf = base64.b64decode(self.driver.execute_cdp_cmd("Page.printToPDF", {
            "paperWidth": 8.27, "paperHeight": 11.69, "marginTop": 0.4, "marginBottom": 0.4})["data"])
        self.assertLessEqual(len(re.findall(rb"/Type\s*/Page[^s]", pdf)), 6)
        # After the print, the lesson stands where it stood on the screen.
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        self.driver.execute_script("window.dispatchEvent(new Event('afterprint'));")
        self.assertEqual("DIV", self.driver.execute_script(
            "return document.getElementById('transcript-lesson').parentNode.tagName;"))
        self.assertEqual(3, self.driver.execute_script(
            "return document.querySelectorAll('#transcript-lesson details.fold:not([open])').length;"))
        self.assertEqual(golden_transcript(), self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#transcript .line'), line => line.textContent).join('');"))


class CopiesTest(LessonTest):
    # lifetimes.cpp's lines, on the page without a press of a button, said to be recorded when the
    # page was made; its copy and its assignment lead to the Item's copy constructor and copy
    # assignment, each of its items is 1002 by then, and main's pointers own them.
    def test_the_copy_and_the_assignment(self):
        self.open_lesson()
        self.assertEqual(golden_transcript(browser.settings.lifetimes), text_of(self.driver, "copies"))
        self.assertIn("recorded", self.driver.find_element(By.ID, "copies").get_attribute("aria-label"))
        self.assertEqual("da", self.driver.find_element(By.ID, "copies").get_attribute("lang"))
        for line, holding, function in ((1, "kCopyTrace << itemNo", "Item::Item(Item const&)"),
                                        (2, "kAssignmentTrace << itemNo", "Item::operator=(Item const&)"),
                                        (3, "kDestructTrace << itemNo", "Item::~Item()")):
            with self.subTest(line=line):
                self.choose("copies", line)
                said = self.lesson("copies")
                self.assertEqual("Item.cpp line " + str(line_of("Item.cpp", holding)), said["writer"])
                self.assertEqual(["main", function], said["calls"])
        self.choose("copies", 2)
        said = self.lesson("copies")
        # Three items of one number, each told apart by a name of its own.
        self.assertEqual(["Item 1002", "Item 1002 (copy)", "Item 1002 (assigned)"], said["names"])
        # main deletes each item through its own pointer, which owns it.
        self.assertIn("the frame of main(): pad owns the Item 1002, copy owns the Item 1002 (copy), other owns the Item 1002 (assigned)",
                      self.driver.find_element(By.CSS_SELECTOR, "#copies-lesson svg.picture").get_attribute("aria-label"))
        # The steps of the copy and of the assignment say which they are: a copy constructor, and a
        # copy assignment, not a move's.
        for kind, words in (("copy", "The copy constructor makes the Item 1002 (copy) from another at lifetimes.cpp line 13."),
                            ("assign", "The assignment operator copies another Item into the Item 1001 at lifetimes.cpp line 15.")):
            with self.subTest(step=kind):
                self.assertEqual(words, self.driver.execute_script("""
                    const steps = JSON.parse(document.getElementById('lesson-data').textContent).runs.copies.steps;
                    const wanted = steps.findIndex(step => arguments[0] === 'copy' ? /^(copy|move)$/.test(step.is) :
                                                           /-assign$/.test(step.is));
                    const first = steps.findIndex(step => step.line === 0);
                    document.querySelectorAll('#copies .line')[0].click();
                    for (let step = first; step > wanted; step--) {
                        document.getElementById('copies').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft'}));
                    }
                    for (let step = first; step < wanted; step++) {
                        document.getElementById('copies').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
                    }
                    return document.querySelector('#copies-lesson .told p').textContent;""", kind))


# The moments of pellarno's run, each a step with what its words and its picture say, and what its
# picture does not say, and at a line what it says of the objects alive (objects): the table that the Firefox test goes through too; or, on a variant's page,
# the variant's, which LESSON_MOMENTS names.
MOMENTS = json.loads(pathlib.Path(os.environ.get("LESSON_MOMENTS") or pathlib.Path(__file__).with_name(
    "page_moments.json")).read_text(encoding="utf-8"))

# A phone as the lesson's steps are made for, 360 by 740 CSS px.
STEP_PHONE = {"mobileEmulation": {"deviceMetrics": {"width": 360, "height": 740, "pixelRatio": 2, "touch": True}}}


class StepsTest(LessonTest):
    screen = STEP_PHONE

    def step_of(self, moment):
        """The step, counted from 1, of a moment of the table."""
        return self.driver.execute_script(f"return ({PROBES}).stepOf(arguments[0]);", moment)

    def said(self):
        """What page_probes.js's said says of the chosen step: its words, its picture's, and whether a
        screen reader is told that step."""
        return self.driver.execute_script(f"return ({PROBES}).said();")

    # The moments of the run, each a step with its words and its picture, opened by its address; a
    # screen reader is told the same step.
    def test_the_moments_of_the_run(self):
        self.open_lesson()
        for moment in MOMENTS:
            with self.subTest(moment=moment["moment"]):
                step = self.step_of(moment)
                self.open_at(f"#step-{step}")
                self.assertEqual(f"Step {step} of {len(self.steps())}", self.counted())
                said = self.said()
                for part in moment.get("words", []):
                    self.assertIn(part, said["words"])
                for part in moment.get("picture", []):
                    self.assertIn(part, said["picture"])
                for part in moment.get("not in the picture", []):
                    self.assertNotIn(part, said["picture"])
                for part in moment.get("objects", []):
                    self.assertIn(part, said["objects"])
                self.assertTrue(said["spoken"], self.driver.execute_script(
                    "return document.getElementById('lesson-said').textContent;"))

    # From step to step, each object keeps its place in the picture among the others drawn at both,
    # freed or not.
    def test_every_object_keeps_its_place(self):
        self.open_lesson()
        self.maxDiff = None
        self.assertEqual([], self.driver.execute_script(f"return ({PROBES}).placesMoved();"))

    # Opening a link moves nothing that is shown on a phone either.
    def test_a_link_opens_its_step_in_place_on_a_phone(self):
        self.assertEqual({}, self.opens_in_place())

    # What the page says of the run's lifetime lines is what its transcript holds, as the destructors,
    # copies and assignments of Item.cpp write them: the lines at its end, and how many of each.
    def test_the_run_is_told_as_it_ran(self):
        self.open_lesson()
        lines = golden_transcript().split("\n")[:-1]
        words = ["none", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
        said = lambda count: words[count] if count < len(words) else str(count)
        last = next((i for i, line in enumerate(reversed(lines)) if not line.startswith("Destruct af  ")), len(lines))
        copies, assignments, destructions = (sum(line.startswith(trace) for line in lines) for trace in (
            "Copy constructor p\u00e5 ", "Assignment af  ", "Destruct af  "))
        # A variant's page has no introduction, which says it.
        ending = None if os.environ.get("LESSON_MOMENTS") else "" if last == 0 else \
            " That is the last line." if last == 1 else f" Those are the last {said(last)} lines."
        told = (f"Of the lines of pellarno\u2019s run, {said(copies)} {'is' if copies == 1 else 'are'} written by a copy, "
                f"{said(assignments)} by an assignment and {said(destructions)} by a destruction."
                if copies + assignments > 0 or destructions < 2 else
                "The catalogue and its overviews hold pointers to the items, so pellarno's run copies and assigns\n"
                f"none of them: the only lifetime lines it writes are the {said(destructions)} destructions.")
        self.assertEqual([ending, told], self.driver.execute_script(
            "return ['last-lines', 'run-lifetimes'].map(id => document.getElementById(id))"
            ".map(element => element ? element.textContent : null);"))

    # At every step, the picture draws what its words say: each arrow owning, pointing or dangling, each
    # box new or going, each empty place of a list; and every label stands within its box.
    def test_the_drawing_says_what_its_words_say(self):
        self.open_lesson()
        self.assertEqual([], self.driver.execute_script(
            f"const probes = ({PROBES}); return probes.stepsWhere(() => probes.drawnAsSaid()"
            ".concat(probes.labelsFit() ? [] : ['a label outside its box']).join(', '));"))

    # Next step and Previous step step, and keep the focus, so that the arrow keys go on from there;
    # at the first step Previous is off, and at the last Next, which hands the focus on.
    def test_the_buttons_step_and_the_keys_go_on(self):
        self.open_lesson()
        total = len(self.steps())
        self.choose("transcript", 1)
        first = int(self.counted().split()[1])
        self.driver.find_element(By.XPATH, "//div[@id='transcript-lesson']//button[.='Next step']").click()
        self.assertEqual(f"Step {first + 1} of {total}", self.counted())
        self.assertEqual("Next step", self.driver.execute_script("return document.activeElement.textContent;"))
        self.type(Keys.ARROW_RIGHT)
        self.assertEqual(f"Step {first + 2} of {total}", self.counted())
        self.driver.find_element(By.XPATH, "//div[@id='transcript-lesson']//button[.='Previous step']").click()
        self.type(Keys.ARROW_LEFT)
        self.assertEqual(f"Step {first} of {total}", self.counted())
        self.assertEqual(1, self.chosen())
        self.type(Keys.END)
        self.assertEqual(f"Step {total} of {total}", self.counted())
        self.assertEqual("Previous step", self.driver.execute_script("return document.activeElement.textContent;"))
        self.type(Keys.HOME)
        self.assertEqual(f"Step 1 of {total}", self.counted())
        # Previous pressed to the first step hands the focus to Next, as End handed it to Previous.
        self.type(Keys.ARROW_RIGHT)
        self.driver.find_element(By.XPATH, "//div[@id='transcript-lesson']//button[.='Previous step']").click()
        self.assertEqual(f"Step 1 of {total}", self.counted())
        self.assertEqual("Next step", self.driver.execute_script("return document.activeElement.textContent;"))
        self.type(Keys.ARROW_RIGHT)
        self.assertEqual(f"Step 2 of {total}", self.counted())
        # An arrow with Alt, Ctrl or Meta is the browser's (Alt+Right is Forward), not a step.
        for modifier in ("altKey", "ctrlKey", "metaKey"):
            with self.subTest(modifier=modifier):
                taken = self.driver.execute_script(
                    "const key = new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true, cancelable: true,"
                    " [arguments[0]]: true});"
                    "return !document.activeElement.dispatchEvent(key);", modifier)
                self.assertEqual((f"Step 2 of {total}", False), (self.counted(), taken))

    # Next pressed again and again stays where the finger is, as the steps before the first line grow
    # and shrink above it and as the steps go on from line to line.
    def test_next_stays_where_it_is_from_step_to_step(self):
        self.open_lesson()
        for start in (5, 40):
            with self.subTest(start=start):
                self.open_at(f"#step-{start}")
                tops = self.driver.execute_script(
                    "const next = document.querySelector('#transcript-lesson button[aria-label=\"Next step\"]');"
                    "return Array.from({length: 12}, () => { const top = next.getBoundingClientRect().top;"
                    " next.click(); return top; });")
                self.assertLessEqual(max(tops) - min(tops), 2, tops)

    # At the load, the introduction's button begins the lesson at its first step, on the screen, with
    # the keys on the steps; the slider reaches the last step and the first, dragged as a finger drags
    # it or by End and Home, and any step between.
    def test_the_lesson_begins_at_the_load_and_reaches_its_ends(self):
        self.open_lesson()
        total = len(self.steps())
        self.driver.find_element(By.ID, "begin-lesson").click()
        self.assertEqual(f"Step 1 of {total}", self.counted())
        self.assertTrue(self.driver.execute_script(
            "const box = document.getElementById('transcript-lesson').getBoundingClientRect();"
            "return box.top >= 0 && box.top < innerHeight;"), "the first step is not on the screen")
        self.assertEqual("Next step", self.driver.execute_script("return document.activeElement.textContent;"))
        slide = ("const slider = document.querySelector('#transcript-lesson input[type=range]');"
                 "slider.value = arguments[0]; slider.dispatchEvent(new Event('input', {bubbles: true}));"
                 "slider.dispatchEvent(new Event('change', {bubbles: true}));")
        for value, step in ((total, total), (50, 50), (1, 1)):
            with self.subTest(slid_to=value):
                self.driver.execute_script(slide, value)
                self.assertEqual(f"Step {step} of {total}", self.counted())
        self.driver.find_element(By.CSS_SELECTOR, "#transcript-lesson input[type=range]").send_keys(Keys.END)
        self.assertEqual(f"Step {total} of {total}", self.counted())
        self.assertEqual(f"Step {total} of {total}", self.driver.find_element(
            By.CSS_SELECTOR, "#transcript-lesson input[type=range]").get_attribute("aria-valuetext"))
        self.type(Keys.HOME)
        self.assertEqual(f"Step 1 of {total}", self.counted())

    # On the phone, a tap on a line brings its step onto the screen: the line, and below it its words
    # and its picture.
    def test_a_tap_on_a_line_brings_its_step_onto_the_screen(self):
        self.open_lesson()
        for line in (3, 30):
            with self.subTest(line=line):
                self.driver.execute_script("window.scrollTo(0, 0);")
                self.choose("transcript", line)
                self.assertEqual({"line": True, "picture": True}, self.fit("line", "picture"))

    # A step that writes no line shows its statement too, and the link to its place marks its row in
    # the sources and brings it onto the screen, with the step kept in the address; Back comes back
    # to the step.
    def test_a_step_shows_its_statement_and_links_to_its_row(self):
        self.open_lesson()
        step = self.driver.execute_script(f"return ({PROBES}).stepOf(arguments[0]);",
                                          {"does": "construct", "type": "Item", "number": 1001, "which": 0})
        self.open_at(f"#step-{step}")
        number = line_of("ItemCatalogue.cpp", "auto* item = new Item(")
        self.assertEqual(source_lines("ItemCatalogue.cpp")[number - 1].strip(), self.driver.execute_script(
            "return document.querySelector('#transcript-lesson pre[aria-label=\"The statement\"]').textContent;"))
        self.driver.find_element(By.CSS_SELECTOR, "#transcript-lesson .told p a").click()
        row = f"source-ItemCatalogue.cpp-{number}"
        self.assertEqual([row], self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.source .linked'), linked => linked.id);"))
        self.assertTrue(self.driver.execute_script(
            "const box = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return box.top >= 0 && box.bottom <= innerHeight;", row), "the row is not on the screen")
        self.assertEqual(f"#step-{step}", self.driver.execute_script("return location.hash;"))
        self.driver.back()
        self.await_true("const box = document.getElementById('transcript-lesson').getBoundingClientRect();"
                        "return box.top < innerHeight && box.bottom > 0;", "the step after Back")
        self.assertEqual(f"#step-{step}", self.driver.execute_script("return location.hash;"))

    # On the phone, a step's words and picture fit on one screen below its line, with Next in view,
    # in the room that its line makes, above the next line; nothing scrolls sideways, and the
    # picture's labels are as large as the text around them.
    def test_a_step_fits_one_phone_screen(self):
        self.open_lesson()
        for line in (2, 26, 54):
            with self.subTest(line=line):
                self.choose("transcript", line)
                self.driver.execute_script(
                    "document.querySelector('#transcript-lesson button:last-of-type').click();"
                    "document.querySelector('#transcript-lesson button').click();")
                keys = ("line", "next", "picture", "room", "sideways", "labels")
                self.assertEqual(dict.fromkeys(keys, True), self.fit(*keys))

    # Every step, from its line (or the top of its lesson, before the first line) to the end of its
    # picture, is no taller than the phone's screen, and whole, with the calls and the objects folded,
    # no taller than one and a half.
    def test_every_step_fits_one_phone_screen(self):
        self.open_lesson()
        self.assertEqual([], self.taller_than_the_screen())
        self.assertEqual([], self.taller_than_the_screen(1.5, whole=True))

    # The calls, the objects alive and the picture's key fold away, each behind a line that says what
    # it holds, and stay open or closed from step to step as the reader left them.
    def test_the_calls_objects_and_key_fold_and_stay_as_left(self):
        self.open_lesson()
        self.choose("transcript", 3)
        folds = "return Array.from(document.querySelectorAll('#transcript-lesson details.fold'), fold => fold.open);"
        self.assertEqual([False, False, False], self.driver.execute_script(folds))
        # The eight of the first overview, in the blocks of their three texts and two arrays too.
        self.assertIn("The heap at this line: 8 objects, in 13 blocks", self.driver.execute_script(
            "return document.querySelector('#transcript-lesson details[data-fold=objects] summary').textContent;"))
        self.driver.execute_script(
            "document.querySelectorAll('#transcript-lesson details.fold summary').forEach(summary => summary.click());")
        self.assertEqual([True, True, True], self.driver.execute_script(folds))
        for key in (Keys.ARROW_RIGHT, Keys.ARROW_RIGHT):
            self.driver.find_element(By.ID, "transcript").send_keys(key)
            self.assertEqual([True, True, True], self.driver.execute_script(folds))


class StepsDoubleTextTest(LessonTest):
    screen = STEP_PHONE
    text_size = DOUBLE_TEXT

    # At 200% text, every step takes at most two of the phone's screens, and three whole. Scrolled to
    # the end of its picture, Next is still in view, and the picture's end is not under the buttons;
    # nothing scrolls sideways, and the picture's labels are as large as the text.
    def test_every_step_fits_two_phone_screens(self):
        self.open_lesson()
        self.assertEqual([], self.taller_than_the_screen(2))
        # Whole, with the calls and the objects folded, in three.
        self.assertEqual([], self.taller_than_the_screen(3, whole=True))
        for line in (2, 26, 54):
            with self.subTest(line=line):
                self.choose("transcript", line)
                self.driver.execute_script("document.querySelector('#transcript-lesson svg.picture')"
                                           ".scrollIntoView({block: 'end'});")
                keys = ("next", "picture", "sideways", "labels", "uncovered")
                self.assertEqual(dict.fromkeys(keys, True), self.fit(*keys))


    # At 200% text, at every step, the picture fits the phone's width with every label as large as the
    # text of the step's words, and within its box: a long name goes on more lines, where the picture
    # would otherwise scale down to fit.
    def test_every_label_is_as_large_as_the_text_and_within_its_box(self):
        self.open_lesson()
        self.assertEqual([], self.driver.execute_script(
            f"const probes = ({PROBES}); return probes.stepsWhere(() => !probes.labelsAsLarge() || !probes.labelsFit());"))


class FrameTest(LessonTest):
    # In a course page's frame, 800 by 600 CSS px, every step fits the frame.
    screen = {"mobileEmulation": {"deviceMetrics": {"width": 800, "height": 600, "pixelRatio": 1}}}

    def test_every_step_fits_a_frame(self):
        self.open_lesson()
        self.assertEqual([], self.taller_than_the_screen())

    # As the page loads and its lesson comes, nothing that is shown moves: the layout shifts that
    # the browser counts add up to at most 0.1.
    def test_the_page_does_not_jump(self):
        self.open_lesson()
        self.assertLessEqual(self.shifted(), 0.1)


class ProjectorTest(LessonTest):
    # A projector of 1920 by 1080 at 150%, 1280 by 720 CSS px: the picture uses the width it has, as
    # large as the room makes it, and every step still fits the screen.
    screen = {"mobileEmulation": {"deviceMetrics": {"width": 1280, "height": 720, "pixelRatio": 1.5}}}

    def test_the_picture_uses_the_width_it_has(self):
        self.open_lesson()
        self.assertEqual([], self.taller_than_the_screen())
        widest = self.driver.execute_script(f"""
            const lesson = document.getElementById('transcript-lesson');
            let widest = 0;
            ({PROBES}).stepsWhere(() => {{
                const room = lesson.clientWidth - parseFloat(getComputedStyle(lesson).paddingLeft) -
                    parseFloat(getComputedStyle(lesson).paddingRight);
                widest = Math.max(widest, lesson.querySelector('svg.picture').getBoundingClientRect().width / room);
            }});
            return widest;""")
        self.assertGreaterEqual(widest, 0.7)


if __name__ == "__main__":
    browser.main(sys.modules[__name__])
