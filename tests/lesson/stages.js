// The stages of lesson/record.js after the run and the symbolizer, on recordings stored with their
// frames as --keep writes them, each made here as the recording build of stages/box.cpp would record
// its run, with what a case changes in it: a table of cases, each either the steps of the lesson that
// record.js makes of it or its refusal in one line, with nothing written.
// usage: node stages.js NODE RECORD.js ROOT
//   ROOT: the tree, whose console/ the lines are written through and whose lesson/recorder.cpp the
//   recording's allocations come through
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [node, record, root] = process.argv.slice(2);
const source = path.join(__dirname, 'stages', 'box.cpp');
const lines = fs.readFileSync(source, 'utf8').split('\n');
// The line of box.cpp that holds a text, counted from 1.
const lineOf = text => {
  const index = lines.findIndex(line => line.includes(text));
  if (index < 0) {
    throw new Error(`box.cpp has no line that holds ${text}`);
  }
  return index + 1;
};

// The frames that the stacks are made of, by name: each at an offset of its own.
const recorder = path.join(root, 'lesson', 'recorder.cpp');
const frame = (file, line, name, start, linkage) => ({file: file, line: line, function: name, start: start,
                                                    linkage: linkage || name});
const FRAMES = {
  allocate: frame(recorder, 1, '(anonymous namespace)::allocate(unsigned long)', 1),
  new: frame(recorder, 2, 'operator new(unsigned long)', 2),
  release: frame(recorder, 3, '(anonymous namespace)::release(void*)', 3),
  delete: frame(recorder, 4, 'operator delete(void*)', 4),
  write: frame(path.join(root, 'console', 'Console.cpp'), 1, 'Console::write(char const*, int)', 1),
  constructor: frame(source, lineOf('explicit Box(int made)'), 'Box::Box(int)', lineOf('explicit Box(int made)'),
                     '_ZN3BoxC2Ei'),
  destructor: frame(source, lineOf('~Box()'), 'Box::~Box()', lineOf('~Box()'), '_ZN3BoxD2Ev'),
  made: frame(source, lineOf('new Box(1)'), 'main', lineOf('int main()')),
  deleted: frame(source, lineOf('delete box;'), 'main', lineOf('int main()')),
  returned: frame(source, lineOf('return 0;'), 'main', lineOf('int main()')),
  // A node of a std::set, as libc++'s allocator takes it for the set's insert.
  allocator: frame('/sysroot/include/c++/v1/__memory/allocator.h', 1,
                   'std::__2::allocator<std::__2::__tree_node<Box*, void*> >::allocate(unsigned long)', 1),
  insert: frame('/sysroot/include/c++/v1/set', 1, 'std::__2::pair<std::__2::__tree_const_iterator<Box*, ' +
                'std::__2::__tree_node<Box*, void*>*, long>, bool> std::__2::set<Box*, std::__2::less<Box*>, ' +
                'std::__2::allocator<Box*> >::insert(Box* const&)', 1),
};
const OFFSETS = Object.fromEntries(Object.keys(FRAMES).map((name, index) => [name, 1000 + index]));
const stack = (...names) => names.map(name => OFFSETS[name]);

const BOX = 4096;
const NODE = 8192;
const bytes = text => [...Buffer.from(text, 'latin1')];
// What the program holds at a moment: main's pointer box, once declared, and the box's block while
// it is live.
const held = (declared, live) => ({
  frames: [{function: 'main', pointers: declared ? [{name: 'box', line: lineOf('new Box(1)'), until: 0, value: BOX}] : []}],
  blocks: live ? {[BOX]: []} : {},
  objects: {},
});
const life = (what, at, ...names) => ({life: what, at: at, type: 'Box', size: 4, shown: null, stack: stack(...names)});

// The run of box.cpp as its recording build records it.
function boxRun() {
  return [
    Object.assign({new: BOX, size: 4, stack: stack('allocate', 'new', 'made')}, held(false, true)),
    Object.assign(life('construct', BOX, 'constructor', 'made'), held(false, true)),
    life('constructed', BOX, 'constructor', 'made'),
    Object.assign(life('destroy', BOX, 'destructor', 'deleted'), held(true, true)),
    Object.assign({write: 1, bytes: bytes('Destruct 1\n'), stack: stack('write', 'destructor', 'deleted')}, held(true, true)),
    life('destroyed', BOX, 'destructor', 'deleted'),
    Object.assign({delete: BOX, stack: stack('release', 'delete', 'deleted')}, held(true, false)),
  ];
}

// Events that each hold what the program holds whole, as recorder.js writes them: of the blocks and
// the objects, only what changed since the moment before, and what is gone.
function asRecorded(events) {
  const before = {blocks: {}, objects: {}};
  return events.map(event => {
    if (!('frames' in event)) {
      return event;
    }
    const recorded = Object.assign({}, event);
    ['blocks', 'objects'].forEach(kind => {
      const now = event[kind];
      recorded[kind] = Object.fromEntries(Object.entries(now).filter(([address, value]) =>
        JSON.stringify(before[kind][address]) !== JSON.stringify(value)));
      const gone = Object.keys(before[kind]).filter(address => !(address in now)).map(Number);
      if (gone.length) {
        recorded[kind + 'Gone'] = gone;
      }
      before[kind] = now;
    });
    return recorded;
  });
}

