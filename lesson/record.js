// Makes the lesson of pellarno's page from recordings of real runs: runs each recording build
// (recorder.js), turns its call stacks into files, lines and functions with llvm-symbolizer and the
// DWARF of its WebAssembly, and writes what the page shows of each line that the run wrote (the
// statement that wrote it, the calls that led there from main) and of every step of the run: each
// line, and each allocation, construction, copy, assignment, destruction and release of the
// program's objects, with what the objects and the frames' pointers held at that moment.
// It refuses, and writes nothing, when a run's output is not its golden transcript, when a write holds
// more or less than one line, when a line has no writer among the sources given, or when a line that
// an object's lifetime writes names another object; and when the recording build is not what its
// DWARF and stacks must be, a build at -O0 -g with the lifetime plugin whose allocations come through
// the recorder's operator new. Every refusal, and every failure, is one line.
// usage: node record.js [--symbolizer LLVM-SYMBOLIZER] --root SOURCE-TREE [--root SOURCE-TREE...]
//                       --through FOLDER --output LESSON.json [--native SIZES.json] [--keep FOLDER]
//                       {--run | --recorded} NAME {PROGRAM.js | RECORDING.json} GOLDEN SOURCE... ...
//   --run       a run that the page makes itself, whose lines it has from the program
//   --recorded  a run that the page shows as recorded, whose lines it takes from here
//   PROGRAM.js  a recording build, with its .wasm beside it, which the symbolizer reads
//   RECORDING.json  a run's recording stored with its frames, as --keep writes it, read in place of a
//               run: the stages after the run and the symbolizer, on their own (tests/lesson/stages)
//   --keep      writes each run's recording with its frames into FOLDER, as NAME.recording.json
//   GOLDEN      the exact bytes of the whole run, in Windows-1252
//   SOURCE      the files whose statements the page shows, among them every one that writes a line
//   SOURCE-TREE the tree of the sources, the first, and others where some of them stand elsewhere; what
//               is allocated for the rest of them is not the program's
//   FOLDER      the part of the tree that the program's lines are written through, the console: the
//               writer of a line is the innermost of the program's own statements outside it
//   SIZES.json  what the same types take built for the machine that makes the page, as
//               native_sizes.cpp writes it
// LESSON.json: the lesson, of the format and version that lesson.schema.json says, with its shape.
'use strict';
const buffer = require('buffer');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The format of the recordings that this script reads, as recorder.js writes it; and of the
// lesson that it writes, as lesson.schema.json says it, which lesson.js reads.
const recordingFormat = {format: 'pellarno-recording', version: 4};
const lessonFormat = (() => {
  const schema = JSON.parse(fs.readFileSync(path.join(__dirname, 'lesson.schema.json'), 'utf8'));
  return {format: schema.properties.format.const, version: schema.properties.version.const};
})();

// A refusal, which ends the whole run once what it made is cleared away.
class Refusal extends Error {}
function fail(message) {
  throw new Refusal(message);
}

function parseArguments(words) {
  const settings = {runs: [], roots: []};
  for (let i = 0; i < words.length;) {
    const word = words[i++];
    if (word === '--run' || word === '--recorded') {
      const run = {name: words[i++], program: words[i++], golden: words[i++], sources: [], recorded: word === '--recorded'};
      while (i < words.length && !words[i].startsWith('--')) {
        run.sources.push(path.resolve(words[i++]));
      }
      settings.runs.push(run);
    } else if (word === '--root') {
      settings.roots.push(fs.realpathSync(words[i++]));
    } else if (['--symbolizer', '--through', '--output', '--native', '--keep'].includes(word)) {
      settings[word.slice(2)] = words[i++];
    } else {
      fail('unknown argument ' + word);
    }
  }
  const symbolized = settings.symbolizer || settings.runs.every(run => run.program.endsWith('.json'));
  if (!symbolized || !settings.roots.length || !settings.through || !settings.output || !settings.runs.length) {
    fail('usage: node record.js [--symbolizer PATH] --root TREE --through FOLDER --output FILE [--keep FOLDER] ' +
         '{--run | --recorded} NAME {PROGRAM.js | RECORDING.json} GOLDEN SOURCE...');
  }
  settings.through = fs.realpathSync(settings.through);
  return settings;
}

// Runs a run's recording build on an empty standard input: the recording, once the program has
// ended with status 0 and written it.
function record(run, work) {
  const recording = path.join(work, 'recording.json');
  const environment = Object.assign({}, process.env, {PELLARNO_RECORDING: recording});
  const ran = childProcess.spawnSync(process.execPath, [run.program],
                                    {stdio: ['ignore', 'ignore', 'pipe'], env: environment});
  const said = String(ran.stderr).trim().split('\n').join(' / ');
  // Of Node.js's report of a heap run out, its first line, which says so.
  const starved = String(ran.stderr).split('\n').find(line => /heap out of memory/.test(line));
  if (starved) {
    fail(`${run.name}: ${run.program} ran out of memory: ${starved.trim()}`);
  }
  // The web builds leave C++ exceptions off (-fignore-exceptions, emscripten's default): a throw
  // stops the program where a native build would catch it.
  if (/Exception catching is disabled/.test(String(ran.stderr))) {
    fail(`${run.name}: ${path.basename(run.program)} threw a C++ exception, which the web builds of this tree ` +
         'leave off, so that it stops at the throw where a native build goes on: a lesson is of a run without ' +
         'exceptions');
  }
  if (ran.status !== 0) {
    fail(`${run.name}: ${run.program} ended with ${ran.status === null ? ran.signal : 'status ' + ran.status}: ${said}`);
  }
  if (!fs.existsSync(recording)) {
    fail(`${run.name}: ${run.program} ended with status 0 and wrote no recording` + (said ? `: ${said}` : '') +
         ': a recording build writes one as it exits, as recorder.js does');
  }
  // Read as one string, which Node.js holds up to a length.
  const size = fs.statSync(recording).size;
  if (size > buffer.constants.MAX_STRING_LENGTH) {
    fail(`${run.name}: the recording of ${run.program} is ${size} bytes, more than the ` +
         `${buffer.constants.MAX_STRING_LENGTH} characters of a string of Node.js that record.js reads it as`);
  }
  return readRecording(run, fs.readFileSync(recording, 'utf8'));
}

// A WebAssembly module's sections, in order: {id, name (of a custom section), start, end}, the bytes
// of each section's content.
function sections(wasm) {
  let at = 8;
  const leb = () => {
    let value = 0;
    for (let shift = 0;; shift += 7) {
      const byte = wasm[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) {
        return value;
      }
    }
  };
  const found = [];
  while (at < wasm.length) {
    const id = wasm[at++];
    const size = leb();
    const end = at + size;
    let name = '';
    if (id === 0) {
      const length = leb();
      name = wasm.subarray(at, at + length).toString('latin1');
      at += length;
    }
    found.push({id: id, name: name, start: at, end: end});
    at = end;
  }
  return found;
}

// The byte at which a WebAssembly module's code section's content starts: the offsets of a stack
// count from the module's start, DWARF's from there.
function codeSectionStart(wasm) {
  const code = sections(wasm).find(section => section.id === 10);
  if (!code) {
    fail('the WebAssembly has no code section');
  }
  return code.start;
}

// Refuses a recording build whose every compile was not at -O0 with -g, as its DWARF's producers
// record their command lines (-grecord-command-line): optimised, a statement need not stand where it
// is written, nor an allocation come through the recorder's operator new.
function expectBuiltForTheLesson(wasm, name) {
  const strings = sections(wasm).filter(section => section.name === '.debug_str')
      .flatMap(section => wasm.subarray(section.start, section.end).toString('latin1').split('\0'));
  const producers = strings.filter(text => /clang version .* -c /.test(text));
  if (producers.length === 0) {
    fail(`${name}: the recording build has no DWARF that records its command lines: build it with -O0 -g ` +
         '-grecord-command-line, as add_recording does');
  }
  producers.forEach(producer => {
    const levels = producer.match(/ -O[^ ]*/g) || [' -O0'];
    const source = (producer.match(/ -c ([^ ]+)/) || ['', 'a source'])[1];
    if (levels[levels.length - 1] !== ' -O0' || !/ -g( |$)/.test(producer)) {
      fail(`${name}: ${path.basename(source)} was compiled with${levels[levels.length - 1]} and ` +
           `${/ -g( |$)/.test(producer) ? '' : 'no '}-g: a recording is built at -O0 -g, as add_recording builds it, ` +
           'whatever the build type and the flags');
    }
  });
}

