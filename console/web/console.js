// The console of a program built for the web, put in front of Emscripten's own code (--pre-js): what
// the program writes goes to it (library.js), what it reads comes from it (PageStreamBuf), and it
// runs main and says how the program ended. In a browser it is the page (page/page.html.in); under
// Node.js, where the tests run the same build, it is the process's own standard streams.
//   write(fd, bytes)      writes standard output (1) or error (2): null, or the failure's name
//   read(buffer, size)    waits for input and copies up to size bytes of it to the program's memory at
//                         buffer: a promise of the number of bytes, 0 at the end of input, less than 0
//                         when the input failed
//   end(ending)           the program has ended: {status: N} when it returned N from main or called
//                         exit(N), {reason: TEXT} when it stopped without a status, and on a page
//                         {cannot: TEXT} when the browser cannot start it. Only the first ending
//                         counts: an exit stops the program by throwing, which comes back here as a
//                         failure.
//   say(text)             a line of Emscripten's own on standard error, unless the program has
//                         ended: what Emscripten says then, such as abort()'s "Aborted()", the ending
//                         says already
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
    var program = document.body.dataset.program;
    var transcript = document.getElementById('transcript');
    var errors = document.getElementById('errors');
    var form = document.getElementById('input');
    var field = document.getElementById('word');
    var echo = document.getElementById('echo');
    var status = document.getElementById('status');
    var again = document.getElementById('again');
    // The form as it stands before a run, for a run again.
    var pristineForm = form.cloneNode(true);
    var decoders = {1: new TextDecoder('utf-8'), 2: new TextDecoder('utf-8')};
    var encoder = new TextEncoder();
    // What the user has entered and the program has not read yet, in order, as a terminal keeps it:
    // each a line's bytes, or null for the end of input.
    var entered = [];
    // The read that waits for the user, if any.
    var waiting = null;
    // What this run listens to on the window and the document, which a run again stops, so that the
    // page holds one listener of each kind, the run's now running.
    var listening = new AbortController();
    // Whether the host's Content-Security-Policy has refused the program's WebAssembly.
    var refused = false;
    document.addEventListener('securitypolicyviolation', function(event) {
      refused = refused || event.blockedURI === 'wasm-eval';
    }, {signal: listening.signal});

    // What the user typed, shown apart from the transcript, as a terminal echoes it: the keys, and
    // what Ctrl+D did.
    function echoed(text, key, said) {
      if (echo.childNodes.length === 0) {
        echo.append('You typed ');
      }
      if (text !== '') {
        var typed = document.createElement('kbd');
        typed.textContent = text;
        echo.append(typed, ' ');
      }
      var pressed = document.createElement('kbd');
      pressed.textContent = key;
      echo.append(pressed, said === undefined ? ' ' : ': ' + said + ' ');
      echo.hidden = false;
    }

    function enter(bytes) {
      entered.push(bytes);
      field.value = '';
      if (waiting !== null) {
        var wake = waiting;
        waiting = null;
        wake();
      }
    }

    function show(fd, text) {
      var element = fd === 1 ? transcript : errors;
      element.append(text);
      if (fd === 2 && text !== '') {
        errors.hidden = false;
      }
    }

    // A line ends by the form's submit, whichever key or button sent it: Enter, or the Go, Send or
    // Done of an on-screen keyboard.
    form.addEventListener('submit', function(event) {
      event.preventDefault();
      echoed(field.value, 'Enter');
      enter(encoder.encode(field.value + '\n'));
    });
    field.addEventListener('keydown', function(event) {
      if (event.key === 'Enter' && event.isComposing) {
        // It confirms what an input method composed, and ends no line.
        event.preventDefault();
      } else if (event.ctrlKey && !event.altKey && !event.metaKey &&
                 (event.code === 'KeyD' || event.key === 'd' || event.key === 'D')) {
        // Ctrl+D, by the key's place where the layout has no d there: in an empty field it ends the
        // input; with text in it, it hands the text on without a line end, as a terminal does.
        event.preventDefault();
        if (field.value === '') {
          echoed('', 'Ctrl+D', 'the end of the input');
          enter(null);
        } else {
          echoed(field.value, 'Ctrl+D', 'handed on without a line end, so the word goes on');
          enter(encoder.encode(field.value));
        }
      }
    });

    // A run again, in the page, where the program is a factory (start.js): a program of its own,
    // with a console of its own, on the page as it stood before the first run.
    var factory = globalThis['startProgram'];
    again.addEventListener('click', function() {
      again.hidden = true;
      transcript.textContent = '';
      errors.textContent = '';
      errors.hidden = true;
      echo.textContent = '';
      echo.hidden = true;
      status.textContent = '';
      form.replaceWith(pristineForm);
      listening.abort();
      factory();
    }, {once: true});

    return {
      // Listens on the window for as long as this run is the page's.
      listen: function(type, listener) {
        window.addEventListener(type, listener, {signal: listening.signal});
      },
      write: function(fd, bytes) {
        show(fd, decoders[fd].decode(bytes, {stream: true}));
        return null;
      },
      read: function(buffer, size) {
        form.hidden = false;
        field.disabled = false;
        // The field takes the typing, but the page stays where it is; in another page's frame, it
        // is that page's to give the focus, and where the user has it elsewhere (the lesson's steps,
        // which a link to a step opens), it stays there.
        if (window.self === window.top && (!document.activeElement || document.activeElement === document.body)) {
          field.focus({preventScroll: true});
        }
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
      end: function(ending) {
        // A character cut short at the very end shows as the replacement character.
        show(1, decoders[1].decode());
        show(2, decoders[2].decode());
        form.hidden = true;
        field.disabled = true;
        if (ending.cannot !== undefined) {
          refused = true;
          status.textContent = program + ' cannot run in this browser: ' + ending.cannot;
        } else if (ending.reason === undefined) {
          // The page's words for a status of its program, where it has them.
          var meaning = status.dataset['status-' + ending.status];
          status.textContent = program + ' ended with exit status ' + ending.status +
              (meaning === undefined ? '.' : ': ' + meaning + '.');
        } else if (refused || (/CompileError/.test(ending.reason) && /Content Security Policy/.test(ending.reason))) {
          refused = true;
          status.textContent = program + ' cannot run here: the host of this page does not allow WebAssembly. ' +
              'Save the page, and open the saved file in your browser.';
        } else {
          status.textContent = program + ' stopped: ' + ending.reason;
        }
        // A run again cannot help a page whose host refuses the program.
        again.hidden = refused || typeof factory !== 'function';
      },
    };
  }

  function nodeConsole() {
    var fs = require('fs');
    var name = require('path').basename(process.argv[1] || 'program', '.js');
    var sleeper = new Int32Array(new SharedArrayBuffer(4));
    // As a shell reports a program that abort() ended.
    var stoppedStatus = 134;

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
      end: function(ending) {
        if (ending.reason === undefined) {
          process.exitCode = ending.status;
          return;
        }
        writeAll(2, new TextEncoder().encode(name + ': stopped: ' + ending.reason + '\n'));
        process.exitCode = stoppedStatus;
      },
    };
  }

  var streams = onNode ? nodeConsole() : pageConsole();
  var ended = false;
  function end(ending) {
    if (!ended) {
      ended = true;
      streams.end(ending);
    }
  }

  // What escapes every other handler, such as a failure while the program is wound up again after
  // a read, ends it all the same, and says so; and so does one after its end, as a handler of its
  // exit throws it: a run that ended well then ends in failure.
  function escaped(error) {
    ended = true;
    streams.end({reason: String(error)});
  }
  if (onNode) {
    ['uncaughtException', 'unhandledRejection'].forEach(function(name) {
      process.on(name, function(error) {
        escaped(error);
        process.exit();
      });
    });
  } else {
    streams.listen('error', function(event) {
      event.preventDefault();
      escaped(event.error);
    });
    streams.listen('unhandledrejection', function(event) {
      event.preventDefault();
      escaped(event.reason);
    });
  }

  var encoder = new TextEncoder();
  function say(text) {
    if (!ended) {
      streams.write(2, encoder.encode(text + '\n'));
    }
  }

  return {write: streams.write, read: streams.read, end: end, say: say};
})();

