// What the lesson's browser tests ask of pellarno's page, in Chromium (lesson_test.py) and in Firefox
// (firefox_test.js): an object of functions, evaluated in the page.
({
  // The step, counted from 1, of a moment of page_moments.json, as the lesson's data on the page has
  // it: the step of its transcript line, or the one at which the which-th object of a type (with that
  // number, where it has one) does what it does.
  stepOf(moment) {
    const run = JSON.parse(document.getElementById('lesson-data').textContent).runs.run;
    if (moment.line !== undefined) {
      return run.steps.findIndex(step => step.line === moment.line - 1) + 1;
    }
    const numbered = object => (object.states || []).some(state => state.holds.number === moment.number);
    const found = run.steps.map((step, index) => [step, index]).filter(([step]) =>
      step.is === moment.does && run.objects[step.object].type === moment.type &&
      (moment.number === undefined || numbered(run.objects[step.object])));
    return found[moment.which][1] + 1;
  },

  // The steps of the run, counted from 1, at which found() holds, as the arrow keys step through them
  // all from Home.
  stepsWhere(found) {
    const run = JSON.parse(document.getElementById('lesson-data').textContent).runs.run;
    const transcript = document.getElementById('transcript');
    const key = name => transcript.dispatchEvent(new KeyboardEvent('keydown', {key: name}));
    key('Home');
    const steps = [];
    for (let step = 1; step <= run.steps.length; step++, key('ArrowRight')) {
      if (found()) {
        steps.push(step);
      }
    }
    return steps;
  },

  // The steps whose line (or the top of their lesson, before the first line), words and picture take
  // more than so many of the screen's heights.
  tallerThan(screens) {
    const lesson = document.getElementById('transcript-lesson');
    return this.stepsWhere(() => {
      const line = document.querySelector('#transcript .line.chosen');
      const top = Math.min(lesson.getBoundingClientRect().top, line ? line.getBoundingClientRect().top : Infinity);
      return lesson.querySelector('svg.picture').getBoundingClientRect().bottom - top > screens * innerHeight;
    });
  },

  // Where the chosen step stands on the screen: whether its line's top, Next and its picture's end are
  // in view, whether its picture's end is above its buttons, whether nothing scrolls sideways, and
  // whether its labels are as large as its text (labelsAsLarge).
  fit() {
    const lesson = document.getElementById('transcript-lesson');
    const line = document.querySelector('#transcript .line.chosen').getBoundingClientRect();
    const next = lesson.querySelector('button[aria-label="Next step"]').getBoundingClientRect();
    const picture = lesson.querySelector('svg.picture').getBoundingClientRect();
    return {line: line.top >= 0, next: next.top >= 0 && next.bottom <= innerHeight,
            picture: picture.bottom <= innerHeight,
            uncovered: picture.bottom <= lesson.querySelector('.steps').getBoundingClientRect().top,
            sideways: document.documentElement.scrollWidth <= innerWidth, labels: this.labelsAsLarge()};
  },

  // Whether the smallest of the chosen step's picture's labels, as drawn, is as large as the text of
  // the step's words.
  labelsAsLarge() {
    const lesson = document.getElementById('transcript-lesson');
    const picture = lesson.querySelector('svg.picture');
    const scale = picture.getBoundingClientRect().width / picture.width.baseVal.value;
    const label = Math.min(...Array.from(picture.querySelectorAll('text'),
                                         text => parseFloat(getComputedStyle(text).fontSize)));
    return label * scale >= parseFloat(getComputedStyle(lesson.querySelector('.told p')).fontSize);
  },
})
