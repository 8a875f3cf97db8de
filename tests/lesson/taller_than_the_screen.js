// A function that the lesson's browser tests evaluate in pellarno's page, in Chromium
// (lesson_test.py) and in Firefox (firefox_test.js): the steps of the run, counted from 1, whose line
// (or the top of their lesson, before the first line), words and picture take more than so many of
// the screen's heights, as the arrow keys step through them all from Home.
(screens => {
  const run = JSON.parse(document.getElementById('lesson-data').textContent).runs.run;
  const transcript = document.getElementById('transcript');
  const lesson = document.getElementById('transcript-lesson');
  const key = name => transcript.dispatchEvent(new KeyboardEvent('keydown', {key: name}));
  key('Home');
  const taller = [];
  for (let step = 1; step <= run.steps.length; step++, key('ArrowRight')) {
    const line = document.querySelector('#transcript .line.chosen');
    const top = Math.min(lesson.getBoundingClientRect().top, line ? line.getBoundingClientRect().top : Infinity);
    if (lesson.querySelector('svg.picture').getBoundingClientRect().bottom - top > screens * innerHeight) {
      taller.push(step);
    }
  }
  return taller;
})