function recordingOf(events, change) {
  const recording = {format: 'pellarno-recording', version: 4, events: asRecorded(events), status: 0,
                     platform: {pointer: 4, stringInside: 10}, memory: {stackEnd: 512, stackBase: 2048, heapBase: 4096},
                     frames: Object.fromEntries(Object.entries(FRAMES).map(([name, one]) => [OFFSETS[name], [one]]))};
  return Object.assign(recording, change || {});
}

// The run with a node of a std::set taken first, as by a set's insert, and live to the end: in each
// moment that tells what the program holds.
const withNode = run => [Object.assign({new: NODE, size: 20, stack: stack('allocate', 'new', 'allocator', 'insert',
                                                                          'made')}, held(false, false)), ...run]
    .map(event => 'blocks' in event ? Object.assign({}, event, {blocks: Object.assign({[NODE]: []}, event.blocks)}) :
         event);

// The run with the box's type a row of the lesson's table, whose box tells what is given while its
// block is live.
const telling = told => events.map(event => Object.assign({}, event, 'life' in event ? {shown: 'Box'} : {},
                                                         'objects' in event && event.blocks[BOX] ?
                                                             {objects: {[BOX]: told}} : {}));

// Two variables of main that are boxes of a row of the lesson's table, one after the other in one
// place on the stack, each telling its number, as a run of box.cpp that went on so would record them.
const STACK = 1024;
const variables = ['first', 'second'].flatMap((name, index) => {
  const declared = told => ({frames: [{function: 'main', pointers: [{name: name, line: lineOf('new Box(1)'), until: 0,
                                                                      object: STACK}]}],
                             blocks: {}, objects: told ? {[STACK]: {number: index + 1}} : {}});
  const shown = (what, ...names) => Object.assign(life(what, STACK, ...names), {shown: 'Box'});
  return [
    Object.assign(shown('construct', 'constructor', 'made'), declared(false)),
    shown('constructed', 'constructor', 'made'),
    Object.assign(shown('destroy', 'destructor', 'deleted'), declared(true)),
    Object.assign({write: 1, bytes: bytes(`Destruct ${index + 1}\n`), stack: stack('write', 'destructor', 'deleted')},
                  declared(true)),
    shown('destroyed', 'destructor', 'deleted'),
  ];
});