// What the console sets of Module, each a setting that a page's glue reads only as it is named in
// page/web-page.cmake (INCOMING_MODULE_JS_API): a new one is named there too.
// exit(N), wherever the program calls it: Emscripten hands the status here, and what it gives to
// throw stops the program.
Module['quit'] = function(status, toThrow) {
  webConsole.end({status: status});
  throw toThrow;
};
// abort(), and whatever else Emscripten gives up on, with its reason.
Module['onAbort'] = function(what) {
  webConsole.end({reason: 'Aborted(' + (what === undefined ? '' : what) + ')'});
};
// Emscripten's own messages, on standard error.
Module['printErr'] = webConsole.say;

// On a page, the program's WebAssembly stands deflated in an element of its own, in base85
// (page/pack-wasm.js, page/base85.js, which the page's build puts before this script), which the
// browser inflates as it compiles it; a browser without DecompressionStream is told so, in words.
// Under Node.js, the build holds its WebAssembly as emcc made it.
if (typeof document === 'object' && document.getElementById('program-wasm')) {
  Module['instantiateWasm'] = function(imports, receive) {
    if (typeof DecompressionStream !== 'function') {
      webConsole.end({cannot: 'it cannot unpack the program, which a browser of 2023 or later can (it has no ' +
                              'DecompressionStream). Open the page in a current Chrome, Edge, Firefox or Safari.'});
      return {};
    }
    var bytes = base85.decode(document.getElementById('program-wasm').textContent);
    var wasm = new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')),
                            {headers: {'Content-Type': 'application/wasm'}});
    WebAssembly.instantiateStreaming(wasm, imports).then(function(made) {
      receive(made.instance, made.module);
    }, function(error) {
      webConsole.end({reason: String(error)});
    });
    return {};
  };
}

// main runs once the runtime is ready (the build's INVOKE_RUN=0), through a call that waits for it
// across its reads: Emscripten's own start would lose its exit status after a wait. Until its first
// read the call runs main to the end or to its failure then and there, and the promise takes both.
// Once main has returned, the program exits with its status as natively (the build's EXIT_RUNTIME=1):
// the destructors of its static objects run, and exit ends it (Module['quit'] above).
Module['onRuntimeInitialized'] = function() {
  new Promise(function(resolve) {
    resolve(Module['ccall']('main', 'number', [], [], {async: true}));
  }).then(function(status) {
    try {
      exit(status);
    } catch (ended) {
      if (!(ended instanceof ExitStatus)) {
        throw ended;
      }
    }
  }).catch(function(error) {
    webConsole.end({reason: String(error)});
  });
};
