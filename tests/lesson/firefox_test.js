// What pellarno's page teaches, in Firefox, as a phone holds it (360 by 740 CSS px): the run's
// transcript; the moments of page_moments.json, each opened by its address, with its words and its
// picture, and a screen reader told the same step; at every step, a drawing that says what its words
// say; the keys after a link to a step, and an address changed in the open page; Next step and
// Previous step, and the keys after each; a step on one screen, in the room its
// line makes, with nothing to scroll sideways; a line's address; and a line's step. At 200% text,
// every step on two screens, with Next in view at its end, nothing to scroll sideways and every label
// as large as the text and within its box; and on a desktop, every step on one screen.
// Puppeteer drives Debian's Firefox over WebDriver BiDi, with a profile of its own in TMPDIR.
// usage: node firefox_test.js NODE-MODULES FIREFOX PAGE GOLDEN
'use strict';
const fs = require('fs');
const path = require('path');
const url = require('url');

const [modules, firefox, page, goldenFile] = process.argv.slice(2);
const puppeteer = require(path.join(modules, 'puppeteer-core'));
const golden = new TextDecoder('windows-1252').decode(fs.readFileSync(goldenFile));
const moments = JSON.parse(fs.readFileSync(path.join(__dirname, 'page_moments.json'), 'utf8'));
// What the tests ask of the page, as lesson_test.py asks it: an object of functions.
const probes = fs.readFileSync(path.join(__dirname, 'page_probes.js'), 'utf8');
const phone = {width: 360, height: 740, hasTouch: true, isMobile: true};

const wrong = [];
const expect = (what, got, wanted) => {
  if (JSON.stringify(got) !== JSON.stringify(wanted)) {
    wrong.push(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
  }
};

// A Firefox whose text is so many CSS px, with scroll bars over the page as a phone's are, and a tab
// of it that opens the page with a fragment.
async function launched(textSize, work) {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: firefox, headless: true,
                                          extraPrefsFirefox: {'font.size.variable.x-western': textSize,
                                                              'ui.useOverlayScrollbars': 1}});
  try {
    const tab = await browser.newPage();
    await tab.setViewport(phone);
    // A fresh load each time, as a link from elsewhere opens it, where a new fragment alone would not.
    const open = async fragment => {
      await tab.goto('about:blank');
      await tab.goto(url.pathToFileURL(page).href + fragment);
      await tab.waitForFunction("document.body.dataset.lesson === 'ready'", {timeout: 30000});
    };
    await work(tab, open);
  } finally {
    await browser.close();
  }
}

const counted = tab => tab.evaluate(() => document.querySelector('#transcript-lesson .counted').textContent);
const total = tab => tab.evaluate(() => JSON.parse(document.getElementById('lesson-data').textContent)
    .runs.run.steps.length);

async function atNormalText(tab, open) {
  await open('');
  expect('the transcript', await tab.evaluate(() => document.getElementById('transcript').textContent), golden);
  const steps = await total(tab);
  for (const moment of moments) {
    const step = await tab.evaluate(`(${probes}).stepOf(${JSON.stringify(moment)})`);
    await open(`#step-${step}`);
    expect(`${moment.moment}: its step`, await counted(tab), `Step ${step} of ${steps}`);
    const said = await tab.evaluate(`(${probes}).said()`);
    const missing = [...(moment.words || []).filter(part => !said.words.includes(part)),
                     ...moment.picture.filter(part => !said.picture.includes(part)),
                     ...(moment['not in the picture'] || []).filter(part => said.picture.includes(part))];
    expect(`${moment.moment}: what is said wrongly`, missing, []);
    expect(`${moment.moment}: a screen reader told the step`, said.spoken, true);
  }
  await open('');
  expect('every step drawn as its words say', await tab.evaluate(`(probes => probes.stepsWhere(() =>
      probes.drawnAsSaid().concat(probes.labelsFit() ? [] : ['a label outside its box']).join(', ')))(${probes})`), []);

  // After a link to a step, the keys step at once; an address changed in the open page goes to its step.
  await open('#step-53');
  await tab.keyboard.press('ArrowRight');
  expect('the keys after a link', await counted(tab), `Step 54 of ${steps}`);
  await tab.evaluate(() => {
    location.hash = '#step-5';
  });
  await tab.waitForFunction(() => document.querySelector('#transcript-lesson .counted').textContent.startsWith('Step 5 '),
                            {timeout: 30000}).catch(() => {});
  expect('an address changed in the page', await counted(tab), `Step 5 of ${steps}`);

  // A line's step, which fit() measures with its line.
  const lined = await tab.evaluate(`(${probes}).stepOf({line: 30})`);
  await open(`#step-${lined}`);
  const {line, picture, room, sideways} = await tab.evaluate(`(${probes}).fit()`);
  expect('a step on one screen', {line, picture, room, sideways}, {line: true, picture: true, room: true, sideways: true});
  // Pressed as a finger or a mouse presses them, which leaves the focus on them.
  await tab.click('#transcript-lesson button[aria-label="Next step"]');
  expect('Next step', await counted(tab), `Step ${lined + 1} of ${steps}`);
  await tab.keyboard.press('ArrowRight');
  expect('the keys after Next step', await counted(tab), `Step ${lined + 2} of ${steps}`);
  await tab.click('#transcript-lesson button[aria-label="Previous step"]');
  expect('Previous step', await counted(tab), `Step ${lined + 1} of ${steps}`);
  await tab.keyboard.press('ArrowLeft');
  expect('the keys after Previous step', await counted(tab), `Step ${lined} of ${steps}`);
  await open('#line-26');
  expect('the step of a line\'s address', await counted(tab), `Step ${
      await tab.evaluate(`(${probes}).stepOf({line: 26})`)} of ${steps}`);
  await tab.evaluate(() => document.querySelectorAll('#transcript .line')[0].click());
  // Named once the choosing stops, as a quick finger's last step is.
  const lineStep = '#step-' + await tab.evaluate(() => JSON.parse(document.getElementById('lesson-data').textContent)
      .runs.run.steps.findIndex(step => step.line === 0) + 1);
  await tab.waitForFunction(address => location.hash === address, {timeout: 30000}, lineStep).catch(() => {});
  expect('a line chooses its step', await tab.evaluate(() => location.hash), lineStep);

  await tab.setViewport({width: 1280, height: 800});
  await open('');
  expect('every step on a desktop\'s screen', await tab.evaluate(`(${probes}).tallerThan(1)`), []);
}

async function atDoubleText(tab, open) {
  await open('');
  expect('the text at 200%', await tab.evaluate(() => getComputedStyle(document.body).fontSize), '32px');
  expect('every step on two screens at 200% text',
         await tab.evaluate(`(${probes}).tallerThan(2)`), []);
  expect('every whole step on three screens at 200% text',
         await tab.evaluate(`(${probes}).tallerThan(3, true)`), []);
  expect('every label as large as the text and within its box at 200% text', await tab.evaluate(
      `(probes => probes.stepsWhere(() => !probes.labelsAsLarge() || !probes.labelsFit()))(${probes})`), []);
  await tab.evaluate(() => {
    document.querySelectorAll('#transcript .line')[25].click();
    document.querySelector('#transcript-lesson svg.picture').scrollIntoView({block: 'end'});
  });
  const {next, uncovered, sideways, labels} = await tab.evaluate(`(${probes}).fit()`);
  expect('the end of a step at 200% text', {next, uncovered, sideways, labels},
         {next: true, uncovered: true, sideways: true, labels: true});
}

async function main() {
  await launched(16, atNormalText);
  await launched(32, atDoubleText);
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
