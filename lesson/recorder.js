// The recording of a run of a program for its page's lesson, put in front of a recording build under
// Node.js (--pre-js, after console.js). It notes, in the order they happen, each allocation and each
// release that recorder.cpp reports, each constructor, assignment and destructor that runs
// (LifetimePass.cpp) and each write to the console, each with the WebAssembly call stack of that
// moment as module offsets, innermost first, and at the end writes them to the file that
// PELLARNO_RECORDING names, as JSON:
//   {"format": "pellarno-recording", "version": 4, "events": [EVENT...], "status": N,
//    "platform": {"pointer": BYTES, "stringInside": CHARACTERS},
//    "memory": {"stackEnd": ADDRESS, "stackBase": ADDRESS, "heapBase": ADDRESS}}
// ("memory", where the stack stands, from the lowest address it reaches to where it begins, and
// where the heap begins: what is below the heap and not on the stack is the program's static data)
// (the version changes with every change of this shape, and record.js reads only its own)
//   {"new": ADDRESS, "size": N, "stack": [OFFSET...]}     an allocation
//   {"delete": ADDRESS, "stack": [...]}                   a release
//   {"life": WHAT, "at": ADDRESS, "type": NAME, "size": N, "shown": NAME | null, "members": [[NAME, OFFSET]...],
//    "stack": [...]}
//       a constructor beginning (WHAT "construct", "copy" or "move") and ending ("constructed"), an
//       assignment ("copy-assign", "move-assign") or a destructor beginning ("destroy") and ending
//       ("destroyed"), by the names of hooks.h, on the object at ADDRESS of the class
//       NAME, as the DWARF names it, of N bytes; "shown", the name of its row in the lesson's table,
//       where it has one; "members", as a constructor begins, the pointers among its members, by
//       their offsets in it, where it has any; "unmatched", as a constructor begins of a class that a
//       row's type names as the debugger does, but whose own name finds no row, the class as that
//       name demangles it
//   {"write": FD, "bytes": [BYTE...], "stack": [...]}     a write
//   {"returned": NAME, "to": NAME, "stack": [...]}      a pointer of the innermost frame, named to,
//       given what the function NAME returned, an address of the heap
//   {"access": ADDRESS, "size": N, "store": BOOLEAN, "stack": [...]}  a read or (store) a write of N bytes at
//       ADDRESS, in a block released, by the program's own code
//   {"static": NAME, "at": ADDRESS, "file": PATH, "line": N, "stack": []}  a static object of class type
//       of the program's own, by its variable's name, and the file and the line that declare it, told
//       before any is made
// Each event but a constructor's or a destructor's end, and but a lifetime of an object off the heap
// (below the heap's base: the program's static data and its stack) whose type has no row, holds
// too what the program held at that moment: "frames": [{"function": NAME, "pointers": [{"name": NAME, "line": N, "until": N, "value": ADDRESS}...]}...],
// the frames of its own functions that run, outermost first, each with the pointers declared in it so
// far, by the line of their declaration and the last line of their scope (0: the function's), and
// its objects, each with "object": ADDRESS, where it is, in place of a value;
// "blocks": {ADDRESS: [[WORD, ADDRESS]...]}, the words of each allocation that hold the address of
// an allocation, live or released, each by its own address; and "objects":
// {ADDRESS: TOLD}, what each whole object then whose type has a row tells (shown.h):
//       {"number": N, "text": [BYTE...], "characters": ADDRESS, "items": [ADDRESS...],
//        "storage": ADDRESS, "capacity": N, "nodes": [ADDRESS...], "unreadable": true}, each where
//       it tells it, "nodes" the element of each item in a list that keeps them in blocks of their
//       own, "unreadable" for a list that its row cannot go through.
// Of the blocks and the objects, a moment holds only those that changed since the moment before
// that holds them, and "blocksGone" and "objectsGone", [ADDRESS...], those that are gone since: the
// first holds them whole, and each after it what is new.
var recorder = (function() {
  'use strict';
  var fs = require('fs');
  var path = require('path');

  // The stacks are read whole, however deep.
  Error.stackTraceLimit = Infinity;
  // Node.js's fetch cannot load the .wasm beside the program by its path: it is handed over read.
  Module['wasmBinary'] = fs.readFileSync(path.join(__dirname, path.basename(__filename, '.js') + '.wasm'));

  var events = [];
  // The live allocations, address and size; every allocation's address, live or released; and the
  // released ones, address and size, and their addresses in order, which no two share: the recorder
  // frees none.
  var live = new Map();
  var allocated = new Set();
  var released = new Map();
  var releasedInOrder = [];

  // The place in releasedInOrder of the last address at or below one, or -1.
  function lastReleasedAtOrBelow(address) {
    var low = 0;
    var high = releasedInOrder.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (releasedInOrder[middle] <= address) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low - 1;
  }
  // The objects alive whose type has a row of the lesson's table: address, then row.
  var shownObjects = new Map();
  // Those whose destructor runs, by what they told as it began.
  var dying = new Map();
  var rows = new Map();
  // The lifetimes that a constructor begins.
  var begins = new Set(['construct', 'copy', 'move']);
  // While the recorder asks the program's code, what that code constructs is not the program's.
  var asking = false;

  function stack() {
    var frames = new Error().stack.match(/wasm-function\[\d+\]:0x[0-9a-f]+/g) || [];
    return frames.map(function(frame) {
      return parseInt(frame.slice(frame.lastIndexOf(':0x') + 3), 16);
    });
  }

  // The words of a block that hold the address of a block: [word's address, address held].
  function pointsIn(address, size) {
    var points = [];
    for (var word = address; word + 4 <= address + size; word += 4) {
      if (allocated.has(HEAPU32[word >> 2])) {
        points.push([word, HEAPU32[word >> 2]]);
      }
    }
    return points;
  }

  // What the object being shown tells, as recorder.cpp hands it over.
  var told = null;
  var shown = {
    number: function(value) {
      told.number = value;
    },
    text: function(characters, size) {
      told.characters = characters;
      told.text = Array.from(HEAPU8.subarray(characters, characters + size));
    },
    item: function(address) {
      (told.items = told.items || []).push(address);
    },
    array: function(storage, capacity) {
      told.items = told.items || [];
      told.storage = storage;
      told.capacity = capacity;
    },
    nodes: function() {
      told.items = told.items || [];
      told.nodes = [];
    },
    node: function(element) {
      told.nodes.push(element);
    },
    unreadable: function() {
      told.unreadable = true;
    },
  };

  // The frames of the program's own functions that run: {function, pointers: [{name, slot, line, until,
  // object}]}.
  var frames = [];

  // What the moment before held of the blocks and the objects, each as its JSON, by its address.
  var before = {blocks: new Map(), objects: new Map()};
  // Of what the program holds now (now, by address), what changed since the moment before, in the
  // event's kind ("blocks", "objects"), and what is gone since, in kind + "Gone".
  function changes(event, kind, now) {
    var held = before[kind];
    event[kind] = {};
    now.forEach(function(value, address) {
      var json = JSON.stringify(value);
      if (held.get(address) !== json) {
        event[kind][address] = value;
        held.set(address, json);
      }
    });
    var gone = [];
    held.forEach(function(json, address) {
      if (!now.has(address)) {
        gone.push(address);
      }
    });
    gone.forEach(function(address) {
      held.delete(address);
    });
    if (gone.length) {
      event[kind + 'Gone'] = gone;
    }
  }

  // An event, with what the program's frames and objects hold at its moment.
  function note(event) {
    event.frames = frames.map(function(frame) {
      return {function: frame.function, pointers: frame.pointers.map(function(pointer) {
        // An object by where it is: what it tells is among the event's objects, where its type has a row.
        return pointer.object ? {name: pointer.name, line: pointer.line, until: pointer.until, object: pointer.slot} :
            {name: pointer.name, line: pointer.line, until: pointer.until, value: HEAPU32[pointer.slot >> 2]};
      })};
    });
    var blocks = new Map();
    live.forEach(function(size, address) {
      blocks.set(address, pointsIn(address, size));
    });
    changes(event, 'blocks', blocks);
    var objects = new Map();
    shownObjects.forEach(function(row, address) {
      objects.set(address, tell(row, address));
    });
    dying.forEach(function(said, address) {
      objects.set(address, said);
    });
    changes(event, 'objects', objects);
    events.push(event);
  }

  var write = webConsole.write;
  webConsole.write = function(fd, bytes) {
    note({write: fd, bytes: Array.from(bytes), stack: stack()});
    return write(fd, bytes);
  };

  // What an object of a row tells now.
  function tell(row, address) {
    told = {};
    asking = true;
    Module['_recorderTell'](row, address);
    asking = false;
    var said = told;
    told = null;
    return said;
  }

  // The types of the lesson's table's rows, as the compiler demangles them, without blanks: asked
  // once the program runs.
  var rowTypes = null;
  function rowTypeNamed(type) {
    if (rowTypes === null) {
      rowTypes = new Set();
      asking = true;
      for (var place = 0, named; (named = Module['_recorderRowType'](place)) !== 0; place++) {
        rowTypes.add(UTF8ToString(named).replace(/\s+/g, ''));
      }
      asking = false;
    }
    return rowTypes.has(type.replace(/\s+/g, ''));
  }

  // The row of the lesson's table for a type, by its name as the compiler demangles it, or 0.
  function rowOf(name) {
    if (!rows.has(name)) {
      asking = true;
      rows.set(name, Module['_recorderRowOf'](name));
      asking = false;
    }
    return rows.get(name);
  }

  // Where the heap begins, asked once the program runs.
  var heapStart = null;
  function heapBase() {
    if (heapStart === null) {
      heapStart = Module['_recorderHeapBase']();
    }
    return heapStart;
  }

  // What the build makes of a pointer and a string, and where its stack stands, asked once the
  // program runs.
  var platform = null;
  var memory = null;
  function notePlatform() {
    if (platform === null) {
      memory = {stackEnd: Module['_recorderStackEnd'](), stackBase: Module['_recorderStackBase'](),
                heapBase: heapBase()};
      platform = {};
      platform.pointer = Module['_recorderPointerSize']();
      platform.stringInside = Module['_recorderStringInside']();
      if (platform.pointer !== 4) {
        throw new Error('recorder.js reads the words of a 32-bit WebAssembly, and this build\'s pointers are ' +
                        platform.pointer + ' bytes');
      }
    }
  }

  // Written a piece at a time: the recording of a long run is longer than one string can be.
  process.on('exit', function() {
    var file = fs.openSync(process.env.PELLARNO_RECORDING, 'w');
    var pending = '{"format":"pellarno-recording","version":4,"events":[';
    events.forEach(function(event, index) {
      pending += (index > 0 ? ',' : '') + JSON.stringify(event);
      if (pending.length > 1 << 20) {
        fs.writeSync(file, pending);
        pending = '';
      }
    });
    fs.writeSync(file, pending + '],' + JSON.stringify({status: process.exitCode, platform: platform, memory: memory}).slice(1));
    fs.closeSync(file);
  });

  return {
    allocated: function(address, size) {
      notePlatform();
      live.set(address, size);
      allocated.add(address);
      note({new: address, size: size, stack: stack()});
    },
    released: function(address) {
      if (live.has(address)) {
        released.set(address, live.get(address));
        releasedInOrder.splice(lastReleasedAtOrBelow(address) + 1, 0, address);
      }
      live.delete(address);
      note({delete: address, stack: stack()});
    },
    lifetime: function(what, address, type, demangled, size, members) {
      if (asking) {
        return;
      }
      var row = rowOf(demangled);
      if (row !== 0 && what === 'constructed') {
        // Read once whole, when its constructor ends.
        shownObjects.set(address, row);
      } else if (what === 'destroy' && row !== 0 && shownObjects.get(address) === row) {
        // Read no more once its destructor begins, which takes it apart: what it held then is what
        // it tells until the destructor ends. An object at the same address, one that holds it
        // first, has a destructor of its own.
        dying.set(address, tell(row, address));
        shownObjects.delete(address);
      } else if (what === 'destroyed' && row !== 0) {
        dying.delete(address);
      }
      var event = {life: what, at: address, type: UTF8ToString(type), size: size,
                   shown: row !== 0 ? UTF8ToString(Module['_recorderRowName'](row)) : null, stack: stack()};
      // A class that a row names, as the debugger names it, whose constructor's own name finds no row.
      if (row === 0 && begins.has(what) && rowTypeNamed(event.type)) {
        event.unmatched = UTF8ToString(demangled);
      }
      // Told as a constructor begins, "NAME@OFFSET;" each, as the plugin writes them.
      var pointers = begins.has(what) ? UTF8ToString(members).split(';').filter(Boolean) : [];
      if (pointers.length) {
        event.members = pointers.map(function(member) {
          var at = member.lastIndexOf('@');
          return [member.slice(0, at), Number(member.slice(at + 1))];
        });
      }
      // An object off the heap that no row shows, such as a library's short-lived one on the stack,
      // stands in no block of the program's, and what the program holds then is not asked of it.
      if (what === 'destroyed' || what === 'constructed' || (address < heapBase() && row === 0)) {
        events.push(event);
      } else {
        note(event);
      }
    },
    entered: function(name) {
      if (!asking) {
        frames.push({function: UTF8ToString(name), pointers: []});
      }
    },
    declared: function(name, slot, line, until, object) {
      var frame = frames[frames.length - 1];
      if (!asking && frame && !frame.pointers.some(function(pointer) { return pointer.slot === slot; })) {
        frame.pointers.push({name: UTF8ToString(name), slot: slot, line: line, until: until, object: !!object});
      }
    },
    staticObject: function(name, address, file, line) {
      events.push({static: UTF8ToString(name), at: address, file: UTF8ToString(file), line: line, stack: []});
    },
    // A read or a write of what the program has given back, by its own code.
    accessed: function(address, size, write) {
      if (asking) {
        return;
      }
      var place = lastReleasedAtOrBelow(address);
      var block = place < 0 ? null : releasedInOrder[place];
      if (block !== null && address < block + Math.max(released.get(block), 1)) {
        note({access: address, size: size, store: write === 1, stack: stack()});
      }
    },
    returned: function(name, slot) {
      var frame = frames[frames.length - 1];
      var pointer = !asking && frame && frame.pointers.filter(function(declared) {
        return declared.slot === slot;
      })[0];
      // Only an address of the heap can be that of an object of the program's that a block holds:
      // what points elsewhere, such as into a buffer on the stack, is not told.
      if (pointer && HEAPU32[slot >> 2] >= heapBase()) {
        note({returned: UTF8ToString(name), to: pointer.name, stack: stack()});
      }
    },
    left: function() {
      if (!asking) {
        frames.pop();
      }
    },
    shown: shown,
  };
})();
