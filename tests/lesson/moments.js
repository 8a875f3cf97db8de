// Checks moments of a lesson, as its page would tell them: for each line named, its text in the
// golden transcript, the place and the statement that wrote it, the calls from main, what the
// statement is destroying, the objects alive, where each was made, the bytes of the storage that each
// holds and the items that two lists share, each object by what the page calls it (an item by its
// number, a node with what it is of), with "(copy)" or "(moved)" after an object that a copy or a
// move made.
// usage: node moments.js LESSON.json GOLDEN MOMENTS.json
//   MOMENTS.json: [{"line": N, "text": TEXT, "writer": "FILE line N" | "FILE lines N and M",
//                   "statement": TEXT, "calls": [FUNCTION...], "destroying": [NAME...],
//                   "alive": [NAME...], "made": {NAME: "FILE line N"...}, "holds": {NAME: BYTES...},
//                   "shared": [NAME...], "items": {NAME: [NAME | "freed NAME"...]}, "drawn": [NAME...],
//                   "faults": ["released again: NAME at FILE line N" | "read: ..." | "written: ..."...],
//                   "pointers": ["FUNCTION: NAME -> NAME" | "... -> null" | "... -> the list of NAME"...],
//                   "variables": ["FUNCTION: NAME is NAME"...], "statics": ["NAME is NAME"...]}...],
//                   the line
//                   counted from 1, variables the objects alive that are variables of the frames of the
//                   line's calls, statics those that are static objects, the statement's lines without their indentation; made, holds and
//                   items for the names given, the first alive of each
'use strict';
const fs = require('fs');

const [lessonFile, goldenFile, momentsFile] = process.argv.slice(2);
const lesson = JSON.parse(fs.readFileSync(lessonFile, 'utf8'));
const golden = new TextDecoder('windows-1252').decode(fs.readFileSync(goldenFile)).split('\n');
const moments = JSON.parse(fs.readFileSync(momentsFile, 'utf8'));
const run = lesson.runs.run;

const numbers = place => Array.from({length: (place.last || place.line) - place.line + 1}, (_, i) => place.line + i);
const writerOf = place => {
  const lines = numbers(place);
  const name = lesson.files[place.file].name;
  return lines.length === 1 ? `${name} line ${place.line}` :
      `${name} lines ${lines.slice(0, -1).join(', ')} and ${lines[lines.length - 1]}`;
};
const statementOf = place => numbers(place).map(line => lesson.files[place.file].lines[line - 1].trim()).join('\n');
const stepOf = [];
run.steps.forEach((step, index) => {
  if ('line' in step) {
    stepOf[step.line] = index;
  }
});
// What an object holds at a line: its last state from that line's step on, or while its constructor
// runs, what it holds once whole, as the page tells it.
const wholeAt = [];
run.steps.forEach((step, index) => {
  if (/^(construct|copy|move)$/.test(step.is) && wholeAt[step.object] === undefined) {
    wholeAt[step.object] = index;
  }
});
const stateAt = (index, line) => {
  const states = run.objects[index].states || [];
  const last = states.filter(change => change.step <= stepOf[line]).pop();
  return (last || (wholeAt[index] <= stepOf[line] && states[0]) || {holds: {}}).holds;
};
const nameOf = (index, line) => {
  const object = run.objects[index];
  const state = {holds: stateAt(index, line)};
  const name = state && 'number' in state.holds ? object.type + ' ' + state.holds.number :
      object.type + ('of' in object ? ' of ' + object.of : '');
  return name + (object.by === 'copy' ? ' (copy)' : object.by === 'move' ? ' (moved)' : '');
};