// Each offset's frames, innermost first, an inlined function's before the one it was inlined into:
// {file, line, function, start, linkage}, the function by the name that a reader knows it by and
// by its linkage name, which the recording's frames are named by (LifetimePass.cpp).
function symbolize(symbolizer, wasmFile, offsets) {
  const start = codeSectionStart(fs.readFileSync(wasmFile));
  const addresses = offsets.map(offset => '0x' + (offset - start).toString(16)).join('\n') + '\n';
  // An answer a line, in JSON, as the addresses came.
  const answers = demangle => {
    let said;
    try {
      said = childProcess.execFileSync(symbolizer, ['--obj=' + wasmFile, '--inlining', '--output-style=JSON',
                                                    demangle ? '--demangle' : '--no-demangle'], {
        input: addresses,
        maxBuffer: 64 * 1024 * 1024,
        stdio: ['pipe', 'pipe', 'pipe'],
      });
    } catch (error) {
      fail(`cannot run ${symbolizer} (${String(error.stderr || error.message).trim().split('\n')[0]}): set ` +
           'PELLARNO_LLVM_SYMBOLIZER to the llvm-symbolizer of the LLVM that emscripten uses');
    }
    return said.toString().split('\n').filter(line => line !== '').map(line => JSON.parse(line)).map(answer => {
      if (!Array.isArray(answer.Symbol)) {
        fail(`${symbolizer} cannot read ${path.basename(wasmFile)}: ` +
             (answer.Error ? answer.Error.Message : JSON.stringify(answer)) +
             ': set PELLARNO_LLVM_SYMBOLIZER to the llvm-symbolizer of the LLVM that emscripten uses');
      }
      return answer.Symbol;
    });
  };
  const linkages = answers(false);
  const frames = new Map();
  answers(true).forEach((symbols, i) => {
    frames.set(offsets[i], symbols.map((symbol, inlined) => ({
      file: symbol.FileName ? path.resolve(symbol.FileName) : '',
      line: symbol.Line,
      function: symbol.FunctionName,
      start: symbol.StartLine,
      linkage: linkages[i][inlined].FunctionName,
    })));
  });
  return frames;
}

// A function's name as a reader knows it: the standard library's types by their standard names,
// without the inline namespace of libc++'s own spelling.
function shortName(name) {
  return name.replace(/std::__2::/g, 'std::')
      .replace(/std::basic_string<char, std::char_traits<char>, std::allocator<char> >/g, 'std::string')
      .replace(/std::basic_ostream<char, std::char_traits<char> >/g, 'std::ostream')
      .replace(/, std::(allocator|default_delete)<[^<>]*> >/g, '>');
}

// Where a run's text first differs from its golden transcript, as a sentence: the first line that
// differs, with both texts, or the line where one of them ends while the other goes on.
function firstDifference(written, golden, goldenName) {
  const lines = text => {
    const all = text.split('\n');
    if (all[all.length - 1] === '') {
      all.pop();
    }
    return all;
  };
  const ours = lines(written);
  const theirs = lines(golden);
  for (let i = 0; i < Math.max(ours.length, theirs.length); i++) {
    if (i >= ours.length) {
      return `it ends after line ${i}, where ${goldenName} goes on with line ${i + 1}, ${JSON.stringify(theirs[i])}`;
    }
    if (i >= theirs.length) {
      return `its line ${i + 1}, ${JSON.stringify(ours[i])}, goes on past the end of ${goldenName}`;
    }
    if (ours[i] !== theirs[i]) {
      return `its line ${i + 1} is ${JSON.stringify(ours[i])}, where ${goldenName} has ${JSON.stringify(theirs[i])}`;
    }
  }
  return `its last line ends ${written.endsWith('\n') ? 'with' : 'without'} a line end, and that of ${goldenName} ` +
      `${golden.endsWith('\n') ? 'with' : 'without'} one`;
}

