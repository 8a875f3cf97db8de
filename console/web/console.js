// The console of a program built for the web, put in front of Emscripten's own code (--pre-js): what
// the program writes goes to it (library.js), what it reads comes from it (PageStreamBuf), and it
// runs main and says how the program ended. In a browser it is the page (page.html.in); under
// Node.js, where the tests run the same build, it is the process's own standard streams.
//   write(fd, bytes)      writes standard output (1) or error (2): null, or the failure's name
//   read(buffer, size)    waits for input and copies up to size bytes of it to the program's memory at
//                         buffer: a promise of the number of bytes, 0 at the end of input
//   ended(status)         the program has returned status from main
//   failed(error)         the program stopped without returning
var webConsole = (function() {
  'use strict';

  var onNode = typeof process === 'object' && typeof process.versions === 'object' &&
      typeof process.versions.node === 'string';

  // Copies as much of bytes as size takes to buffer: how many it took, and the bytes left over, or
  // null when none are.
  function deliver(bytes, buffer, size) {
    var taken = Math.min(bytes.length, size);
    HEAPU8.set(bytes.subarray(0, taken), buffer);
    return {taken: taken, rest: taken < bytes.length ? bytes.subarray(taken) : null};
  }

  function pageConsole() {
    var transcript = document.getElementById('transcript');
    var errors = document.getElementById('errors');
    var form = document.getElementById('input');
    var field = document.getElementById('word');
    var status = document.getElementById('status');
    var decoders = {1: new TextDecoder('utf-8'), 2: new TextDecoder('utf-8')};
    var encoder = new TextEncoder();
    // What the user has entered and the program has not read yet, in order, as a terminal keeps it:
    // each a line's bytes, or null for the end of input.
    var entered = [];
    // The read that waits for the user, if any.
    var waiting = null;

    function enter(bytes) {
      entered.push(bytes);
      if (waiting !== null) {
        var wake = waiting;
        waiting = null;
        wake();
      }
    }

    // Enter ends a line; Ctrl+D in an empty field ends the input, and with text in it hands the text
    // on without a line end, as a terminal does.
    field.addEventListener('keydown', function(event) {
      if (event.key === 'Enter') {
        event.preventDefault();
        enter(encoder.encode(field.value + '\n'));
        field.value = '';
      } else if (event.ctrlKey && (event.key === 'd' || event.key === 'D')) {
        event.preventDefault();
        enter(field.value === '' ? null : encoder.encode(field.value));
        field.value = '';
      }
    });

    return {
      write: function(fd, bytes) {
        var text = decoders[fd].decode(bytes, {stream: true});
        if (fd === 1) {
          transcript.append(text);
        } else {
          errors.append(text);
          errors.hidden = false;
        }
        return null;
      },
      read: function(buffer, size) {
        form.hidden = false;
        field.disabled = false;
        field.focus();
        return new Promise(function(resolve) {
          function take() {
            var bytes = entered.shift();
            if (bytes === null) {
              resolve(0);
              return;
            }
            var given = deliver(bytes, buffer, size);
            if (given.rest !== null) {
              entered.unshift(given.rest);
            }
            resolve(given.taken);
          }
          if (entered.length > 0) {
            take();
          } else {
            waiting = take;
          }
        });
      },
      ended: function(code) {
        form.remove();
        status.textContent = document.title + ' ended with exit status ' + code + '.';
      },
      failed: function(error) {
        form.remove();
        status.textContent = document.title + ' stopped: ' + error;
      },
    };
  }

  function nodeConsole() {
    var fs = require('fs');
    var sleeper = new Int32Array(new SharedArrayBuffer(4));

    // A stream that Node.js or a parent made non-blocking may refuse for a moment.
    function writeAll(fd, bytes) {
      var offset = 0;
      while (offset < bytes.length) {
        try {
          offset += fs.writeSync(fd, bytes, offset);
        } catch (error) {
          if (error.code !== 'EAGAIN') {
            return error.code || 'EIO';
          }
          Atomics.wait(sleeper, 0, 0, 10);
        }
      }
      return null;
    }

    return {
      write: writeAll,
      read: function(buffer, size) {
        var bytes = new Uint8Array(size);
        return new Promise(function(resolve) {
          (function attempt() {
            fs.read(0, bytes, 0, size, null, function(error, count) {
              if (error && error.code === 'EAGAIN') {
                setTimeout(attempt, 10);
              } else if (error) {
                resolve(-1);
              } else {
                resolve(deliver(bytes.subarray(0, count), buffer, size).taken);
              }
            });
          })();
        });
      },
      ended: function(code) {
        process.exitCode = code;
      },
      failed: function(error) {
        writeAll(2, new TextEncoder().encode(String(error) + '\n'));
        process.exitCode = 1;
      },
    };
  }

  return onNode ? nodeConsole() : pageConsole();
})();

// The WebAssembly is in the script (the build's SINGLE_FILE) as base64, which Emscripten would fetch
// as a data: URL: decoded here instead, so the page fetches nothing at all.
Module['instantiateWasm'] = function(imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(function(result) {
    receiveInstance(result.instance, result.module);
  }, webConsole.failed);
  return {};
};

// main runs once the runtime is ready (the build's INVOKE_RUN=0), through a call that waits for it
// across its reads: Emscripten's own start would lose its exit status after a wait.
Module['onRuntimeInitialized'] = function() {
  Promise.resolve(Module['ccall']('main', 'number', [], [], {async: true}))
      .then(webConsole.ended, webConsole.failed);
};