// The frames' pointers at a step, as the page draws them, each "FUNCTION: NAME -> WHAT" by the
// function's frame, the pointer's name and what it points at ("null" for a null pointer, "the list
// of ARRAY" for a list that the frame holds itself): the step's own, or those of the last step before
// it that has them, each by a call of that step.
const pointersAt = index => {
  const at = run.steps.slice(0, index + 1).map(step => step.pointers).filter(Boolean).pop() || [];
  const holder = run.steps.slice(0, index + 1).filter(step => step.pointers).pop();
  const calls = holder && ('line' in holder ? run.lines[holder.line].calls : holder.calls);
  return at.flatMap((pointers, call) => Object.entries(pointers).map(([name, object]) =>
    `${lesson.places[calls[call]].function}: ${name} -> ` + (object === null ? 'null' :
      object.array !== undefined ? 'the list of ' + nameOf(object.array, run.steps[index].line || 0) :
      nameOf(object, run.steps[index].line || 0))));
};

const wrong = [];
moments.forEach(moment => {
  const data = run.lines[moment.line - 1];
  const at = lesson.places[data.calls[data.calls.length - 1]];
  const line = moment.line - 1;
  const alive = run.objects.map((object, index) => index).filter(
      index => run.objects[index].from <= line && line < run.objects[index].until);
  const firstNamed = name => alive.find(index => nameOf(index, line) === name);
  const listsOf = index => alive.filter(list => (stateAt(list, line).items || []).includes(index)).length;
  const told = {
    alive: alive.map(index => nameOf(index, line)),
    made: Object.fromEntries(Object.keys(moment.made || {}).map(name => {
      const index = firstNamed(name);
      const place = index === undefined ? null : lesson.places[run.objects[index].made];
      return [name, place ? `${lesson.files[place.file].name} line ${place.line}` : null];
    })),
    holds: Object.fromEntries(Object.keys(moment.holds || {}).map(name => {
      const index = firstNamed(name);
      const storage = index === undefined ? null : stateAt(index, line).storage;
      return [name, storage === undefined || storage === null ? null : run.objects[storage].size];
    })),
    shared: alive.filter(index => listsOf(index) > 1).map(index => nameOf(index, line)),
    items: Object.fromEntries(Object.keys(moment.items || {}).map(name => {
      const index = firstNamed(name);
      const items = index === undefined ? [] : stateAt(index, line).items || [];
      return [name, items.map(item => (alive.includes(item) ? '' : 'freed ') + nameOf(item, line))];
    })),
    text: golden[moment.line - 1],
    writer: writerOf(at),
    statement: statementOf(at),
    calls: data.calls.map(index => lesson.places[index].function),
    destroying: (data.destroying || []).map(index => nameOf(index, moment.line - 1)),
    // As the picture draws them at the line's step: each object from the step that makes it until the
    // one that frees it first; and the faults of the steps so far: what they released a second time,
    // and read or wrote once released, each where it does so.
    drawn: run.objects.map((object, index) => index).filter(
        index => run.objects[index].step <= stepOf[line] && stepOf[line] < run.objects[index].gone)
        .map(index => nameOf(index, line)),
    pointers: pointersAt(stepOf[line]),
    variables: alive.filter(index => 'frame' in run.objects[index]).map(index =>
      `${lesson.places[data.calls[run.objects[index].frame]].function}: ${run.objects[index].variable} is ` +
      nameOf(index, line)),
    statics: alive.filter(index => 'static' in run.objects[index]).map(index =>
      `${run.objects[index].static} is ${nameOf(index, line)}`),
    faults: run.steps.slice(0, stepOf[line] + 1).filter(step => 'again' in step || /-freed$/.test(step.is))
        .map(step => `${'again' in step ? 'released again' : step.is === 'read-freed' ? 'read' : 'written'}: ` +
             `${nameOf(step.object, line)} at ${writerOf(lesson.places[step.calls[step.calls.length - 1]])}`),
  };
  Object.keys(told).forEach(key => {
    if (key in moment && JSON.stringify(moment[key]) !== JSON.stringify(told[key])) {
      wrong.push(`line ${moment.line}: ${key} is ${JSON.stringify(told[key])}, not ${JSON.stringify(moment[key])}`);
    }
  });
});
if (wrong.length > 0) {
  console.error(wrong.join('\n'));
  process.exit(1);
}
console.log(`${moments.length} moments as the lesson tells them`);