function makeRun(settings, run, files, places) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pellarno-record-'));
  try {
    return makeRunIn(settings, run, files, places, work);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// Text as the programs write it, and as the console hands it on.
const windows1252 = new TextDecoder('windows-1252');
const utf8 = new TextDecoder('utf-8');
const textOf = event => utf8.decode(new Uint8Array(event.bytes));

function makeRunIn(settings, run, files, places, work) {
  const recording = run.program.endsWith('.json') ? storedRecording(run) : recordedAndSymbolized(settings, run, work);
  if (settings.keep) {
    fs.writeFileSync(path.join(settings.keep, run.name + '.recording.json'), JSON.stringify(recording) + '\n');
  }
  wholeMoments(recording.events);
  const frameMap = new Map(Object.entries(recording.frames).map(([offset, frames]) => [Number(offset), frames]));
  const program = programOf(settings, run, files, places, frameMap);
  const texts = expectTranscript(run, recording.events, program);
  expectAllocationsThroughTheRecorder(run, recording.events, program);
  expectObjectsOnTheHeap(run, recording, program);
  const {objects, lines, steps, types} = objectsAtEachLine(run, recording, program);
  expectLifetimesTold(run, objects, lines, steps, texts);
  markDestroying(lines);
  const shown = shownObjects(objects, lines, steps);
  return {lines: lines, steps: shown.steps, objects: shown.objects, platform: recording.platform, types: types};
}

// Each moment of a recording with what the program held then whole, its blocks and its objects, from
// what changed since the moment before (recorder.js): shared with the moment before where nothing
// changed, and read, never changed, from here on.
function wholeMoments(events) {
  const whole = {blocks: {}, objects: {}};
  events.filter(event => 'frames' in event).forEach(event => {
    ['blocks', 'objects'].forEach(kind => {
      const gone = event[kind + 'Gone'] || [];
      if (Object.keys(event[kind]).length > 0 || gone.length > 0) {
        whole[kind] = Object.assign({}, whole[kind], event[kind]);
        gone.forEach(address => delete whole[kind][address]);
      }
      event[kind] = whole[kind];
      delete event[kind + 'Gone'];
    });
  });
}

// A run's recording, made by running its recording build, with the frames of every offset of its
// stacks: {"frames": {OFFSET: [FRAME...]}} besides what recorder.js writes.
function recordedAndSymbolized(settings, run, work) {
  const wasmFile = run.program.replace(/\.js$/, '.wasm');
  expectBuiltForTheLesson(fs.readFileSync(wasmFile), run.name);
  const recording = record(run, work);
  const offsets = [...new Set(recording.events.flatMap(event => event.stack))];
  recording.frames = Object.fromEntries(symbolize(settings.symbolizer, wasmFile, offsets));
  return recording;
}

// A recording stored with its frames, as --keep writes it: the files of its frames by their paths
// from the folder it stands in, where they are not absolute.
function storedRecording(run) {
  const recording = readRecording(run, fs.readFileSync(run.program, 'utf8'));
  if (!recording.frames) {
    fail(`${run.name}: ${run.program} holds no frames: a stored recording is one that record.js --keep wrote`);
  }
  Object.values(recording.frames).forEach(frames => frames.forEach(frame => {
    frame.file = frame.file && path.resolve(path.dirname(run.program), frame.file);
  }));
  return recording;
}

// A recording's text as recorder.js writes it: of its format and version, or refused.
function readRecording(run, text) {
  let recording;
  try {
    recording = JSON.parse(text);
  } catch (error) {
    fail(`${run.name}: the recording of ${run.program} is no JSON (${error.message}): ` +
         'a recording build writes it whole as it exits, as recorder.js does');
  }
  if (recording.format !== recordingFormat.format || recording.version !== recordingFormat.version) {
    fail(`${run.name}: the recording of ${run.program} is of format ${recording.format} version ` +
         `${recording.version}, and record.js reads ${recordingFormat.format} version ${recordingFormat.version}: ` +
         'build it again with this tree\'s recorder.js');
  }
  return recording;
}

// A source's code, a line each, as the compiler reads it for where a statement ends: comments, and the
// insides of strings and characters, blanked out. A block comment goes on across lines.
function codeOf(lines) {
  let inComment = false;
  return lines.map(line => {
    let code = '';
    for (let i = 0; i < line.length; i++) {
      if (inComment) {
        inComment = !line.startsWith('*/', i);
        i += inComment ? 0 : 1;
        code += ' ';
      } else if (line.startsWith('//', i)) {
        break;
      } else if (line.startsWith('/*', i)) {
        inComment = true;
        i++;
      } else if (line[i] === '"' || line[i] === '\'') {
        const quote = line[i];
        let j = i + 1;
        while (j < line.length && line[j] !== quote) {
          j += line[j] === '\\' ? 2 : 1;
        }
        code += quote + ' '.repeat(Math.max(j - i - 1, 0)) + quote;
        i = j;
      } else {
        code += line[i];
      }
    }
    return code.trimEnd();
  });
}

// The statement that a line of a source stands in, by its first and last lines, counted from 1: from
// after the ';', '{' or '}' that ends the code before it, or from the ':' that starts a constructor's
// initializers, to the ';' or '{' that ends it, outside parentheses; a '{' alone on its line is not
// the statement's.
function statementOf(code, number) {
  const ends = [];
  let depth = 0;
  code.forEach((line, index) => {
    [...line].forEach((character, column) => {
      depth += '([' .includes(character) ? 1 : ')]'.includes(character) ? -1 : 0;
      if (depth === 0 && ';{}'.includes(character)) {
        ends.push({line: index + 1, column: column, character: character});
      }
    });
  });
  const before = ends.filter(end => end.line < number).pop();
  let first = number;
  if (before) {
    const rest = code[before.line - 1].slice(before.column + 1).trim();
    first = rest !== '' ? before.line : before.line + 1;
    while (first < number && code[first - 1].trim() === '') {
      first++;
    }
  }
  for (let line = number; line > first; line--) {
    if (/^\s*:(?!:)/.test(code[line - 1])) {
      first = line;
      break;
    }
  }
  const end = ends.find(candidate => candidate.line >= number);
  let last = end ? end.line : number;
  if (end && end.character === '{' && code[end.line - 1].trim() === '{' && end.line > number) {
    last = end.line - 1;
  }
  return {first: first, last: last};
}

// The files that a run's frames stand in, among those that the page shows (files): real(file), a
// file's real path; fileIndex(file), a file by its real path, read once, so that two files of one name
// in different folders stay apart; statementAt(frame), the statement that a frame stands in, whole.
function filesOf(files) {
  const realFile = new Map();
  const real = file => {
    if (!realFile.has(file)) {
      realFile.set(file, fs.existsSync(file) ? fs.realpathSync(file) : file);
    }
    return realFile.get(file);
  };
  const fileIndex = file => {
    let index = files.findIndex(known => known.path === file);
    if (index < 0) {
      index = files.length;
      const lines = fs.readFileSync(file, 'utf8').replace(/\n$/, '').split('\n');
      files.push({path: file, lines: lines, code: codeOf(lines)});
    }
    return index;
  };
  const statements = new Map();
  const statementAt = frame => {
    const file = files[fileIndex(real(frame.file))];
    const key = file.path + ':' + frame.line;
    if (!statements.has(key)) {
      statements.set(key, Object.assign({file: file}, statementOf(file.code, frame.line)));
    }
    return statements.get(key);
  };
  return {real, fileIndex, statementAt};
}

// What the frames of a run's stacks are to the lesson: which are the program's own statements, and
// their places in the files that the page shows, which every run of the lesson shares.
function programOf(settings, run, files, places, frameMap) {
  const sources = new Set(run.sources.map(source => fs.realpathSync(source)));
  const {real, fileIndex, statementAt} = filesOf(files);
  const program = {
    isSource: frame => sources.has(real(frame.file)),
    isRecorder: frame => /\/lesson\/recorder\.cpp$/.test(frame.file),
    inTree: frame => settings.roots.some(root => real(frame.file).startsWith(root + path.sep)),
    through: frame => real(frame.file).startsWith(settings.through + path.sep),
    // The first line of the statement that a frame stands in.
    statementLine: frame => statementAt(frame).first,
    // The frames of an event, innermost first; but for those of what the compiler makes around a
    // constructor or a destructor and names as it (the deleting destructor of a class with a virtual
    // one, which calls it and then operator delete): a frame of the same function as the one that it
    // calls, standing in no statement of its body but at its head.
    framesOf: event => event.stack.flatMap(offset => frameMap.get(offset)).filter((frame, index, frames) =>
      !(index > 0 && frames[index - 1].function === frame.function && frames[index - 1].file === frame.file &&
        program.isSource(frame) && program.statementLine(frame) === frame.start)),
    // An offset's frames, an inlined function's first; the function whose code it is; and whether
    // that is the recorder's.
    framesAtOffset: offset => frameMap.get(offset),
    functionAt: offset => frameMap.get(offset)[frameMap.get(offset).length - 1].function,
    isRecorderAt: offset => frameMap.get(offset).some(frame => program.isRecorder(frame)),
    // A frame's place: the statement it stands in, by its first line, and its last where it goes on.
    placeOf: frame => {
      const statement = statementAt(frame);
      const place = JSON.stringify([fileIndex(real(frame.file)), statement.first, shortName(frame.function),
                                    statement.last]);
      if (!places.has(place)) {
        places.set(place, places.size);
      }
      return places.get(place);
    },
  };
  // The program's own frames of an event, outermost first; and the same as calls, each at the
  // statement where it stands.
  program.ownFrames = event => program.framesOf(event).filter(program.isSource).reverse();
  program.ownCalls = event => program.ownFrames(event).map(program.placeOf);
  // Every source is shown, in the order given, whether the run passes through it or not.
  run.sources.forEach(source => fileIndex(real(source)));
  return program;
}

// The transcript: one line a write, each as its golden line, and each with its writer, reached from
// main through statements that each have their file.
function expectTranscript(run, events, program) {
  const golden = windows1252.decode(fs.readFileSync(run.golden));
  const writes = events.filter(event => 'write' in event);
  const written = writes.filter(event => event.write === 1).map(textOf).join('');
  if (written !== golden) {
    fail(`${run.name}: what ${path.basename(run.program)} wrote is not ${path.basename(run.golden)}: ` +
         firstDifference(written, golden, path.basename(run.golden)));
  }
  writes.forEach((event, i) => {
    const text = textOf(event);
    const lines = text.split('\n').length - 1;
    if (event.write !== 1) {
      fail(`${run.name}: write ${i + 1} went to file descriptor ${event.write}: ${JSON.stringify(text)}`);
    }
    if (lines !== 1 || !text.endsWith('\n')) {
      fail(`${run.name}: write ${i + 1} holds ${lines} line ends, where each line is written and flushed alone: ` +
           JSON.stringify(text));
    }
    // The writer: the innermost statement of the program's own, in the tree but not in what the
    // lines are written through.
    const frames = program.framesOf(event);
    const writer = frames.find(frame => program.inTree(frame) && !program.through(frame));
    if (!writer || !program.isSource(writer)) {
      fail(`${run.name}: line ${i + 1}, ${JSON.stringify(text.slice(0, -1))}, has no writer in ` +
           run.sources.map(source => path.basename(source)).join(', ') +
           (writer ? `: ${path.basename(writer.file)} line ${writer.line} wrote it` : ''));
    }
    const fromMain = frames.slice(frames.indexOf(writer), frames.findIndex(frame => frame.function === 'main') + 1);
    const lost = fromMain.find(frame => !frame.file);
    if (lost) {
      fail(`${run.name}: line ${i + 1} was written through ${lost.function || 'a function'}, which the DWARF ` +
           'gives no file: a recording is built at -O0 -g, as add_recording builds it');
    }
  });
  return golden.split('\n');
}

// Every object of the lesson's table stands on the heap, is a variable of a function of the program's
// own, which its frame draws, or a static object of the program's sources, which static storage
// does: the lesson draws nothing else, and refuses another static object (below the heap and off the
// stack, as recorder.js tells where they stand) or a temporary on the stack of such a type, each by
// its row's name and its number, where it tells one, with where it stands.
function expectObjectsOnTheHeap(run, recording, program) {
  const events = recording.events;
  const memory = recording.memory;
  const onStack = address => memory.stackEnd <= address && address < memory.stackBase;
  const statics = staticsOf(program, events);
  const off = events.find(event => 'life' in event && event.shown && begins.has(event.life) &&
                                   event.at < memory.heapBase &&
                                   !(onStack(event.at) ? variableOf(program, event) : statics.has(event.at)));
  if (!off) {
    return;
  }
  const told = events.map(event => event.objects && event.objects[off.at]).filter(Boolean).pop();
  const name = off.shown + (told && 'number' in told ? ' ' + told.number : '');
  // Made by a statement of main, or of what main calls; or before main begins.
  const own = callerOf(program, callOf(program, off)).flatMap(program.framesAtOffset).filter(program.isSource);
  const maker = own.length ? shortName(own[0].function) : 'the program';
  const parameter = onStack(off.at) ? parameterOf(program, events, events.indexOf(off)) : null;
  const where = parameter ? `is the parameter ${parameter.name} of ${parameter.function}, passed by value, which ` +
                            `${maker} makes on its own stack before the call` :
      onStack(off.at) ? `is a temporary of ${maker}, on its stack, that no variable names` :
      !own.some(frame => frame.function === 'main') ? 'is static, made before main begins' :
      `is static, made by ${maker} as it first runs`;
  const draws = parameter ? 'the lesson draws a variable only in the frame that declares it: pass it by reference ' +
                            'or through a pointer' :
      'the lesson draws an object of its table only on the heap or as a variable of a function: ' +
      (onStack(off.at) ? 'give it a name, or make it with new' : 'make it with new');
  fail(`${run.name}: the ${name} ${where}, and ${draws}`);
}

// The static objects of class type of the program's sources, by where each stands: {name, file,
// line}, as the recording tells them.
function staticsOf(program, events) {
  return new Map(events.filter(event => 'static' in event && program.isSource(event))
      .map(event => [event.at, {name: event.static, file: event.file, line: event.line}]));
}

// The parameter passed by value that an object made on the stack at an event (at index) is, which
// a function that its maker calls declares once it begins, {frame, name, function}; or null.
function parameterOf(program, events, index) {
  const at = events[index].at;
  for (let next = index + 1; next < events.length && !(events[next].life === 'destroyed' && events[next].at === at);
    next++) {
    const declared = 'frames' in events[next] ? declaredAt(program, events[next], at) : null;
    if (declared) {
      return declared;
    }
  }
  return null;
}

// The variable of the program's own functions that a lifetime's object is (declaredAt). A value
// that a function returns is made where its caller's variable stands, which the function's own name
// for it stands for too.
function variableOf(program, event) {
  return declaredAt(program, event, event.at);
}

// The variable that the outermost of the program's own frames at an event declares at an address,
// {frame, name, function}, frame that frame's place among them from main, function its function;
// or null.
function declaredAt(program, event, address) {
  const own = program.ownFrames(event);
  const frames = recordedFrames(event, own);
  const frame = frames.findIndex(recorded => recorded && recorded.pointers.some(pointer => pointer.object === address));
  return frame < 0 ? null : {frame: frame, name: frames[frame].pointers.find(pointer => pointer.object === address).name,
                             function: shortName(own[frame].function)};
}

// The recorder's frame of each of the program's own frames at an event, outermost first (own), by
// their functions' linkage names, or undefined where it has none.
function recordedFrames(event, own) {
  const frames = event.frames || [];
  let next = 0;
  return own.map(frame => {
    while (next < frames.length && frames[next].function !== frame.linkage) {
      next++;
    }
    return next < frames.length ? frames[next++] : undefined;
  });
}

// Every allocation comes through the recorder's operator new, whose frames come first in its stack;
// and the lifetime plugin told the recorder of the program's constructors.
function expectAllocationsThroughTheRecorder(run, events, program) {
  const allocations = events.filter(event => 'new' in event);
  if (allocations.length === 0) {
    fail(`${run.name}: no allocation was reported: a recording links lesson/recorder.cpp, as add_recording builds it`);
  }
  allocations.forEach((event, index) => {
    const every = program.framesOf(event);
    const caller = every.findIndex(frame => !program.isRecorder(frame));
    if (caller <= 0 || !/^operator new/.test(every[caller - 1].function)) {
      const through = every[Math.max(caller - 1, 0)];
      fail(`${run.name}: allocation ${index + 1} came through ${through ? through.function : 'no function'}, not ` +
           'the recorder\'s operator new: a recording is built at -O0 -g, as add_recording builds it');
    }
  });
  // A class of the lesson's table is known by its row, or the lesson would draw it as any other.
  const unmatched = events.find(event => 'unmatched' in event);
  if (unmatched) {
    fail(`${run.name}: a constructor of ${shortName(unmatched.type)} finds no row of the lesson's table, though a ` +
         `row's type is that class: its own name demangles the class as ${unmatched.unmatched}, which the row's ` +
         'type, as typeid names it, does not demangle to');
  }
  if (!events.some(event => 'life' in event)) {
    fail(`${run.name}: no constructor told the recorder that it ran: a recording is compiled with the lifetime ` +
         'plugin, as add_recording builds it');
  }
}

// What a constructor, an assignment or a destructor does, as a recording names it (hooks.h) and the
// lesson's data names it too: those that begin an object's life, and those that work on an object
// whole, as they begin; and the ends of a constructor's and a destructor's.
const begins = new Set(['construct', 'copy', 'move']);
const changes = new Set(['copy-assign', 'move-assign', 'destroy']);
const ends = new Set(['constructed', 'destroyed']);

// The calls of an event's stack, from the first outside the recorder: for an allocation, the call
// of operator new; for a lifetime, the constructor, assignment or destructor that told it.
function callOf(program, event) {
  const first = event.stack.findIndex(offset => !program.isRecorderAt(offset));
  return event.stack.slice(first < 0 ? event.stack.length : first);
}

// The calls from the caller of a lifetime's function: past every frame of that function, as a
// complete object's constructor calls its base object's.
function callerOf(program, call) {
  const own = program.functionAt(call[0]);
  const first = call.findIndex(offset => program.functionAt(offset) !== own);
  return call.slice(first < 0 ? call.length : first);
}

// Whether a lifetime's call is still running in a stack: its function's frame at its depth, under the
// same calls.
function runsIn(program, call, stack) {
  const at = stack.length - call.length;
  return call.length > 0 && at >= 0 && program.functionAt(stack[at]) === program.functionAt(call[0]) &&
      call.slice(1).every((offset, i) => offset === stack[at + 1 + i]);
}

// Whether two calls are one function's, called from one frame: a new expression, and the
// constructor that it runs on its block.
function sameCall(program, one, other) {
  return one.length === other.length && runsIn(program, one, other);
}

// The objects of the lesson, with the first line at which each is held and the first at which it is
// not; and line by line, the calls that wrote it, the lifetime whose function wrote it and the
// objects freed before the next, with the calls that freed them.
// Every block that a statement of the program allocated, directly or through the standard library,
// is an object of the lesson: the object that a constructor run from the same call makes on the
// whole of it, as a new expression or std::make_unique makes one, or else storage, such as a
// vector's array or a string's characters. An object of the program's own types constructed in
// storage is an object of the lesson too, in it, as a copy in a std::vector<Item>'s array is; and
// so is a member or a base whose type is in the lesson's table, in the object it is part of. The
// other constructors that run inside an object are its members' and bases': they make it.
function objectsAtEachLine(run, recording, program) {
  const events = recording.events;
  const heap = new Heap(run, program, events);
  events.forEach((event, index) => {
    if ('static' in event) {
      return;
    }
    if ('new' in event) {
      heap.allocated(event);
    } else if ('delete' in event) {
      heap.released(event);
    } else if ('life' in event) {
      heap.lifetime(event, index);
    } else if ('returned' in event) {
      heap.returned(event);
    } else if ('access' in event) {
      heap.accessed(event);
    } else {
      heap.wrote(event);
    }
  });
  const {objects, lines, steps, types} = heap;
  objects.forEach(object => {
    if (object.gone < 0) {
      object.gone = steps.length;
    }
    if (object.from >= 0 && object.until < 0) {
      object.until = lines.length;
    } else if (object.from < 0 && object.until >= 0 && object.until < lines.length) {
      // Made and freed between two lines: shown with the line after, as gone again.
      object.from = object.until;
    }
  });
  return {objects: objects, lines: lines, steps: steps, types: types};
}

// The program's heap as the events of a run make it, and the lesson's objects and lines so far.
// A block: {address, size, call, live, whole, elements, object}; whole and each element a part,
// {at, size, type, shown, live, members, object}, object the index of its object of the lesson,
// members the pointers among its members, [name, offset], where its class has any. A variable of a
// function's on the stack is a block too, with local, {frame, name}, while it lives, and so is a
// static object, with static, {name, file, line}.
class Heap {
  constructor(run, program, events) {
    this.run = run;
    this.program = program;
    this.events = events;
    this.statics = staticsOf(program, events);
    this.objects = [];
    this.blocks = new Map();
    // The blocks not yet released, which are what each moment reads: the program's objects stand in
    // them.
    this.liveBlocks = new Map();
    // Every block's address, in their order, which no two blocks share: the recorder frees none, and a
    // variable's place on the stack is another's once it is gone.
    this.starts = [];
    this.calls = [];
    this.lines = [];
    this.steps = [];
    this.types = {};
    this.at = address => this.objectNamed(address);
    // The block that starts at an address, as an object of the lesson, or null: an array by its block,
    // not by the element that it begins with.
    this.blockAt = address => {
      const block = this.blockAround(address, false);
      return block && block.address === address && block.object !== undefined ? block.object : null;
    };
    // The block that an address stands in, as an object of the lesson, or null: a list's node by the
    // element in it.
    this.blockWith = address => {
      const block = this.blockAround(address, false);
      return block && block.object !== undefined ? block.object : null;
    };
  }

  newObject(fields) {
    this.objects.push(Object.assign({from: -1, until: -1, step: this.steps.length, gone: -1, states: []}, fields));
    return this.objects.length - 1;
  }

  // A step of the run that an object of the lesson takes, with the program's calls of the moment,
  // and what every object holds then; for a constructor, an assignment or a destructor, with "at",
  // the call among them of the statement that runs it, where that is not the innermost.
  step(object, is, event) {
    const frames = this.program.ownFrames(event);
    const calls = frames.map(this.program.placeOf);
    const step = {object: object, is: is, calls: calls};
    if ('life' in event) {
      const at = this.program.ownFrames({stack: callerOf(this.program, callOf(this.program, event))}).length - 1;
      if (at !== calls.length - 1) {
        step.at = at;
      }
    }
    this.steps.push(step);
    this.noteAll(event, frames);
    // The this of a constructor, an assignment or a destructor of the program's own, the innermost
    // frame, from its first step: the function tells where it keeps its pointers only once it has
    // begun.
    const own = calls.length - 1;
    if (step.at !== undefined && object !== null && !(step.pointers || []).some(([call, name]) => call === own &&
                                                                                 name === 'this')) {
      step.pointers = (step.pointers || []).concat([[own, 'this', object]]);
    }
  }

  // The pointers of the program's frames at an event that name an object of the lesson, or none:
  // [CALL, NAME, OBJECT | null], CALL the frame's place among its own frames from main (own); and the
  // lists that a frame holds itself, [CALL, NAME, ARRAY, 1], by the array of their items. A
  // pointer counts once the frame has gone past the line that declares it, until it leaves the scope
  // that the pointer is declared in (a loop's, a block's).
  pointersOf(event, own) {
    const frames = recordedFrames(event, own);
    const found = [];
    own.forEach((frame, index) => {
      if (!frames[index]) {
        return;
      }
      const line = this.program.statementLine(frame);
      frames[index].pointers.forEach(pointer => {
        // And on its own line, as it is given what a call returns.
        const given = index === own.length - 1 && pointer.name === event.to && line === pointer.line;
        const inScope = given || (pointer.line === 0 || line > pointer.line) && (!pointer.until || line <= pointer.until);
        if (!inScope) {
          return;
        }
        // A list that the frame holds itself is told by the array that it keeps its items in.
        if ('object' in pointer) {
          const told = event.objects[pointer.object];
          const block = told && 'items' in told ? this.blockAround(told.storage, false) : null;
          if (block && block.address === told.storage && block.object !== undefined) {
            found.push([index, pointer.name, block.object, 1]);
          }
          return;
        }
        const object = pointer.value === 0 ? null : this.at(pointer.value);
        if (object !== null || pointer.value === 0) {
          found.push([index, pointer.name, object]);
        }
      });
      expectOneOfEachName(frame, found.filter(([call]) => call === index).map(([, name]) => name));
    });
    return found;
  }

  // What each object of the lesson alive at an event holds, as of the step last taken, and the
  // pointers of its frames then, the program's own frames from main (own).
  noteAll(event, own) {
    const step = this.steps.length - 1;
    const pointers = this.pointersOf(event, own);
    if (pointers.length > 0) {
      this.steps[step].pointers = pointers;
    }
    // What the objects of the lesson's table tell, and the blocks that they keep their arrays, nodes
    // and characters in, which they tell of themselves.
    const kept = new Set();
    this.liveBlocks.forEach(block => {
      Heap.partsOf(block).filter(part => part.live && part.shown).forEach(part => {
        const state = stateOf(event.objects[part.at], part, this);
        noteState(this.objects[part.object], step, state);
        [state && state.storage, ...(state && state.nodes || [])].forEach(held => kept.add(held));
      });
    });
    this.liveBlocks.forEach(block => {
      // What the whole points at, but for what the objects inside it tell of their own: by the member
      // that holds it, where its class names one there; and what a block that holds no one object
      // points at, such as the nodes of a list that no row reads.
      const whole = block.whole;
      const storage = !whole && block.object !== undefined && !kept.has(block.object);
      if (block.live && (whole && !whole.shown || storage)) {
        const inside = word => block.elements.some(part => part.shown && part.at <= word && word < part.at + part.size);
        // Each word that holds another object, by what it holds and the member it is, if any.
        const members = whole && whole.members || [];
        const held = event.blocks[block.address].filter(([word]) => !inside(word))
            .map(([word, address]) => ({object: this.at(address),
                                        member: members.find(([, offset]) => whole.at + offset === word)}))
            .filter(({object}) => object !== null && object !== block.object);
        const state = {points: held.filter(({member}) => !member).map(({object}) => object)};
        const named = held.filter(({member}) => member).map(({object, member}) => [member[0], object]);
        if (whole || state.points.length) {
          noteState(this.objects[block.object], step, named.length ? Object.assign(state, {members: named}) : state);
        }
      }
    });
  }

  // The place in starts of the last block's address at or below an address, or -1.
  lastStartAtOrBelow(address) {
    let low = 0;
    let high = this.starts.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.starts[middle] <= address) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low - 1;
  }

  // The block around an address, live or any: the last that begins at or below it, where the address
  // is inside it.
  blockAround(address, live) {
    const place = this.lastStartAtOrBelow(address);
    const block = place < 0 ? undefined : this.blocks.get(this.starts[place]);
    return block && (block.live || !live) && address < block.address + Math.max(block.size, 1) ? block : undefined;
  }

  static partsOf(block) {
    return (block.whole ? [block.whole] : []).concat(block.elements);
  }

  // The live part at an address, or with live false any, the innermost: a member of the lesson's
  // table inside an object is an object of its own.
  partAround(address, live = true) {
    const block = this.blockAround(address, live);
    return block && Heap.partsOf(block).filter(part => (part.live || !live) && part.at <= address &&
                                                       address < part.at + part.size)
        .sort((one, other) => one.size - other.size)[0];
  }

  // What an address names: the object that stands there, or stood there last, or the block that
  // starts there, as an object of the lesson, or null.
  objectNamed(address) {
    const block = this.blockAround(address, false);
    if (!block) {
      return null;
    }
    const there = Heap.partsOf(block).filter(part => part.at === address);
    // Of those gone, the one that went last; of a whole and the member that it begins with, the whole.
    const gone = part => part.object === undefined || this.objects[part.object].gone < 0 ? Infinity :
        this.objects[part.object].gone;
    const part = there.find(candidate => candidate.live) ||
        there.reduce((latest, candidate) => gone(candidate) > gone(latest) ? candidate : latest, there[0]);
    const object = part ? part.object : block.address === address ? block.object : undefined;
    return object === undefined ? null : object;
  }

  allocated(event) {
    const call = callOf(this.program, event);
    const frames = call.flatMap(this.program.framesAtOffset);
    const own = frames.find(this.program.inTree);
    const block = {address: event.new, size: event.size, call: call, live: true, whole: null, elements: []};
    if (own && this.program.isSource(own)) {
      // Taken by the program's own new[] expression, for an array of objects: the recorder's
      // operator new[] is the last of its frames.
      const first = event.stack.length - call.length;
      const array = first > 0 && this.program.framesAtOffset(event.stack[first - 1]).some(
          frame => /^operator new\[\]/.test(frame.function)) && this.program.isSource(this.program.framesAtOffset(call[0])[0]);
      block.object = this.newObject(Object.assign({type: 'storage', made: this.program.placeOf(own), size: event.size},
                                                  array ? {array: true} : nodeOf(frames, frames.indexOf(own))));
      this.step(block.object, 'allocate', event);
    }
    this.added(block);
  }

  // A block made, live, among the others in the order of their addresses.
  added(block) {
    this.blocks.set(block.address, block);
    this.liveBlocks.set(block.address, block);
    this.starts.splice(this.lastStartAtOrBelow(block.address) + 1, 0, block.address);
    return block;
  }

  released(event) {
    const block = this.blocks.get(event.delete);
    if (!block || block.local || block.static) {
      this.refuseReleaseOfNoBlock(event);
    }
    // Released again, a fault: a step of its own, which names the first release, and which brings
    // nothing back.
    if (!block.live) {
      if (block.object !== undefined) {
        this.step(block.object, 'free', event);
        this.steps[this.steps.length - 1].again = block.freed;
      }
      return;
    }
    block.live = false;
    this.liveBlocks.delete(event.delete);
    if (block.object !== undefined && this.objects[block.object].until < 0) {
      this.objects[block.object].until = this.lines.length;
    }
    if (block.object !== undefined && this.lines.length > 0) {
      this.lines[this.lines.length - 1].freed.push({object: block.object, calls: this.program.ownCalls(event)});
    }
    if (block.object !== undefined) {
      // Its owner: the object whose destructor frees it, the innermost running.
      const owner = this.running(event.stack, noted => noted.is === 'destroy' && noted.object !== null &&
                                                        noted.object !== block.object);
      if (owner) {
        this.objects[block.object].owner = owner.object;
      }
      this.step(block.object, 'free', event);
      block.freed = this.steps.length - 1;
      this.objects[block.object].gone = this.steps.length;
    }
  }

  // A delete of an address that no new gave: refused, with the statement, as a fault that the lesson
  // does not show; inside the array of a new[], the delete that it needs is delete[].
  refuseReleaseOfNoBlock(event) {
    const own = this.program.ownFrames(event);
    const at = own.length ? own[own.length - 1] : null;
    const around = this.blockAround(event.delete, false);
    const array = around && around.object !== undefined && this.objects[around.object].array;
    fail(`${this.run.name}: ${at ? path.basename(at.file) + ' line ' + this.program.statementLine(at) : 'the program'} ` +
         'deletes an address that no new gave it' +
         (array ? `, ${event.delete - around.address} bytes into the array that a new[] took: what new[] makes, ` +
                  'delete[] gives back' : '') +
         ', an error that the lesson does not show: natively it may crash or spoil the heap, and AddressSanitizer ' +
         'reports it');
  }

  lifetime(event, index) {
    if (event.life === 'constructed') {
      return;
    }
    const call = callOf(this.program, event);
    const inside = this.partAround(event.at);
    const block = this.blockAround(event.at, true) || this.variableAt(event, index) || this.staticAt(event);
    const same = block && Heap.partsOf(block).find(part => part.live && part.at === event.at && part.type === event.type);
    const noted = {call: call, object: inside ? inside.object : null, is: event.life};
    // The block of a std::shared_ptr's count and, made by std::make_shared, of what it shares: its
    // control block, as libc++ makes one at the block's start.
    if (begins.has(event.life) && block && block.address === event.at && block.object !== undefined &&
        this.objects[block.object].type === 'storage' && /^std::__\d+::__shared_ptr_(emplace|pointer)</.test(event.type)) {
      this.objects[block.object].type = 'control block';
    }
    if (begins.has(event.life) && (!inside || (event.shown && !same)) && block &&
        (block.object !== undefined || block.local || block.static)) {
      const part = this.constructed(event, call, block, inside);
      noted.object = part.object === undefined ? null : part.object;
    } else if (changes.has(event.life) && same && same.object !== undefined) {
      this.step(same.object, noted.is, event);
    } else if (event.life === 'destroyed' && same) {
      same.live = false;
      if (same !== block.whole && this.objects[same.object].until < 0) {
        this.objects[same.object].until = this.lines.length;
        this.objects[same.object].gone = this.steps.length;
      }
      if ((block.local || block.static) && block.elements[0] === same) {
        block.live = false;
        this.liveBlocks.delete(block.address);
      }
    }
    if (!ends.has(event.life)) {
      this.calls.push(noted);
    }
  }

  // The block of a variable of the program's own functions that a constructor of a row's type begins
  // to make, or undefined: the frame that declares it holds it (variableOf). A list that a frame keeps
  // itself is drawn as the frame's own, by its array (pointersOf), as what it tells once made says
  // (at index, the event's place in the run).
  variableAt(event, index) {
    const variable = begins.has(event.life) && event.shown ? variableOf(this.program, event) : null;
    if (!variable || this.isList(event.at, index)) {
      return undefined;
    }
    // The places of the variables gone that it stands in are its own now.
    // They stand apart, so the first that ends at or below it is the last to look at.
    for (let place = this.lastStartAtOrBelow(event.at + Math.max(event.size, 1) - 1); place >= 0; place--) {
      const gone = this.blocks.get(this.starts[place]);
      if (!gone.local || gone.address + Math.max(gone.size, 1) <= event.at) {
        break;
      }
      if (!gone.live) {
        this.blocks.delete(gone.address);
        this.starts.splice(place, 1);
      }
    }
    return this.added({address: event.at, size: event.size, call: [], live: true, whole: null, elements: [],
                       local: variable});
  }

  // The block of a static object of the program's own that a constructor of a row's type begins to
  // make, or undefined.
  staticAt(event) {
    const told = begins.has(event.life) && event.shown ? this.statics.get(event.at) : undefined;
    if (!told) {
      return undefined;
    }
    return this.added({address: event.at, size: event.size, call: [], live: true, whole: null, elements: [],
                       static: told});
  }

  // Whether what is made at an address from the event at index on tells items, as a list does.
  isList(address, index) {
    for (let next = index + 1; next < this.events.length; next++) {
      const told = this.events[next].objects && this.events[next].objects[address];
      if (told) {
        return 'items' in told;
      }
    }
    return false;
  }

  // An object constructed in a block of the program's, outside any other or as a member of the
  // lesson's table: the block's whole object, where the constructor is called from the frame that
  // allocated the block, or else an object of its own in it, where it is the program's.
  constructed(event, call, block, inside) {
    const program = this.program;
    const caller = callerOf(program, call);
    const typeName = event.shown || shortName(event.type);
    if (event.shown && event.shown !== shortName(event.type)) {
      this.types[event.shown] = shortName(event.type);
    }
    const part = {at: event.at, size: Math.max(event.size, 1), type: event.type, shown: !!event.shown, live: true,
                  members: event.members};
    const by = event.life === 'copy' || event.life === 'move' ? {by: event.life} : {};
    if (event.at === block.address && !block.whole && block.elements.length === 0 &&
        sameCall(program, caller, block.call)) {
      part.object = block.object;
      block.whole = part;
      Object.assign(this.objects[block.object], {type: typeName}, by);
      this.step(part.object, event.life, event);
    } else if (event.shown || (!inside && program.isSource(program.framesAtOffset(call[0])[0]))) {
      // A static object made before main begins, from no frame of the program's own, by the line that
      // declares it.
      const made = caller.flatMap(program.framesAtOffset).find(program.isSource) ||
          (block.static ? {file: block.static.file, line: block.static.line, function: ''} :
                          program.framesAtOffset(call[0])[0]);
      const where = inside ? {in: inside.object} : block.local ? {frame: block.local.frame, variable: block.local.name} :
          block.static ? {static: block.static.name} : {in: block.object};
      part.object = this.newObject(Object.assign({type: typeName, made: program.placeOf(made), size: event.size}, by,
                                                 where));
      block.elements.push(part);
      this.step(part.object, event.life, event);
    }
    return part;
  }

  // A read or a write of a block given back, by the program's own code, a fault: a step of the
  // object that stood there, once for each statement that does it in a row.
  accessed(event) {
    const block = this.blockAround(event.access, false);
    const part = this.partAround(event.access, false);
    const object = part && part.object !== undefined ? part.object : block ? block.object : undefined;
    const frames = this.program.ownFrames(event);
    if (object === undefined || frames.length === 0) {
      return;
    }
    const calls = frames.map(this.program.placeOf);
    const last = this.steps[this.steps.length - 1];
    const is = event.store ? 'write-freed' : 'read-freed';
    if (last && last.object === object && last.is === is && JSON.stringify(last.calls) === JSON.stringify(calls)) {
      return;
    }
    this.steps.push({object: object, is: is, calls: calls});
    this.noteAll(event, frames);
  }

  // A pointer of a frame given what a function returned, where it points at an object of the lesson:
  // a step of its own, the address handed over, as a lookup hands over what it finds.
  returned(event) {
    const frames = this.program.ownFrames(event);
    const innermost = (event.frames || [])[event.frames.length - 1];
    const pointer = innermost && innermost.pointers.find(candidate => candidate.name === event.to && 'value' in candidate);
    const object = pointer && pointer.value !== 0 ? this.at(pointer.value) : null;
    if (object === null || frames.length === 0) {
      return;
    }
    this.steps.push({object: object, is: 'return', calls: frames.map(this.program.placeOf), from: event.returned,
                     to: event.to});
    this.noteAll(event, frames);
  }

  wrote(event) {
    const line = this.lines.length;
    // Each object alive is held from its first line on.
    this.liveBlocks.forEach(block => {
      Heap.partsOf(block).filter(part => part.live).map(part => this.objects[part.object]).concat(
          block.live && block.object !== undefined ? [this.objects[block.object]] : []).forEach(object => {
        if (object.from < 0) {
          object.from = line;
        }
      });
    });
    const running = this.lifetimeThatWrote(event);
    const frames = this.program.ownFrames(event);
    this.steps.push({line: line});
    this.noteAll(event, frames);
    this.lines.push(Object.assign(this.run.recorded ? {text: textOf(event).slice(0, -1)} : {},
                                  {calls: frames.map(this.program.placeOf), freed: []},
                                  running && running.object !== null ? {lifetime: {object: running.object, is: running.is}} :
                                                                       {}));
  }

  // Of the lifetimes noted that a test takes, the innermost still running in a stack, the latest of
  // those that ran at one depth; or null.
  running(stack, test) {
    return this.calls.filter(noted => test(noted) && runsIn(this.program, noted.call, stack))
        .reduce((innermost, noted) => (!innermost || noted.call.length >= innermost.call.length ? noted : innermost),
                null);
  }

  // The lifetime whose function wrote a line: the one running at the writer's frame.
  lifetimeThatWrote(event) {
    const program = this.program;
    const writer = event.stack.findIndex(offset => program.framesAtOffset(offset).some(
        frame => program.inTree(frame) && !program.through(frame)));
    return this.running(event.stack, noted => event.stack.length - noted.call.length === writer);
  }
}

