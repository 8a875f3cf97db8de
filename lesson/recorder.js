// The recording of a run of a program for its page's lesson, put in front of a recording build under
// Node.js (--pre-js, after console.js). It notes, in the order they happen, each allocation and each
// release that recorder.cpp reports and each write to the console, each with the WebAssembly call
// stack of that moment as module offsets, innermost first, and at the end writes them to the file that
// PELLARNO_RECORDING names, as JSON:
//   {"events": [EVENT...], "status": N, "platform": {"pointer": BYTES, "stringInside": CHARACTERS}}
//   {"new": ADDRESS, "size": N, "stack": [OFFSET...]}     an allocation
//   {"delete": ADDRESS, "stack": [...]}                   a release
//   {"write": FD, "bytes": [BYTE...], "stack": [...], "held": {ADDRESS: HELD...}}
//                                                         a write, and what each allocation held then
// HELD is what an allocation held at that moment: {"points": [ADDRESS...]}, the words of it that are
// the address of an allocation; and for the allocations that PELLARNO_KINDS, when it is set, names as
// items or item lists (a file of {"INDEX": "Item" | "ItemList"}, by the allocation's place among
// them, counted from 0), what recorder.cpp reads of them: {"number": N, "description": ADDRESS,
// "text": [BYTE...]} or {"items": [ADDRESS...], "capacity": N, "storage": ADDRESS}.
var recorder = (function() {
  'use strict';
  var fs = require('fs');
  var path = require('path');

  // The stacks are read whole, however deep.
  Error.stackTraceLimit = Infinity;
  // Node.js's fetch cannot load the .wasm beside the program by its path: it is handed over read.
  Module['wasmBinary'] = fs.readFileSync(path.join(__dirname, path.basename(__filename, '.js') + '.wasm'));

  var kinds = process.env.PELLARNO_KINDS ? JSON.parse(fs.readFileSync(process.env.PELLARNO_KINDS, 'utf8')) : {};
  var events = [];
  // The live allocations: address, then {index, size}.
  var live = new Map();
  var allocations = 0;

  function stack() {
    var frames = new Error().stack.match(/wasm-function\[\d+\]:0x[0-9a-f]+/g) || [];
    return frames.map(function(frame) {
      return parseInt(frame.slice(frame.lastIndexOf(':0x') + 3), 16);
    });
  }

  function held(address, allocation) {
    var points = [];
    for (var word = address; word + 4 <= address + allocation.size; word += 4) {
      var value = HEAPU32[word >> 2];
      if (live.has(value)) {
        points.push(value);
      }
    }
    var holding = {points: points};
    var kind = kinds[allocation.index];
    if (kind === 'Item') {
      holding.number = Module['_recorderItemNumber'](address);
      holding.description = Module['_recorderItemDescription'](address);
      var size = Module['_recorderItemDescriptionSize'](address);
      holding.text = Array.from(HEAPU8.subarray(holding.description, holding.description + size));
    } else if (kind === 'ItemList') {
      var items = Module['_recorderListItems'](address);
      holding.storage = items;
      holding.capacity = Module['_recorderListCapacity'](address);
      holding.items = Array.from(HEAPU32.subarray(items >> 2, (items >> 2) + Module['_recorderListSize'](address)));
    }
    return holding;
  }

  var write = webConsole.write;
  webConsole.write = function(fd, bytes) {
    var holding = {};
    live.forEach(function(allocation, address) {
      holding[address] = held(address, allocation);
    });
    events.push({write: fd, bytes: Array.from(bytes), stack: stack(), held: holding});
    return write(fd, bytes);
  };

  // What the build makes of a pointer and a string, asked once the program runs.
  var platform = null;
  function notePlatform() {
    if (platform === null) {
      platform = {};
      platform.pointer = Module['_recorderPointerSize']();
      platform.stringInside = Module['_recorderStringInside']();
    }
  }

  process.on('exit', function() {
    fs.writeFileSync(process.env.PELLARNO_RECORDING,
                     JSON.stringify({events: events, status: process.exitCode, platform: platform}));
  });

  return {
    allocated: function(address, size) {
      notePlatform();
      live.set(address, {index: allocations++, size: size});
      events.push({new: address, size: size, stack: stack()});
    },
    released: function(address) {
      live.delete(address);
      events.push({delete: address, stack: stack()});
    },
  };
})();
