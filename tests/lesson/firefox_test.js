// What pellarno's page teaches, in Firefox, as a phone holds it (360 by 740 CSS px): the run's
// transcript, a step opened by its address, its picture of the pointers at the lookup, Next step
// and the keys after it, a step on one screen with nothing to scroll sideways, and a line's step;
// at 200% text, nothing to scroll sideways and labels as large as the text; and on a desktop, every
// step on one screen.
// Puppeteer drives Debian's Firefox over WebDriver BiDi, with a profile of its own in TMPDIR.
// usage: node firefox_test.js NODE-MODULES FIREFOX PAGE GOLDEN
'use strict';
const fs = require('fs');
const path = require('path');
const url = require('url');

const [modules, firefox, page, goldenFile] = process.argv.slice(2);
const puppeteer = require(path.join(modules, 'puppeteer-core'));
const golden = new TextDecoder('windows-1252').decode(fs.readFileSync(goldenFile));

async function main() {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: firefox, headless: true});
  const wrong = [];
  const expect = (what, got, wanted) => {
    if (JSON.stringify(got) !== JSON.stringify(wanted)) {
      wrong.push(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
    }
  };
  try {
    const tab = await browser.newPage();
    await tab.setViewport({width: 360, height: 740, hasTouch: true, isMobile: true});
    const open = async fragment => {
      await tab.goto(url.pathToFileURL(page).href + fragment);
      await tab.waitForFunction("document.body.dataset.lesson === 'ready'", {timeout: 30000});
    };
    const counted = () => tab.evaluate(() => document.querySelector('#transcript-lesson .counted').textContent);
    await open('#step-54');
    const total = await tab.evaluate(() => JSON.parse(document.getElementById('lesson-data').textContent)
        .runs.run.steps.length);
    expect('the transcript', await tab.evaluate(() => document.getElementById('transcript').textContent), golden);
    expect('the step of the address', await counted(), `Step 54 of ${total}`);
    const said = await tab.evaluate(() => document.querySelector('#transcript-lesson svg.picture').getAttribute('aria-label'));
    expect('found at the lookup', said.includes('found points at the Item 1002'), true);
    const fits = await tab.evaluate(() => {
      const lesson = document.getElementById('transcript-lesson');
      const line = document.querySelector('#transcript .line.chosen').getBoundingClientRect();
      return {line: line.top >= 0, picture: lesson.querySelector('svg.picture').getBoundingClientRect().bottom <= innerHeight,
              sideways: document.documentElement.scrollWidth <= innerWidth};
    });
    expect('a step on one screen', fits, {line: true, picture: true, sideways: true});
    await tab.evaluate(() => Array.from(document.querySelectorAll('#transcript-lesson button'))
        .find(button => button.textContent === 'Next step').click());
    expect('Next step', await counted(), `Step 55 of ${total}`);
    await tab.evaluate(() => Array.from(document.querySelectorAll('#transcript-lesson button'))
        .find(button => button.textContent === 'Next step').focus());
    await tab.keyboard.press('ArrowRight');
    expect('the keys after Next step', await counted(), `Step 56 of ${total}`);
    await tab.evaluate(() => document.querySelectorAll('#transcript .line')[0].click());
    expect('a line chooses its step', await tab.evaluate(() => location.hash), '#step-' +
        await tab.evaluate(() => JSON.parse(document.getElementById('lesson-data').textContent)
            .runs.run.steps.findIndex(step => step.line === 0) + 1));

    await tab.evaluate(() => {
      document.documentElement.style.fontSize = '200%';
      document.querySelectorAll('#transcript .line')[25].click();
    });
    expect('200% text', await tab.evaluate(() => {
      const picture = document.querySelector('#transcript-lesson svg.picture');
      const label = parseFloat(getComputedStyle(picture.querySelector('text')).fontSize);
      const text = parseFloat(getComputedStyle(document.querySelector('#transcript-lesson .told p')).fontSize);
      return {sideways: document.documentElement.scrollWidth <= innerWidth, labels: label >= text};
    }), {sideways: true, labels: true});

    await tab.setViewport({width: 1280, height: 800});
    await open('');
    const taller = await tab.evaluate(fs.readFileSync(path.join(__dirname, 'taller_than_the_screen.js'), 'utf8'));
    expect('every step on a desktop\'s screen', taller, []);
  } finally {
    await browser.close();
  }
  if (wrong.length) {
    console.error('FAIL: ' + wrong.join('\n'));
    process.exit(1);
  }
  console.log('the lesson works in Firefox');
}

main().catch(error => {
  console.error('FAIL: ' + error.message);
  process.exit(1);
});