// What an object tells at a line, as the lesson shows it (shown.h): its number; a text, and the
// object that holds its characters, or null where they stand inside it; the items of a list, its
// capacity and its array, or the nodes that it keeps them in, each once. The heap names the objects
// of the lesson: at an address, the block that starts there and the block that it stands in. An item
// that is no object of the lesson's, and no null pointer, is refused: drawn, it would be a null
// pointer or an empty place.
function stateOf(told, part, heap) {
  const at = heap.at;
  if (!told) {
    return null;
  }
  if (told.unreadable) {
    fail(`the ${heap.objects[part.object].type}, whose row in lesson/shown.cpp reads it as a list (shown.h's ` +
         'tellItems), has no begin() and end() to go through: give its row a reader of its own');
  }
  const state = {};
  if ('number' in told) {
    state.number = told.number;
  }
  if ('text' in told) {
    state.text = windows1252.decode(new Uint8Array(told.text));
    const within = told.characters >= part.at && told.characters < part.at + part.size;
    state.storage = within ? null : at(told.characters);
  }
  if ('items' in told) {
    state.items = told.items.map((address, place) => {
      const item = at(address);
      if (item === null && address !== 0) {
        fail(`the ${heap.objects[part.object].type}'s place ${place + 1} holds an address where the lesson has no ` +
             'object: what it points at is off the heap, static or a local, which the lesson does not draw, or is ' +
             'no object of a class, which its row in lesson/shown.cpp reads as an item');
      }
      return item;
    });
    if ('nodes' in told) {
      state.nodes = [...new Set(told.nodes.map(heap.blockWith))].filter(node => node !== null);
    } else {
      state.capacity = told.capacity;
      state.storage = heap.blockAt(told.storage);
    }
  }
  return state;
}

