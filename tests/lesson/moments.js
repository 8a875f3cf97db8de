// Checks moments of a lesson, as its page would tell them: for each line named, its text in the
// golden transcript, the place and the statement that wrote it, the calls from main, and what the
// statement is destroying, each object by what the page calls it (an item by its number).
// usage: node moments.js LESSON.json GOLDEN MOMENTS.json
//   MOMENTS.json: [{"line": N, "text": TEXT, "writer": "FILE line N" | "FILE lines N and M",
//                   "statement": TEXT, "calls": [FUNCTION...], "destroying": [NAME...]}...], the line
//                   counted from 1, the statement's lines without their indentation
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
const nameOf = (index, line) => {
  const object = run.objects[index];
  const state = (object.states || []).filter(change => change.line <= line).pop();
  return state && 'number' in state.holds ? object.type + ' ' + state.holds.number : object.type;
};

const wrong = [];
moments.forEach(moment => {
  const data = run.lines[moment.line - 1];
  const at = lesson.places[data.calls[data.calls.length - 1]];
  const told = {
    text: golden[moment.line - 1],
    writer: writerOf(at),
    statement: statementOf(at),
    calls: data.calls.map(index => lesson.places[index].function),
    destroying: (data.destroying || []).map(index => nameOf(index, moment.line - 1)),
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
