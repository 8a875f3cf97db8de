// A function that the lesson's browser tests evaluate in pellarno's page, in Chromium
// (lesson_test.py) and in Firefox (firefox_test.js): the step, counted from 1, of a moment of
// page_moments.json, as the lesson's data on the page has it: the step of its transcript line, or the
// one at which the which-th object of a type (with that number, where it has one) does what it does.
(moment => {
  const run = JSON.parse(document.getElementById('lesson-data').textContent).runs.run;
  if (moment.line !== undefined) {
    return run.steps.findIndex(step => step.line === moment.line - 1) + 1;
  }
  const numbered = object => (object.states || []).some(state => state.holds.number === moment.number);
  const found = run.steps.map((step, index) => [step, index]).filter(([step]) =>
    step.is === moment.does && run.objects[step.object].type === moment.type &&
    (moment.number === undefined || numbered(run.objects[step.object])));
  return found[moment.which][1] + 1;
})