// Notes what an object holds from a step on, where it differs from what it held before.
function noteState(object, step, state) {
  const states = object.states;
  if (state && (states.length === 0 || JSON.stringify(states[states.length - 1].holds) !== JSON.stringify(state))) {
    states.push({step: step, holds: state});
  }
}

// Refuses a run whose lines and lifetimes do not meet: a line that a constructor, an assignment or a
// destructor of a numbered object writes, and which names the number of another, not its own.
function expectLifetimesTold(run, objects, lines, steps, texts) {
  const stepOf = [];
  steps.forEach((step, index) => {
    if ('line' in step) {
      stepOf[step.line] = index;
    }
  });
  // As the page tells it: while its constructor runs, what it holds once whole.
  const numberAt = (object, line) => {
    const state = (object.states || []).filter(change => change.step <= stepOf[line]).pop() || object.states[0];
    return state && 'number' in state.holds ? state.holds.number : undefined;
  };
  const numbers = new Set(objects.flatMap(object => object.states.filter(state => 'number' in state.holds)
      .map(state => state.holds.number)));
  lines.forEach((line, index) => {
    const object = line.lifetime ? objects[line.lifetime.object] : null;
    const own = object ? numberAt(object, index) : undefined;
    if (own === undefined) {
      return;
    }
    const named = (texts[index].match(/\d+/g) || []).map(Number).filter(number => numbers.has(number));
    if (named.length > 0 && !named.includes(own)) {
      const writer = {construct: 'constructor', copy: 'copy constructor', move: 'move constructor',
                      'copy-assign': 'copy assignment', 'move-assign': 'move assignment', destroy: 'destructor'};
      fail(`${run.name}: line ${index + 1}, ${JSON.stringify(texts[index])}, is written by the ` +
           `${writer[line.lifetime.is]} of ${object.type} ${own}, but names ${named.join(' and ')}: the lifetimes ` +
           'that the program tells are not those it lives');
    }
  });
}