// Each case: its recording, what box.cpp's run wrote as the golden transcript has it, and either the
// steps of its lesson, by what each is and the step it names, and where it says, its objects, each
// by its type and what it is of, or the variable it is; or the words of its refusal.
const events = boxRun();
const line = 'Destruct 1\n';
const CASES = [
  {name: 'a run', recording: recordingOf(events), golden: line,
   steps: ['allocate', 'construct', 'destroy', 'line', 'free']},
  {name: 'a release of a block released before', golden: line,
   recording: recordingOf([...events, Object.assign({delete: BOX, stack: stack('release', 'delete', 'returned')},
                                                    held(true, false))]),
   steps: ['allocate', 'construct', 'destroy', 'line', 'free', 'free again 4']},
  {name: 'a read of a block released', golden: line,
   recording: recordingOf([...events, Object.assign({access: BOX, size: 4, store: false, stack: stack('returned')},
                                                    held(true, false))]),
   steps: ['allocate', 'construct', 'destroy', 'line', 'free', 'read-freed']},
  {name: 'a write of a block released', golden: line,
   recording: recordingOf([...events, Object.assign({access: BOX, size: 4, store: true, stack: stack('returned')},
                                                    held(true, false))]),
   steps: ['allocate', 'construct', 'destroy', 'line', 'free', 'write-freed']},
  {name: 'a node that a container takes', golden: line,
   recording: recordingOf(withNode(events)),
   steps: ['allocate', 'allocate', 'construct', 'destroy', 'line', 'free'],
   objects: ['node of std::set<Box*>', 'Box']},
  {name: 'a copy assignment and a move assignment, each by its name',
   recording: recordingOf([...events.slice(0, 3),
                           Object.assign(life('copy-assign', BOX, 'constructor', 'made'), held(true, true)),
                           Object.assign(life('move-assign', BOX, 'constructor', 'made'), held(true, true)),
                           ...events.slice(3)]),
   golden: line, steps: ['allocate', 'construct', 'copy-assign', 'move-assign', 'destroy', 'line', 'free']},
  {name: 'two variables, one after the other in one place on the stack', golden: line + 'Destruct 1\nDestruct 2\n',
   recording: recordingOf([...events, ...variables]),
   steps: ['allocate', 'construct', 'destroy', 'line', 'free', 'construct', 'destroy', 'line', 'construct', 'destroy',
           'line'],
   objects: ['Box', 'Box, the variable first of frame 0', 'Box, the variable second of frame 0']},
  {name: 'a recording of another version', recording: recordingOf(events, {version: 0}), golden: line,
   refusal: 'is of format pellarno-recording version 0, and record.js reads pellarno-recording version 4: ' +
            'build it again with this tree\'s recorder.js'},
  {name: 'a recording of another format', recording: recordingOf(events, {format: 'another'}), golden: line,
   refusal: 'is of format another version 4'},
  {name: 'a recording without its frames', recording: recordingOf(events, {frames: undefined}), golden: line,
   refusal: 'holds no frames: a stored recording is one that record.js --keep wrote'},
  {name: 'a constructor of a class of the table that finds no row', golden: line,
   recording: recordingOf([events[0], Object.assign({}, events[1], {unmatched: 'Box<int>'}), ...events.slice(2)]),
   refusal: 'a constructor of Box finds no row of the lesson\'s table, though a row\'s type is that class: its own ' +
            'name demangles the class as Box<int>, which the row\'s type, as typeid names it, does not demangle to'},
  {name: 'two pointers of one name in a frame at once', golden: line,
   recording: recordingOf([...events.slice(0, 3), Object.assign({}, events[3], {frames: [{function: 'main', pointers: [
     {name: 'box', line: lineOf('new Box(1)'), until: 0, value: BOX},
     {name: 'box', line: lineOf('new Box(1)'), until: lineOf('return 0;'), value: 0}]}]}), ...events.slice(4)]),
   refusal: 'main has two pointers named box at once, one hiding the other in a block inside its scope, which the ' +
            'lesson cannot tell apart: give one of them another name'},
  {name: 'a list of the table whose item is no object of the lesson', golden: line,
   recording: recordingOf(telling({items: [64]})),
   refusal: 'the Box\'s place 1 holds an address where the lesson has no object: what it points at is off the ' +
            'heap, static or a local, which the lesson does not draw, or is no object of a class, which its row ' +
            'in lesson/shown.cpp reads as an item'},
  {name: 'a list of the table that its row cannot go through', golden: line,
   recording: recordingOf(telling({unreadable: true})),
   refusal: 'the Box, whose row in lesson/shown.cpp reads it as a list (shown.h\'s tellItems), has no begin() and ' +
            'end() to go through: give its row a reader of its own'},
  {name: 'a run that wrote another line', recording: recordingOf(events), golden: 'Destruct 2\n',
   refusal: 'what box.recording.json wrote is not box.out: its line 1 is "Destruct 1", where box.out has ' +
            '"Destruct 2"'},
];

// A step as the table names it: what it is, "line" for a line, and "again N" for a release of what
// step N released.
const named = step => 'line' in step ? 'line' : step.is + ('again' in step ? ' again ' + step.again : '');

const wrong = [];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pellarno-stages-'));
try {
  CASES.forEach((testCase, index) => {
    const folder = path.join(work, String(index));
    fs.mkdirSync(folder);
    const stored = path.join(folder, 'box.recording.json');
    const golden = path.join(folder, 'box.out');
    const lesson = path.join(folder, 'lesson.json');
    fs.writeFileSync(stored, JSON.stringify(testCase.recording));
    fs.writeFileSync(golden, testCase.golden, 'latin1');
    const ran = childProcess.spawnSync(node, [record, '--root', root, '--through', path.join(root, 'console'),
                                              '--output', lesson, '--run', 'run', stored, golden, source],
                                       {encoding: 'utf8'});
    const said = ran.stderr.trim();
    if (testCase.refusal) {
      if (ran.status === 0 || !said.includes(testCase.refusal) || said.split('\n').length !== 1 ||
          fs.existsSync(lesson)) {
        wrong.push(`${testCase.name}: refused with ${ran.status}, ${JSON.stringify(said)}, where it is refused ` +
                   `in one line that says ${JSON.stringify(testCase.refusal)} and writes nothing`);
      }
      return;
    }
    if (ran.status !== 0) {
      wrong.push(`${testCase.name}: refused: ${said}`);
      return;
    }
    const run = JSON.parse(fs.readFileSync(lesson, 'utf8')).runs.run;
    const steps = run.steps.map(named);
    if (JSON.stringify(steps) !== JSON.stringify(testCase.steps)) {
      wrong.push(`${testCase.name}: the steps are ${steps.join(', ')}, where they are ${testCase.steps.join(', ')}`);
    }
    const objects = run.objects.map(object => object.type + (object.of ? ' of ' + object.of : '') +
                                    ('variable' in object ? `, the variable ${object.variable} of frame ${object.frame}` : ''));
    if (testCase.objects && JSON.stringify(objects) !== JSON.stringify(testCase.objects)) {
      wrong.push(`${testCase.name}: the objects are ${objects.join(', ')}, where they are ${testCase.objects.join(', ')}`);
    }
  });
} finally {
  fs.rmSync(work, {recursive: true, force: true});
}
wrong.forEach(fault => console.log(fault));
if (!wrong.length) {
  console.log("every case of record.js's stages is as it must be");
}
process.exitCode = wrong.length ? 1 : 0;
