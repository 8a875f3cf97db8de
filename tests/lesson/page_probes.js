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
  // all from Home: each its number, or where found() says what it found, "N: what".
  stepsWhere(found) {
    const run = JSON.parse(document.getElementById('lesson-data').textContent).runs.run;
    const transcript = document.getElementById('transcript');
    const key = name => transcript.dispatchEvent(new KeyboardEvent('keydown', {key: name}));
    key('Home');
    const steps = [];
    for (let step = 1; step <= run.steps.length; step++, key('ArrowRight')) {
      const what = found();
      if (what) {
        steps.push(what === true ? step : `${step}: ${what}`);
      }
    }
    return steps;
  },

  // The steps whose line (or the top of their lesson, before the first line), words and picture take
  // more than so many of the screen's heights; or, whole, with all that follows the picture too.
  tallerThan(screens, whole) {
    const lesson = document.getElementById('transcript-lesson');
    return this.stepsWhere(() => {
      const line = document.querySelector('#transcript .line.chosen');
      const top = Math.min(lesson.getBoundingClientRect().top, line ? line.getBoundingClientRect().top : Infinity);
      const end = whole ? lesson : lesson.querySelector('svg.picture');
      return end.getBoundingClientRect().bottom - top > screens * innerHeight;
    });
  },

  // Where the chosen step stands on the screen: whether its line's top, Next and its picture's end are
  // in view, whether its picture's end is above its buttons, whether the line after its line stands
  // below its lesson, whether nothing scrolls sideways, and whether its labels are as large as its
  // text (labelsAsLarge).
  fit() {
    const lesson = document.getElementById('transcript-lesson');
    const chosen = document.querySelector('#transcript .line.chosen');
    const line = chosen.getBoundingClientRect();
    const after = chosen.nextElementSibling;
    const next = lesson.querySelector('button[aria-label="Next step"]').getBoundingClientRect();
    const picture = lesson.querySelector('svg.picture').getBoundingClientRect();
    return {line: line.top >= 0, next: next.top >= 0 && next.bottom <= innerHeight,
            picture: picture.bottom <= innerHeight,
            uncovered: picture.bottom <= lesson.querySelector('.steps').getBoundingClientRect().top,
            room: !after || after.getBoundingClientRect().top >= lesson.getBoundingClientRect().bottom,
            sideways: document.documentElement.scrollWidth <= innerWidth, labels: this.labelsAsLarge()};
  },

  // What the chosen step says: its words, its picture's words, and whether what the page says to a
  // screen reader (#lesson-said) is that step: "Step N of M: " and its words, or for a line "Line N, ".
  said() {
    const lesson = document.getElementById('transcript-lesson');
    const words = lesson.querySelector('.told p').textContent;
    const spoken = document.getElementById('lesson-said').textContent;
    const line = document.querySelector('#transcript .line.chosen');
    const objects = lesson.querySelector('[role=region][aria-label="Objects alive"]');
    return {words: words, picture: lesson.querySelector('svg.picture').getAttribute('aria-label'),
            objects: objects ? objects.textContent : '',
            spoken: line ? spoken.startsWith(`Line ${Number(line.dataset.index) + 1}, `) :
                           spoken === `${lesson.querySelector('.counted').textContent}: ${words}`};
  },

  // Where the chosen step's drawing and its picture's words differ, each "owning arrows: 3 drawn, 4
  // said": the words say of each arrow whether it owns (a frame's list "keeps its items in" its
  // array), points or dangles, of each box whether the step makes it (new) or frees or destroys it
  // (going), and of each list which of its places are empty and whether its array goes.
  drawnAsSaid() {
    const picture = document.querySelector('#transcript-lesson svg.picture');
    const words = picture.getAttribute('aria-label');
    const said = pattern => (words.match(pattern) || []).length;
    const drawn = selector => picture.querySelectorAll(selector).length;
    const empty = [...words.matchAll(/places? (\d+)(?: (and|to) (\d+))? (?:is|are) empty/g)].reduce(
        (sum, [, first, how, last]) => sum + (how === 'to' ? last - first + 1 : how ? 2 : 1), 0);
    const marks = {
      'owning arrows': [drawn('path.arrow.owns'), said(/ (owns the|keeps its items in the) /g)],
      'pointing arrows': [drawn('path.arrow.points'), said(/ points at the /g)],
      'dangling arrows': [drawn('path.arrow.dangles'), said(/ dangles at the /g)],
      'new boxes': [drawn('g.new'), said(/ \(new\)/g)],
      'going boxes': [drawn('g.going'), said(/ \(going\)/g)],
      'arrays going': [drawn('g.array-going'), said(/ \(its array going\)/g)],
      'empty places': [drawn('rect.cell.empty'), empty],
    };
    return Object.keys(marks).filter(what => marks[what][0] !== marks[what][1])
        .map(what => `${what}: ${marks[what][0]} drawn, ${marks[what][1]} said`);
  },

  // The steps, as stepsWhere finds them, at which two objects drawn at the step before too stand in
  // the other order, read row by row, though the objects that point at each of them, and at those,
  // are as they were (a frame's pointer places nothing): "N: 7 before 3", each object by its index in
  // the run.
  placesMoved() {
    let before = new Map();
    return this.stepsWhere(() => {
      const picture = document.querySelector('#transcript-lesson svg.picture');
      const groups = Array.from(picture.querySelectorAll('g[data-object]'));
      const holders = new Map(groups.map(group => [group.dataset.object, group.dataset.heldBy]));
      // What points at an object, and on up to the frames, each holder once.
      const heldBy = (object, seen = new Set()) => (holders.get(object) || '').split(' ').filter(Boolean)
          .filter(holder => !holder.startsWith('f'))
          .filter(holder => !seen.has(holder) && seen.add(holder))
          .map(holder => `${holder}<${heldBy(holder, seen)}>`).join(' ');
      // Read row by row, a box drawn inside another where that one stands, then within it; and a box
      // inside another moves with it, as what points at that one changes.
      const boxOf = group => group.querySelector('rect').getBBox();
      const within = (inner, outer) => inner.x >= outer.x && inner.y >= outer.y &&
          inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
      const outerOf = group => groups.filter(other => other !== group && within(boxOf(group), boxOf(other)))
          .sort((one, other) => boxOf(other).width * boxOf(other).height - boxOf(one).width * boxOf(one).height)[0];
      const readAt = group => {
        const box = boxOf(group);
        const outer = outerOf(group) ? boxOf(outerOf(group)) : box;
        return [outer.y, outer.x, box.y, box.x];
      };
      const holdersOf = group => heldBy(group.dataset.object) +
          (outerOf(group) ? ' in ' + heldBy(outerOf(group).dataset.object) : '');
      const now = new Map(groups.map(group => [group.dataset.object, {at: readAt(group), heldBy: holdersOf(group)}])
          .sort(([, one], [, other]) => one.at.map((value, i) => value - other.at[i]).find(Boolean) || 0)
          .map(([object, at], place) => [object, Object.assign(at, {place})]));
      const kept = [...now.keys()].filter(object => before.has(object) && before.get(object).heldBy === now.get(object).heldBy);
      const moved = kept.flatMap(one => kept.filter(other => before.get(one).place < before.get(other).place &&
                                                             now.get(one).place > now.get(other).place)
          .map(other => `${other} before ${one}`));
      before = now;
      return moved.join(', ');
    });
  },

  // Whether each label of the chosen step's picture stands within the width of its box, and each name
  // of a frame's pointer within its cell.
  labelsFit() {
    const picture = document.querySelector('#transcript-lesson svg.picture');
    return Array.from(picture.querySelectorAll('g')).every(group => {
      const box = group.querySelector('rect');
      return Array.from(group.querySelectorAll('text')).every(text => {
        const around = (text.classList.contains('name') ? text.previousElementSibling : box).getBBox();
        const label = text.getBBox();
        return label.x >= around.x - 0.5 && label.x + label.width <= around.x + around.width + 0.5;
      });
    });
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