// What the statement that called a line's writer destroys: the objects that it frees before the
// next line, as the calls of the frees pass through it, and the object whose destructor wrote the
// line; and the same for every line that the same call wrote before, such as a destructor that
// writes two lines: the lines before it with the same calls to the writer's function, and the same
// lifetime where they have one, with nothing freed between them.
function markDestroying(lines) {
  const callerOf = line => JSON.stringify([line.calls.slice(0, -1), line.lifetime ? line.lifetime.object : null]);
  lines.forEach(line => {
    const caller = JSON.stringify(line.calls.slice(0, -1));
    line.destroying = line.freed.filter(free => JSON.stringify(free.calls.slice(0, line.calls.length - 1)) === caller)
        .map(free => free.object);
    // And the object whose destructor wrote it, which need not be freed, as one in a vector's array.
    if (line.lifetime && line.lifetime.is === 'destroy' && !line.destroying.includes(line.lifetime.object)) {
      line.destroying.push(line.lifetime.object);
    }
  });
  lines.forEach((line, index) => {
    for (let before = index - 1; line.destroying.length > 0 && before >= 0; before--) {
      if (lines[before].freed.length > 0 || callerOf(lines[before]) !== callerOf(line)) {
        break;
      }
      lines[before].destroying.push(...line.destroying.filter(object => !lines[before].destroying.includes(object)));
    }
  });
  lines.forEach(line => {
    line.destroying.sort((one, other) => one - other);
    delete line.freed;
  });
}

