// The lesson of pellarno's page: each line that a run wrote leads to the statement that wrote it, the
// calls that led there from main and the objects that the program held then, and each statement that
// wrote leads to its lines. What it says comes from recordings of real runs, made with the page
// (lesson/record.js, in #lesson-data): pellarno's, whose lines the program writes into the transcript
// as the page runs it, and lifetimes.cpp's, which the lesson writes into #copies as recorded.
// A line is chosen by a click or a tap, and on a transcript that has the focus by the arrow keys,
// Home and End; Escape lets it go. What a chosen line leads to stands right below it, in the room that
// the line makes for it, so that nothing covers the line and nothing stays fixed on the screen.
(function() {
  'use strict';
  var lesson = JSON.parse(document.getElementById('lesson-data').textContent);
  var files = lesson.files;
  var places = lesson.places;
  var said = document.getElementById('lesson-said');
  var viewers = [];

  function element(tag, attributes, children) {
    var made = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function(name) {
      made.setAttribute(name, attributes[name]);
    });
    (children || []).forEach(function(child) {
      made.append(child);
    });
    return made;
  }
  function code(text) {
    return element('code', {}, [text]);
  }
  // The id of a line's row in the sources, which a link to the line names.
  function rowId(file, line) {
    return 'source-' + files[file].name + '-' + line;
  }
  // The lines of a place's statement, the first and each that it goes on to.
  function numbers(place) {
    var all = [];
    for (var line = place.line; line <= (place.last || place.line); line++) {
      all.push(line);
    }
    return all;
  }
  // A place of the sources, "Item.cpp line 47", or for a statement that goes on "Item.cpp lines 47 and
  // 48", each line a link to it.
  function placeLink(place) {
    var name = files[place.file].name;
    var lines = numbers(place);
    var link = function(line, text) {
      return element('a', {href: '#' + rowId(place.file, line)}, [text]);
    };
    if (lines.length === 1) {
      return link(place.line, name + ' line ' + place.line);
    }
    var said = element('span', {}, [link(place.line, name + ' lines ' + place.line)]);
    lines.slice(1).forEach(function(line, i) {
      said.append(i === lines.length - 2 ? ' and ' : ', ', link(line, String(line)));
    });
    return said;
  }
  // A place's statement, whole, each line without the indentation it has in its file.
  function statement(place) {
    return numbers(place).map(function(line) {
      return files[place.file].lines[line - 1].trim();
    }).join('\n');
  }
  // Where a line of a run was written: the place of the last of its calls.
  function writer(line) {
    return places[line.calls[line.calls.length - 1]];
  }
  // The lines of a run that the statement of a file's line wrote, by their places in the run.
  function linesWrittenAt(run, file, number) {
    var written = [];
    run.lines.forEach(function(line, index) {
      var where = writer(line);
      if (where.file === file && where.line === number) {
        written.push(index);
      }
    });
    return written;
  }
  function plural(count, one, many) {
    return count + ' ' + (count === 1 ? one : many);
  }

  // What a run's object held at a line: its last state from that line on, if it has one.
  function stateOf(object, line) {
    var state = null;
    (object.states || []).forEach(function(change) {
      if (change.line <= line) {
        state = change.holds;
      }
    });
    return state;
  }

  function describeObjects(run, line, destroying) {
    var objects = run.objects;
    var alive = [];
    var passed = [];
    objects.forEach(function(object, index) {
      if (object.from <= line && line < object.until) {
        alive.push(index);
      } else if (object.from === line && object.until === line) {
        passed.push(index);
      }
    });
    var isAlive = function(index) {
      return alive.indexOf(index) >= 0;
    };
    // The heap storage that an item or a list holds, told with its holder rather than alone; and the
    // lists that hold each item.
    var storageOf = {};
    var listsOf = {};
    alive.forEach(function(index) {
      var state = stateOf(objects[index], line);
      if (state && state.storage !== undefined && state.storage !== null) {
        storageOf[state.storage] = index;
      }
      if (state && state.items) {
        state.items.forEach(function(item) {
          (listsOf[item] = listsOf[item] || []).push(index);
        });
      }
    });
    var name = function(index) {
      var object = objects[index];
      var state = stateOf(object, line);
      return state && state.number !== undefined ? object.type + ' ' + state.number : object.type;
    };
    var list = element('ul');
    alive.forEach(function(index) {
      if (storageOf[index] !== undefined) {
        return;
      }
      var object = objects[index];
      var state = stateOf(object, line);
      var entry = element('li', {}, [element('b', {}, [name(index)])]);
      if (state && state.text !== undefined) {
        entry.append(' \u201C' + state.text + '\u201D');
      }
      var made = places[object.made];
      entry.append(object.by ? ', made by a ' + object.by + ' in ' : ', made by ', code(statement(made)), ' at ',
                   placeLink(made));
      if (object.in !== undefined && objects[object.in].type === 'storage') {
        entry.append(', inside an array of ' + plural(objects[object.in].size, 'byte', 'bytes') + ' on the heap');
      } else if (object.in !== undefined) {
        entry.append(', inside the ' + name(object.in));
      }
      if (state && state.text !== undefined) {
        if (state.storage === null) {
          entry.append('; its description is short enough to stand inside the item');
        } else {
          var storage = objects[state.storage];
          var where = places[storage.made];
          entry.append('; its description\u2019s characters are ' + plural(storage.size, 'byte', 'bytes') +
                       ' on the heap, made at ', placeLink(where));
        }
        var holders = listsOf[index] || [];
        if (holders.length > 1) {
          entry.append(' ', element('span', {class: 'badge'}, ['shared by ' + holders.length + ' lists']));
        }
      } else if (state && state.items) {
        entry.append(': ' + plural(state.items.length, 'item', 'items') + ' in an array of ' +
            plural(state.capacity, 'place', 'places') + ' on the heap' + (state.items.length ? ': ' : ''));
        entry.append(state.items.map(function(item) {
          var itemState = stateOf(objects[item], line);
          return !isAlive(item) ? 'a freed item' : itemState && itemState.number !== undefined ?
              String(itemState.number) : name(item);
        }).join(', '));
      } else if (state && state.points) {
        var held = state.points.filter(isAlive);
        if (held.length) {
          entry.append('; holds the ' + held.map(name).join(' and the '));
        }
      }
      if (destroying.indexOf(index) >= 0) {
        entry.append(' ', element('span', {class: 'badge'}, ['being destroyed']));
      }
      list.append(entry);
    });
    var region = element('div', {class: 'objects', role: 'region', 'aria-label': 'Objects alive'}, [
      element('p', {}, ['What the program holds on the heap at this line, in ' + plural(alive.length, 'block', 'blocks') +
                        ':']),
      list]);
    if (passed.length) {
      region.append(element('p', {}, [(line === 0 ? 'Made and freed before this line: ' :
                                       'Made and freed since the line before: ') + passed.map(function(index) {
        var made = places[objects[index].made];
        return plural(objects[index].size, 'byte', 'bytes') + ' at ' + files[made.file].name + ' line ' + made.line;
      }).join(', ') + '.']));
    }
    return region;
  }

  // A transcript whose lines lead to the lesson of its run: run, the run's data; label, what a
  // line is called in a sentence ("pellarno's run").
  function Viewer(pre, run, label) {
    var self = this;
    this.label = label;
    var lines = [];
    var chosen = -1;
    var callout = element('div', {class: 'callout', id: pre.id + '-lesson'});
    callout.hidden = true;
    pre.parentNode.append(callout);

    // Each whole line of the transcript an element of its own, as the program writes it; what has no
    // line end yet waits for it. The text stays the transcript's, character for character.
    function takeLines() {
      var text = '';
      Array.from(pre.childNodes).forEach(function(node) {
        if (node.nodeType === Node.TEXT_NODE) {
          text += node.data;
          node.remove();
        }
      });
      if (pre.childNodes.length === 0) {
        lines = [];
        self.choose(-1);
      }
      var parts = text.split('\n');
      var rest = parts.pop();
      parts.forEach(function(part) {
        var line = element('span', {class: 'line'}, [part + '\n']);
        line.dataset.index = lines.length;
        lines.push(line);
        pre.append(line);
      });
      if (rest !== '') {
        pre.append(rest);
      }
      if (self.whenComplete && lines.length >= run.lines.length) {
        self.whenComplete();
      }
    }
    this.takeLines = takeLines;
    new MutationObserver(function(changes) {
      if (changes.some(function(change) { return change.addedNodes.length || change.removedNodes.length; })) {
        takeLines();
      }
    }).observe(pre, {childList: true});

    // Room below the chosen line for what it leads to, as tall as that is now.
    function place() {
      lines.forEach(function(line) {
        line.style.marginBottom = '';
      });
      if (chosen < 0) {
        return;
      }
      var line = lines[chosen];
      line.style.marginBottom = (callout.offsetHeight + 8) + 'px';
      callout.style.top = (line.offsetTop + line.offsetHeight + 4) + 'px';
    }
    new ResizeObserver(place).observe(callout);
    window.addEventListener('resize', place);

    this.choose = function(index, marked) {
      if (chosen >= 0 && lines[chosen]) {
        lines[chosen].classList.remove('chosen');
      }
      lines.forEach(function(line) {
        line.classList.toggle('same-writer', (marked || []).indexOf(Number(line.dataset.index)) >= 0);
      });
      document.querySelectorAll('.source .row.chosen').forEach(function(row) {
        row.classList.remove('chosen');
      });
      var was = chosen;
      chosen = index >= 0 && index < lines.length ? index : -1;
      callout.hidden = chosen < 0;
      if (self.addressed && chosen !== was) {
        // The address names the chosen line, for a link to it, without a step of the history for each.
        history.replaceState(null, '', chosen < 0 ? location.pathname + location.search : '#line-' + (chosen + 1));
      }
      if (chosen < 0) {
        place();
        return;
      }
      var line = lines[chosen];
      line.classList.add('chosen');
      var data = run.lines[chosen];
      callout.textContent = '';
      if (!data) {
        callout.append(element('p', {}, ['The recorded run wrote no such line.']));
      } else {
        var at = writer(data);
        callout.append(
          element('p', {}, ['Line ' + (chosen + 1) + ' of ' + label + ' was written by ', placeLink(at), ':']),
          element('pre', {}, [code(statement(at))]),
          element('p', {}, ['The calls that led there, from ', code('main'), ':']),
          element('ol', {class: 'calls'}, data.calls.map(function(index) {
            var call = places[index];
            return element('li', {}, [code(call.function), ' at ', placeLink(call), ': ', code(statement(call))]);
          })));
        var same = linesWrittenAt(run, at.file, at.line);
        if (same.length > 1) {
          var wrote = element('p', {}, ['This statement wrote ' + same.length + ' lines of ' + label + ': ']);
          same.forEach(function(index) {
            var go = element('button', {type: 'button', 'aria-label': 'Line ' + (index + 1)}, [String(index + 1)]);
            go.addEventListener('click', function() {
              self.choose(index, same);
              self.show();
              // The button goes with the lesson it stood in: the keys go on with the transcript.
              pre.focus({preventScroll: true});
            });
            wrote.append(go, ' ');
          });
          callout.append(wrote);
        }
        callout.append(describeObjects(run, chosen, data.destroying || []));
        numbers(at).forEach(function(number) {
          var row = document.getElementById(rowId(at.file, number));
          if (row) {
            row.classList.add('chosen');
          }
        });
        said.textContent = 'Line ' + (chosen + 1) + ', ' + line.textContent.slice(0, -1) + ': written by ' +
            files[at.file].name + ' line ' + at.line + ', ' + statement(at).replace(/\n/g, ' ');
      }
      place();
    };
    // The chosen line on the screen, and below it as much of what it leads to as fits.
    this.show = function() {
      if (chosen >= 0) {
        lines[chosen].scrollIntoView({block: 'nearest'});
        if (callout.offsetHeight < window.innerHeight - lines[chosen].offsetHeight) {
          callout.scrollIntoView({block: 'nearest'});
        }
      }
    };

    pre.addEventListener('click', function(event) {
      var line = event.target.closest && event.target.closest('.line');
      if (line && pre.contains(line)) {
        self.choose(Number(line.dataset.index));
      }
    });
    pre.addEventListener('keydown', function(event) {
      var next = {ArrowDown: chosen + 1, ArrowUp: chosen - 1, Home: 0, End: lines.length - 1}[event.key];
      if (event.key === 'Escape') {
        self.choose(-1);
      } else if (next !== undefined && lines.length > 0) {
        event.preventDefault();
        self.choose(Math.min(Math.max(next, 0), lines.length - 1));
        self.show();
      }
    });
    this.run = run;
    this.pre = pre;
  }

  // The sources, each line beside its number, and after each statement that wrote lines a button for
  // each run it wrote in, which finds them.
  function showSources(container) {
    files.forEach(function(file, fileIndex) {
      container.append(element('h3', {id: 'source-' + file.name}, [file.name]));
      var listing = element('div', {class: 'source', role: 'group', 'aria-label': file.name});
      file.lines.forEach(function(text, i) {
        var number = i + 1;
        var row = element('div', {class: 'row', id: rowId(fileIndex, number)}, [
          element('span', {class: 'number'}, [String(number)]), code(text)]);
        viewers.forEach(function(viewer) {
          var wrote = linesWrittenAt(viewer.run, fileIndex, number);
          if (wrote.length) {
            var go = element('button', {type: 'button', class: 'wrote'},
                             [plural(wrote.length, 'line', 'lines') + ' of ' + viewer.label]);
            go.addEventListener('click', function() {
              viewer.choose(wrote[0], wrote);
              viewer.pre.focus({preventScroll: true});
              viewer.show();
            });
            row.append(go);
          }
        });
        listing.append(row);
      });
      container.append(listing);
    });
  }

  // Which build the lesson's sizes come from, as its recording found them, and what another build of
  // the same program makes instead.
  function sayThePlatform() {
    var platform = lesson.platform;
    // The first numbered object, an item.
    var item = lesson.runs.run.objects.filter(function(object) {
      return (object.states || []).some(function(change) {
        return change.holds.number !== undefined;
      });
    })[0];
    document.getElementById('platform').textContent = 'The sizes in this lesson are those of this page\u2019s ' +
        'own build of pellarno, ' + (platform.pointer * 8) + '-bit WebAssembly with LLVM\u2019s libc++: a pointer ' +
        'takes ' + plural(platform.pointer, 'byte', 'bytes') + ', a std::string keeps up to ' +
        plural(platform.stringInside, 'character', 'characters') + ' inside itself before it takes a block of ' +
        'the heap' + (item ? ', and an ' + item.type + ' takes ' + plural(item.size, 'byte', 'bytes') : '') +
        '. Built with g++ for a 64-bit computer, the same program has pointers of 8 bytes, keeps up to 15 ' +
        'characters inside a string' + (item ? ' and makes an ' + item.type + ' of 48 bytes' : '') + '.';
  }
  sayThePlatform();

  var run = new Viewer(document.getElementById('transcript'), lesson.runs.run, 'pellarno\u2019s run');
  run.addressed = true;
  var copiesPre = document.getElementById('copies');
  var copies = new Viewer(copiesPre, lesson.runs.copies, 'lifetimes.cpp\u2019s run');
  viewers.push(run, copies);

  // The rest of the lesson comes after the transcript, so that the transcript shows as soon as it
  // would without it: once the run has written every line that the recording holds, or after a
  // while, whichever comes first.
  var shown = false;
  function showTheRest() {
    if (shown) {
      return;
    }
    shown = true;
    copiesPre.textContent = lesson.runs.copies.lines.map(function(line) {
      return line.text + '\n';
    }).join('');
    copies.takeLines();
    showSources(document.getElementById('sources'));
    openTheAddress();
    document.body.dataset.lesson = 'ready';
  }
  // What the address names, now that it is on the page: a line of the run, #line-N, or a place of the
  // sources, which the browser could not find while the page loaded.
  function openTheAddress() {
    var line = /^#line-(\d+)$/.exec(location.hash);
    if (line) {
      run.choose(Number(line[1]) - 1);
      run.show();
      return;
    }
    var named = location.hash.length > 1 && document.getElementById(decodeURIComponent(location.hash.slice(1)));
    if (named) {
      named.scrollIntoView();
    }
  }
  run.whenComplete = function() {
    setTimeout(showTheRest, 0);
  };
  setTimeout(showTheRest, 2000);
})();