// The objects that the lesson shows, those held at some line, numbered again in their order, and
// every reference to one of them, from an object, a line or a step, by its new number; the steps of
// the others left out, and the steps numbered again.
function shownObjects(objects, lines, allSteps) {
  const shown = new Map();
  const kept = objects.filter((object, index) => {
    if (object.from < 0) {
      return false;
    }
    shown.set(index, shown.size);
    return true;
  });
  const renumber = index => (index === null ? null : shown.get(index));
  kept.forEach(object => renumberObject(object, renumber));
  const {steps, renumberStep} = shownSteps(allSteps, shown, renumber);
  kept.forEach(object => {
    object.step = renumberStep(object.step);
    (object.states || []).forEach(state => {
      state.step = renumberStep(state.step);
    });
    object.gone = object.gone >= allSteps.length ? steps.length : renumberStep(object.gone);
  });
  lines.forEach(line => {
    if (line.lifetime) {
      line.lifetime.object = renumber(line.lifetime.object);
      if (line.lifetime.object === undefined) {
        delete line.lifetime;
      }
    }
    line.destroying = line.destroying.map(renumber).filter(index => index !== undefined);
    if (line.destroying.length === 0) {
      delete line.destroying;
    }
  });
  return {objects: kept, steps: steps};
}

// An object's states, what it stands in and its owner, by the objects' new numbers (renumber: an
// object shown, null for none, undefined for one not shown); its members that point, by their names.
function renumberObject(object, renumber) {
  object.states.forEach(({holds: state}) => {
    if ('storage' in state) {
      state.storage = renumber(state.storage);
    }
    ['items', 'points', 'nodes'].forEach(key => {
      if (key in state) {
        state[key] = state[key].map(renumber).filter(point => point !== undefined);
      }
    });
    if ('members' in state) {
      state.members = Object.fromEntries(state.members.map(([member, object]) => [member, renumber(object)])
          .filter(([, object]) => object !== undefined));
    }
  });
  if (object.states.length === 0) {
    delete object.states;
  }
  ['in', 'owner'].forEach(key => {
    if (key in object) {
      object[key] = renumber(object[key]);
      if (object[key] === undefined || object[key] === null) {
        delete object[key];
      }
    }
  });
}

// The steps of the objects shown (shown, by their old numbers), each by the new numbers, with the
// pointers of a step where they differ from the step's before (framesOfPointers); and renumberStep, a
// step's new number by its old, counted as the steps kept before it.
function shownSteps(allSteps, shown, renumber) {
  const stepNumber = [];
  const steps = allSteps.filter((step, index) => {
    stepNumber[index] = stepNumber.length === 0 ? 0 : stepNumber[index - 1];
    const kept = !('object' in step) || shown.has(step.object);
    if (kept) {
      stepNumber[index]++;
    }
    return kept;
  }).map(step => {
    const numbered = 'object' in step ? Object.assign({}, step, {object: renumber(step.object)}) : Object.assign({}, step);
    numbered.pointers = framesOfPointers(numbered.pointers || [], renumber);
    return numbered;
  });
  const allPointers = [];
  steps.forEach((step, index) => {
    if (JSON.stringify(step.pointers) === JSON.stringify(index === 0 ? [] : allPointers[index - 1])) {
      allPointers.push(step.pointers);
      delete step.pointers;
    } else {
      allPointers.push(step.pointers);
    }
  });
  const renumberStep = index => (index === 0 ? 0 : stepNumber[index - 1]);
  steps.filter(step => 'again' in step).forEach(step => {
    step.again = renumberStep(step.again);
  });
  return {steps: steps, renumberStep: renumberStep};
}

// What a block that the standard library takes is, by the frames that take it, innermost first, up
// to the program's own (own, its place among them): a node, where std::allocator<T>::allocate takes
// it for a T that the library names a node (libc++'s __tree_node of a std::map or a std::set,
// __list_node of a std::list, __hash_node), of the container whose member function the program
// called, the outermost frame before its own ({type: 'node', of: 'std::map<int, Item*>'}); or else
// nothing more.
function nodeOf(frames, own) {
  const taking = frames.findIndex(frame => /^std::(__\w+::)?allocator<.*>::allocate\(/.test(frame.function));
  const allocator = taking < 0 ? '' : frames[taking].function;
  const taken = taking < 0 || taking >= own ? null :
      templateArguments(allocator.slice(0, allocator.indexOf('>::allocate(') + 1));
  if (!taken || !/(^|::)_*\w*node$/i.test(taken[0].replace(/<.*$/, ''))) {
    return {};
  }
  const container = classOf(frames[own - 1].function);
  return container ? {type: 'node', of: readableType(container)} : {type: 'node'};
}

// The places of a name's top level, as the demangler writes it, that a test holds at: outside every
// <...> and (...).
function topLevel(name, holds) {
  const found = [];
  let depth = 0;
  for (let at = 0; at < name.length; at++) {
    if (depth === 0 && holds(name, at)) {
      found.push(at);
    }
    if (name[at] === '<' || name[at] === '(') {
      depth++;
    } else if (name[at] === '>' || name[at] === ')') {
      depth--;
    }
  }
  return found;
}

// The arguments of a template's name, "std::allocator<Item*>" of "std::allocator<Item*>": ["Item*"];
// or null for a name that is no template's.
function templateArguments(name) {
  const open = name.indexOf('<');
  if (open < 0 || !name.endsWith('>')) {
    return null;
  }
  const inside = name.slice(open + 1, -1);
  const commas = topLevel(inside, (text, at) => text[at] === ',');
  return [-1].concat(commas).map((comma, index) => inside.slice(comma + 1, commas[index]).trim());
}

// The class of a member function by its demangled name, "std::__2::map<int, Item*, ...>" of
// "std::__2::pair<...> std::__2::map<int, Item*, ...>::emplace<int&>(int&)", or null for a function of
// no class.
function classOf(name) {
  const parameters = topLevel(name, (text, at) => text[at] === '(')[0];
  const head = name.slice(0, parameters === undefined ? name.length : parameters);
  const blanks = topLevel(head, (text, at) => text[at] === ' ');
  const qualified = head.slice(blanks.length ? blanks[blanks.length - 1] + 1 : 0);
  const scopes = topLevel(qualified, (text, at) => text.startsWith('::', at));
  return scopes.length ? qualified.slice(0, scopes[scopes.length - 1]) : null;
}

// A class of the standard library as a reader writes it: std:: for its inline namespace, and without
// the arguments that its template takes by default, its comparison, hash and allocator.
function readableType(name) {
  const bare = name.replace(/std::__\w+::/g, 'std::');
  const open = bare.indexOf('<');
  const all = templateArguments(bare);
  if (!all) {
    return bare;
  }
  const given = all.filter(argument => !/^std::(less|greater|hash|equal_to|allocator|default_delete)</.test(argument));
  return bare.slice(0, open) + '<' + given.join(', ') + '>';
}

// A frame's pointers at once are named each by a name of its own: the lesson tells them by their
// names, and one that hides another of its name in an inner block could not be told apart from it.
function expectOneOfEachName(frame, names) {
  const twice = names.find((name, index) => names.indexOf(name) !== index);
  if (twice !== undefined) {
    fail(`${shortName(frame.function)} has two pointers named ${twice} at once, one hiding the other in a block ` +
           'inside its scope, which the lesson cannot tell apart: give one of them another name');
  }
}

// The pointers of a step's frames, [CALL, NAME, OBJECT] and [CALL, NAME, ARRAY, 1] (pointersOf), as
// the lesson has them: each frame's by their names, up to the last frame that has any, each what it
// points at by its new number (renumber), null, or for a list that the frame holds itself
// {array: ARRAY}; a pointer at what is not shown left out.
function framesOfPointers(pointers, renumber) {
  const frames = [];
  pointers.forEach(([call, name, object, holds]) => {
    const to = renumber(object);
    if (to !== undefined) {
      while (frames.length <= call) {
        frames.push({});
      }
      frames[call][name] = holds ? {array: to} : to;
    }
  });
  return frames;
}

// The files as the page names them: by their base name, or, where two share one, by their path in
// the tree.
function namedFiles(files, root) {
  return files.map(file => {
    const name = path.basename(file.path);
    const shared = files.filter(other => path.basename(other.path) === name).length > 1;
    return {name: shared ? path.relative(root, file.path) : name, lines: file.lines};
  });
}

function main() {
  const settings = parseArguments(process.argv.slice(2));
  const files = [];
  const places = new Map();
  const runs = {};
  let platform = null;
  const types = {};
  settings.runs.forEach(run => {
    runs[run.name] = makeRun(settings, run, files, places);
    // What the build makes of a pointer and a string, the same for every recording of one build.
    const made = JSON.stringify(runs[run.name].platform);
    if (platform !== null && made !== JSON.stringify(platform)) {
      fail(`${run.name}: its recording was built for another platform than the runs before it: ${made}`);
    }
    platform = runs[run.name].platform;
    delete runs[run.name].platform;
    Object.assign(types, runs[run.name].types);
    delete runs[run.name].types;
  });
  if (settings.native) {
    platform.native = JSON.parse(fs.readFileSync(settings.native, 'utf8'));
  }
  const lesson = {
    format: lessonFormat.format,
    version: lessonFormat.version,
    platform: platform,
    types: types,
    files: namedFiles(files, settings.roots[0]),
    places: [...places.keys()].map(place => JSON.parse(place)).map(([file, line, name, last]) => Object.assign(
        {file: file, line: line, function: name}, last > line ? {last: last} : {})),
    runs: runs,
  };
  // Written whole or not at all; it stands inside a script element of the page, which "<" could end.
  const text = JSON.stringify(lesson).replace(/</g, '\\u003c');
  fs.writeFileSync(settings.output + '.new', text + '\n');
  fs.renameSync(settings.output + '.new', settings.output);
}

try {
  main();
} catch (error) {
  // A refusal says what to mend; anything else is a fault of this script, told where it happened.
  const where = error instanceof Refusal ? '' : ` (a fault of record.js, ${(String(error.stack).split('\n')[1] || '').trim()})`;
  process.stderr.write('record.js: ' + error.message + where + '\n');
  process.exitCode = 1;
}
