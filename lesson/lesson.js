// The lesson of pellarno's page: each line that a run wrote leads to the statement that wrote it, the
// calls that led there from main and the objects that the program held then, and each statement that
// wrote leads to its lines. What it says comes from recordings of real runs, made with the page
// (lesson/record.js, in #lesson-data): pellarno's, whose lines the program writes into the transcript
// as the page runs it, and lifetimes.cpp's, which the lesson writes into #copies as recorded.
// The lesson goes step by step through every moment of a run (its steps), each line a step of
// them, with a picture of each (picture.js): a step is chosen by Next step and Previous step, by the
// arrow keys, Home and End on the transcript or in its lesson, by a click or a tap on a line, and by
// the address, #step-N or #line-N; Escape lets it go. What a step shows stands right below its line,
// in the room that the line makes for it, so that nothing covers the line and nothing stays fixed on
// the screen.
(function() {
  'use strict';
  var lesson = JSON.parse(document.getElementById('lesson-data').textContent);
  // Data of the format and version that this script reads, as the build gives them from
  // lesson.schema.json (LESSON_FORMAT, LESSON_VERSION), or none of the lesson but a sentence that says
  // why; the program runs all the same.
  if (lesson.format !== LESSON_FORMAT || lesson.version !== LESSON_VERSION) {
    document.getElementById('platform').textContent = 'The lesson cannot be shown: its data is of format ' +
        lesson.format + ' version ' + lesson.version + ', and this page\u2019s script reads ' + LESSON_FORMAT +
        ' version ' + LESSON_VERSION + '. Make the page again from one tree.';
    document.body.classList.remove('opening');
    document.body.dataset.lesson = 'refused';
    return;
  }
  Object.keys(lesson.runs).forEach(function(name) {
    prepare(lesson.runs[name]);
  });
  var files = lesson.files;
  var places = lesson.places;
  var isStorage = lessonPicture.isStorage;
  var said = document.getElementById('lesson-said');
  var viewers = [];

  // The step at which each of a run's objects' constructor begins; for a list, the step that makes the
  // array that it holds once whole, and for each of its states, the step from which the array it names
  // is gone.
  function prepare(run) {
    run.steps.forEach(function(step, index) {
      if (/^(construct|copy|move)$/.test(step.is) && run.objects[step.object].whole === undefined) {
        run.objects[step.object].whole = index;
      }
    });
    run.objects.forEach(function(object) {
      var whole = object.states && object.states.length ? object.states[0].holds : {};
      if (whole.items && whole.storage !== null && whole.storage !== undefined) {
        object.arrayMade = run.objects[whole.storage].step;
      }
      (object.states || []).forEach(function(change) {
        if (change.holds.items && change.holds.storage !== null && change.holds.storage !== undefined) {
          change.arrayGone = run.objects[change.holds.storage].gone;
        }
      });
    });
  }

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
  function article(word) {
    return (/^[AEIOU]/i.test(word) ? 'an ' : 'a ') + word;
  }
  function plural(count, one, many) {
    return count + ' ' + (count === 1 ? one : many);
  }

  // What a run's object held at a step: its last state from that step on, if it has one, or while
  // its constructor runs, what it holds once whole (object.whole, the step of its constructor); but a
  // list holds no items until its constructor has ended, and no array until the array is made
  // (object.arrayMade, the step that makes it), nor once its array is gone (change.arrayGone), as its
  // destructor leaves it.
  function stateOf(object, step) {
    var states = object.states || [];
    var state = object.whole !== undefined && object.whole <= step && states.length ? states[0].holds : null;
    if (state && state.items && state.storage !== null && state.storage !== undefined) {
      var made = step >= object.arrayMade;
      state = {items: [], capacity: made ? state.capacity : 0, storage: made ? state.storage : null};
    }
    states.forEach(function(change) {
      if (change.step <= step) {
        state = change.arrayGone !== undefined && step >= change.arrayGone ? {items: [], capacity: 0, storage: null} :
            change.holds;
      }
    });
    return state;
  }
  // The objects whose address a state holds: by a member that points, or in a word no member names.
  function pointedAt(state) {
    var members = state.members || {};
    return (state.points || []).concat(Object.keys(members).map(function(name) {
      return members[name];
    }));
  }
  // The step of a run's line.
  function lineStep(run, line) {
    if (!run.stepOfLine) {
      run.stepOfLine = [];
      run.steps.forEach(function(step, index) {
        if (step.line !== undefined) {
          run.stepOfLine[step.line] = index;
        }
      });
    }
    return run.stepOfLine[line];
  }

  // The objects alive at a line of a run, each in words, with what it holds: {summary, region}.
  // destroying, those whose destructor runs then.
  function describeObjects(run, line, destroying) {
    var objects = run.objects;
    var at = lineStep(run, line);
    var alive = [];
    var passed = [];
    objects.forEach(function(object, index) {
      if (object.from <= line && line < object.until) {
        alive.push(index);
      } else if (object.from === line && object.until === line) {
        passed.push(index);
      }
    });
    var told = heldAt(run, alive, at);
    var list = element('ul');
    alive.forEach(function(index) {
      if (told.storageOf[index] === undefined) {
        list.append(objectEntry(told, index, destroying.indexOf(index) >= 0));
      }
    });
    // The blocks of a text's characters and of a list's array are told with what holds them; a
    // variable of a function stands on the stack, in no block.
    var variables = alive.filter(function(index) {
      return objects[index].frame !== undefined;
    }).length;
    var statics = alive.filter(function(index) {
      return objects[index].static !== undefined;
    }).length;
    var onHeap = alive.length - variables - statics;
    var blocks = onHeap > list.children.length - variables - statics ? ', in ' + plural(onHeap, 'block', 'blocks') +
        (variables || statics ? ' of the heap' : '') : '';
    var memory = [statics ? 'static storage' : '', variables ? 'the stack' : '', 'the heap'].filter(Boolean);
    var region = element('div', {class: 'objects', role: 'region', 'aria-label': 'Objects alive'}, [list]);
    if (passed.length) {
      region.append(element('p', {}, [(line === 0 ? 'Made and freed before this line: ' :
                                       'Made and freed since the line before: ') + passed.map(function(index) {
        var made = places[objects[index].made];
        return plural(objects[index].size, 'byte', 'bytes') + ' at ' + files[made.file].name + ' line ' + made.line;
      }).join(', ') + '.']));
    }
    var summary = memory.slice(0, -1).join(', ') + (memory.length > 1 ? ' and ' : '') + memory[memory.length - 1];
    return {summary: summary[0].toUpperCase() + summary.slice(1) + ' at this line: ' +
                plural(list.children.length, 'object', 'objects') + blocks, region: region};
  }
  // What the objects alive at a step hold: the heap storage of an item or a list, told with its
  // holder rather than alone (storageOf, its holder by its index), and the lists that hold each item
  // (listsOf); with the run, the step (at) and whether an object is alive.
  function heldAt(run, alive, at) {
    var told = {run: run, at: at, storageOf: {}, listsOf: {}, isAlive: function(index) {
      return alive.indexOf(index) >= 0;
    }};
    alive.forEach(function(index) {
      var state = stateOf(run.objects[index], at);
      if (state && state.storage !== undefined && state.storage !== null) {
        told.storageOf[state.storage] = index;
      }
      (state && state.nodes || []).forEach(function(node) {
        told.storageOf[node] = index;
      });
      (state && state.items || []).forEach(function(item) {
        (told.listsOf[item] = told.listsOf[item] || []).push(index);
      });
    });
    return told;
  }
  // An object alive at a line in words: its name, its text, where it was made and where it stands,
  // and what it holds.
  function objectEntry(told, index, destroyed) {
    var run = told.run;
    var objects = run.objects;
    var object = objects[index];
    var state = stateOf(object, told.at);
    var entry = element('li', {}, [element('b', {}, [nameAt(run, index, told.at)])]);
    if (state && state.text !== undefined) {
      entry.append(' \u201C' + state.text + '\u201D');
    }
    var made = places[object.made];
    entry.append(object.by ? ', made by a ' + object.by + ' in ' : ', made by ', code(statement(made)), ' at ',
                 placeLink(made));
    if (object.in !== undefined) {
      entry.append(', inside ' + blockWords(run, object.in, told.at) +
                   (isStorage(objects[object.in]) ? ' on the heap' : ''));
    }
    if (object.frame !== undefined) {
      entry.append(', ' + variableWords(run, object) + ', on the stack');
    }
    if (object.static !== undefined) {
      entry.append(', the static ' + object.static + ', in static storage');
    }
    if (state && state.text !== undefined) {
      textWords(told, entry, index, state);
    } else if (state && state.items) {
      listWords(told, entry, state);
    } else if (state && state.points) {
      var held = pointedAt(state).filter(told.isAlive);
      if (held.length) {
        entry.append('; holds the ' + held.map(function(holder) {
          return nameAt(run, holder, told.at);
        }).join(' and the '));
      }
    }
    if (destroyed) {
      entry.append(' ', element('span', {class: 'badge'}, ['being destroyed']));
    }
    return entry;
  }
  // Where an object's text keeps its characters, and the lists that share the object.
  function textWords(told, entry, index, state) {
    if (state.storage === null) {
      entry.append('; its description is short enough to stand inside the item: a std::string keeps a short ' +
                   'text inside itself, and a longer one in a block of the heap');
    } else {
      var storage = told.run.objects[state.storage];
      entry.append('; its description\u2019s characters are ' + plural(storage.size, 'byte', 'bytes') +
                   ' on the heap, made at ', placeLink(places[storage.made]));
    }
    var holders = told.listsOf[index] || [];
    if (holders.length > 1) {
      entry.append(' ', element('span', {class: 'badge'}, ['shared by ' + holders.length + ' lists']));
    }
  }
  // A list's items, and where it keeps them. A place that holds the address of what is freed holds a
  // dangling pointer, not an item.
  function listWords(told, entry, state) {
    var run = told.run;
    var living = state.items.filter(told.isAlive).length;
    var dangling = state.items.filter(function(item) {
      return item !== null && !told.isAlive(item);
    }).length;
    entry.append(': ' + plural(living, 'item', 'items') +
        (dangling ? ' and ' + plural(dangling, 'dangling pointer', 'dangling pointers') : '') +
        (state.nodes && lessonPicture.keepsNodes(run.objects, state) ? ', each in a node of its own on the heap' :
            state.nodes ? ' in ' + plural(state.nodes.length, 'block', 'blocks') + ' of the heap' :
            ' in an array of ' + plural(state.capacity, 'place', 'places') + ' on the heap') +
        (state.items.length ? ': ' : ''));
    entry.append(state.items.map(function(item) {
      var itemState = stateOf(run.objects[item], told.at);
      return item === null ? 'a null pointer' : !told.isAlive(item) ? 'a dangling pointer' :
          itemState && itemState.number !== undefined ? String(itemState.number) : nameAt(run, item, told.at);
    }).join(', '));
  }

  // The words of a step that is not a line: what it does to its object, in the words that a newcomer
  // learns here, each explained where the run first uses it (explained).
  function stepWords(run, index, explained) {
    var step = run.steps[index];
    var object = run.objects[step.object];
    var at = placeOfStep(run, index);
    var told = {run: run, index: index, step: step, object: object, explained: explained, said: [],
                name: nameAt(run, step.object, index), where: at ? [' at ', placeLink(at)] : [],
                bytes: plural(object.size, 'byte', 'bytes'),
                holder: holderOf(run, step.object, step.is === 'free' ? index : index + 1)};
    told.explain = function(word, sentence) {
      if (explained[word] === index) {
        told.said.push(' ' + sentence);
      }
    };
    var words = step.is === 'free' && step.again !== undefined ? doubleDeleteWords :
        {allocate: allocationWords, 'read-freed': useAfterFreeWords, 'write-freed': useAfterFreeWords,
         free: releaseWords, 'return': returnWords}[step.is] || lifetimeWords;
    words(told);
    if (index === run.steps.length - 1) {
      told.said.push(' ' + whatIsLeft(run));
    }
    return told.said;
  }
  // What a block taken from the heap is for: an object of a class, storage of the standard library,
  // an array of the program's new[].
  function allocationWords(told) {
    var run = told.run;
    var object = told.object;
    var said = told.said;
    var array = object.array ? arrayWords(run, told.step.object) : ['', ''];
    said.push(object.array ? array[0] :
              object.type === 'storage' ? 'The standard library takes ' + told.bytes + ' of the heap, storage' +
                  (told.holder ? ' for ' + told.holder : '') :
              object.type === 'control block' ? 'The standard library takes ' + told.bytes + ' of the heap for a ' +
                  'control block' :
              object.type === 'node' ? 'The standard library takes ' + told.bytes + ' of the heap for a node' +
                  (object.of ? ' of ' + article(object.of) : '') :
              'A new expression takes ' + told.bytes + ' of the heap for ' + article(object.type));
    said.push.apply(said, told.where);
    said.push(array[1] + '.');
    var keeper = told.holder ? null : textKeeperOf(run, told.step.object);
    if (keeper !== null) {
      said.push(' They are the characters of a text that the ' +
                nameAt(run, keeper, run.objects[keeper].states[0].step) + ' comes to keep.');
    }
    told.explain('control block', 'A control block is what std::make_shared makes: the count of the ' +
                 'std::shared_ptr that share an object, and the object itself, which the last of them to go ' +
                 'destroys.');
    told.explain('heap', 'The heap is the memory that a program takes while it runs, a block at a time, and gives ' +
                 'back: new takes a block and runs a constructor on it, delete runs the destructor and gives the ' +
                 'block back.');
  }
  // A fault: what the program reads or writes after it gave it back, with its own block, or with the
  // one it stands in.
  function useAfterFreeWords(told) {
    var run = told.run;
    var step = told.step;
    var said = told.said;
    var freedAt = freeStep(run, told.object.in !== undefined && freeStep(run, step.object) === undefined ?
                                    told.object.in : step.object);
    said.push('The program ' + (step.is === 'read-freed' ? 'reads' : 'writes into') + ' the ' + told.name);
    said.push.apply(said, told.where);
    said.push((freedAt === undefined ? ', which went back to the heap' : ', which went back to the heap at step ' +
               (freedAt + 1)) + '. That is a use after free, an error: ' +
              'natively it ' + (step.is === 'read-freed' ? 'reads whatever the heap keeps there now' :
                                'spoils whatever the heap keeps there now') +
              ', or crashes, and AddressSanitizer reports a heap-use-after-free.');
  }
  // A fault: what the program gives back a second time.
  function doubleDeleteWords(told) {
    var said = told.said;
    var again = told.step.again;
    var first = placeOfStep(told.run, again);
    said.push('The ' + told.name + (isStorage(told.object) ? ' is given back again' :
                                    ' is deleted again'));
    said.push.apply(said, told.where);
    said.push(', though its ' + told.bytes + ' went back to the heap at step ' + (again + 1));
    said.push.apply(said, first ? [' (', placeLink(first), ')'] : []);
    said.push('. That is a double delete, an error: natively the program may crash here or spoil its heap, ' +
              'and AddressSanitizer reports it as a double free.');
  }
  // A block given back to the heap: a list's growth, and the pointers that still hold its address.
  function releaseWords(told) {
    var run = told.run;
    var said = told.said;
    var freed = told.step.object;
    said.push('The ' + told.bytes + ' of ' + (told.object.type === 'storage' ? (told.holder || 'storage') :
                                             'the ' + told.name) + ' go back to the heap');
    said.push.apply(said, told.where);
    said.push('.');
    if (growth(run, freed, told.index)) {
      said.push(' The list grew: its pointers are in a bigger array now.');
      told.explain('growth', 'That is the list\u2019s growth: a std::vector keeps its elements in one array, and ' +
                   'moves them to a larger one when it is full.');
    }
    var holders = dangling(run, freed, told.index);
    if (holders.length) {
      said.push(' ' + holders.join(' and ').replace(/^t/, 'T') + (holders.length === 1 ?
          ' still holds its address: a dangling pointer.' : ' still hold its address: dangling pointers.'));
      told.explain('dangling', 'A dangling pointer points at what is gone: to use it is an error.');
      told.explain('caught', 'AddressSanitizer and Valgrind report the use of a dangling pointer.');
    }
  }
  // An address returned: the pointer given it is the innermost frame's, which owns what its function
  // deletes, or borrows.
  function returnWords(told) {
    var run = told.run;
    var step = told.step;
    var said = told.said;
    var to = step.to;
    var place = step.calls.length - 1;
    var function_ = frameName(places[step.calls[place]].function);
    said.push(frameName(step.from) + ' returns the address of the ' + told.name + ' to ' + function_ + '\u2019s ' + to);
    said.push.apply(said, told.where);
    said.push('.');
    said.push(freesIt(run, step.calls, place, step.object) ? ' ' + to + ' owns it: ' + function_ + ' deletes it.' :
              told.object.owner !== undefined ? ' ' + to + ' only borrows it: the ' +
                  nameAt(run, told.object.owner, told.index) + ' owns it and deletes it.' :
              ' ' + to + ' only points at it.');
    told.explain('returns', 'A returned pointer hands over an address, not the object: what deletes the object ' +
                 'owns it.');
  }
  // A constructor, an assignment or a destructor at work, and what it shows: a text moved in, items
  // that live on, pointers that only reach what another owns, a list copied.
  function lifetimeWords(told) {
    var run = told.run;
    var index = told.index;
    var object = told.object;
    var name = told.name;
    var said = told.said;
    var variable = object.frame !== undefined ? variableWords(run, object) :
        object.static !== undefined ? 'the static ' + object.static : '';
    var stands = object.static !== undefined ? ', in static storage' : ', on the stack';
    var within = object.in !== undefined ? 'inside ' + blockWords(run, object.in, index) :
        variable ? 'in ' + variable + stands : 'on the block';
    var as = variable && /^(copy|move)$/.test(told.step.is) ? ', as ' + variable + stands + ',' : '';
    said.push({construct: 'The constructor of ' + object.type + ' runs ' + within + ': it is the ' + name + ' now',
               copy: 'The copy constructor makes the ' + name + ' from another' + as,
               move: 'The move constructor makes the ' + name + ' of what another held' + as,
               'copy-assign': 'The assignment operator copies another ' + object.type + ' into the ' + name,
               'move-assign': 'The move assignment operator moves another ' + object.type + ' into the ' + name,
               destroy: 'The destructor of the ' + name + (variable ? ', ' + variable + ',' : '') + ' runs'}[told.step.is]);
    // A static object's constructor runs before main begins, from no statement of a frame: at the line
    // that declares it; and its destructor once main has returned.
    said.push.apply(said, told.where.length || object.static === undefined ? told.where :
        told.step.is === 'destroy' ? [', once main has returned'] : [' at ', placeLink(places[object.made])]);
    said.push('.');
    told.explain('static', 'A static object stands in static storage, drawn below the frames, outside them and the ' +
                 'heap: it is made before main begins, or in a function as the function first runs, with no new, ' +
                 'and destroyed once main has returned, with no delete.');
    told.explain('stack', 'A variable that is an object stands in the frame of its function, on the stack: no new ' +
                 'makes it and no delete frees it, and its destructor runs as its scope ends.');
    // Made by a function that its frame calls, as a value returned is made where it goes; one copied
    // or moved there is said as its constructor.
    var step = told.step;
    if (variable && step.is === 'construct' && step.at !== undefined && step.at > object.frame) {
      said.push(' ' + frameName(places[step.calls[step.at]].function) + ' makes it where ' +
                frameName(places[step.calls[object.frame]].function) + ' keeps it: a value that a function returns ' +
                'is made in its caller\u2019s variable, not copied there.');
    }
    // Said once, where the run first moves a text in, with a link to where its characters were made.
    var moved = told.explained.moved === index ? movedIn(run, index) : null;
    if (moved !== null) {
      said.push(' Its text takes over the ' + plural(run.objects[moved].size, 'byte', 'bytes') +
                ' of characters made at ', placeLink(places[run.objects[moved].made]),
                ': they are moved into it, not copied.');
    }
    var items = told.step.is === 'destroy' && (stateOf(object, index) || {}).items;
    if (items && items.some(function(item) {
      return item !== null && run.objects[item].gone > index + 1;
    })) {
      said.push(' Its items live on: a list of pointers destroyed leaves what they point at.');
    }
    var reaching = reachingPointers(run, index);
    if (reaching.length) {
      told.explain('reaching', 'The pointer ' + reaching.join(' and the pointer ') + ' only reaches the ' + name +
                   ', a dashed arrow: the ' + nameAt(run, object.owner, index) + ' owns it, as its destructor ' +
                   'deletes it.');
    }
    if (isListCopy(run, index)) {
      said.push(' Both lists point at the same items.');
      told.explain('copies', (lesson.types[object.type] ? article(object.type).replace(/^a/, 'A') + ' is ' +
                              article(lesson.types[object.type]) + ': ' : '') +
                   'copying a list of pointers copies the pointers, not what they point at.');
    }
  }
  // What the heap holds once the run has ended: the blocks never given back, or that none is.
  function whatIsLeft(run) {
    var left = run.objects.map(function(object, index) {
      return object.in === undefined && object.frame === undefined && object.static === undefined &&
          freeStep(run, index) === undefined ? index : -1;
    }).filter(function(index) {
      return index >= 0;
    });
    if (!left.length) {
      return 'Now every block that the run took is back, and the heap is empty.';
    }
    return plural(left.length, 'block is', 'blocks are').replace(/^1 /, 'One ') + ' never given back, leaked: ' +
        left.map(function(index) {
          var made = places[run.objects[index].made];
          return 'the ' + nameAt(run, index, run.steps.length - 1) + ' made at ' + files[made.file].name + ' line ' +
              made.line;
        }).join(', ') + '.';
  }
  // The block of characters that a step's constructor takes over for its object's text, made before
  // the constructor began, as a move hands it over; or null.
  function movedIn(run, index) {
    var step = run.steps[index];
    var kept = step.is === 'construct' && stateOf(run.objects[step.object], index) || {};
    return kept.text !== undefined && kept.storage !== null && kept.storage !== undefined &&
        run.objects[kept.storage].step < index ? kept.storage : null;
  }
  // The object whose text's characters a block comes to be, as it is first whole, or null.
  function textKeeperOf(run, storage) {
    for (var index = 0; index < run.objects.length; index++) {
      var first = (run.objects[index].states || [])[0];
      if (first && first.holds.text !== undefined && first.holds.storage === storage) {
        return index;
      }
    }
    return null;
  }
  // Where a step that is not a line happens: the statement that calls its new or delete, its
  // constructor, assignment or destructor; or null.
  function placeOfStep(run, index) {
    var step = run.steps[index];
    var call = step.at !== undefined ? step.at : step.calls.length - 1;
    return call >= 0 ? places[step.calls[call]] : null;
  }
  // What a block of storage is for at a step, in words: "the text of the Item 1003", or "the array
  // of the ItemList", or null.
  function holderOf(run, storage, index) {
    var found = null;
    run.objects.forEach(function(object, holder) {
      var state = stateOf(object, index);
      if (!found && state && state.storage === storage && object.step <= index && index <= object.gone) {
        found = (state.items ? 'the array of the ' : 'the text of the ') + nameAt(run, holder, index);
      }
    });
    return found;
  }
  // What an object stands in at a step, in words: the object that holds it ("the ItemCatalogue"), or a
  // block of the heap that the standard library or new[] takes, as what a list keeps in it tells it:
  // "the array of the std::vector<Item>", "a node of the ItemList", "a block of the ItemList" (a
  // std::deque's), "the control block", "a node of a std::list<Item>"; where no list keeps it, "an
  // array of 96 bytes" that new[] takes or that holds more than one object, or "a block of 24 bytes".
  function blockWords(run, block, index) {
    var object = run.objects[block];
    if (!isStorage(object)) {
      return 'the ' + nameAt(run, block, index);
    }
    var kept = null;
    run.objects.forEach(function(holder, at) {
      var state = !kept && holder.step <= index && index < holder.gone && stateOf(holder, index) || {};
      if (state.items && state.storage === block) {
        kept = 'the array of the ' + nameAt(run, at, index);
      } else if ((state.nodes || []).indexOf(block) >= 0) {
        kept = (object.type === 'node' ? 'a node of the ' : 'a block of the ') + nameAt(run, at, index);
      }
    });
    var array = object.array || run.objects.filter(function(other) {
      return other.in === block;
    }).length > 1;
    return kept || (object.type === 'control block' ? 'the control block' :
        object.type === 'node' ? 'a node' + (object.of ? ' of ' + article(object.of) : '') :
        (array ? 'an array of ' : 'a block of ') + plural(object.size, 'byte', 'bytes'));
  }
  // A variable of a function in words: "the variable copy of CatalogueApp()", by its frame at the
  // step that made it, which holds it while it lives.
  function variableWords(run, object) {
    return 'the variable ' + object.variable + ' of ' +
        frameName(places[callsAt(run, object.step)[object.frame]].function);
  }
  // The calls from main at a step: a line's, or the step's own.
  function callsAt(run, index) {
    var step = run.steps[index];
    return step.line !== undefined ? run.lines[step.line].calls : step.calls;
  }
  // An object's name at a step: its type, its number where it has one, and its mark.
  function nameAt(run, index, step) {
    var state = stateOf(run.objects[index], step);
    return (state && state.number !== undefined ? run.objects[index].type + ' ' + state.number : run.objects[index].type) +
        markAt(run, index, step);
  }
  // What tells an object apart from the one it was made or assigned from, which may have its number:
  // a copy, a moved one, or, after its assignment, one assigned.
  function markAt(run, index, step) {
    var object = run.objects[index];
    if (object.by) {
      return {copy: ' (copy)', move: ' (moved)'}[object.by] || '';
    }
    if (!run.assignedAt) {
      run.assignedAt = {};
      run.steps.forEach(function(at, i) {
        if (/-assign$/.test(at.is) && run.assignedAt[at.object] === undefined) {
          run.assignedAt[at.object] = i;
        }
      });
    }
    // Its assignment's own step is still the object as it was.
    return run.assignedAt[index] !== undefined && run.assignedAt[index] < step ? ' (assigned)' : '';
  }
  // Whether a step copies a list.
  function isListCopy(run, index) {
    var step = run.steps[index];
    return step.is === 'copy' && !!(stateOf(run.objects[step.object], index) || {}).items;
  }
  // Whether a block freed at a step was the array of a list that has another by then: its growth.
  function growth(run, freed, index) {
    return run.objects.some(function(object) {
      var before = stateOf(object, index - 1);
      var now = stateOf(object, index);
      return before && before.items && before.storage === freed && now && now.storage !== freed;
    });
  }
  // What still holds a pointer to what a step frees, after it: the objects alive then, and the
  // pointers of the frames that run, each by its name.
  function dangling(run, freed, index) {
    var objects = run.objects.map(function(object, holder) {
      var state = stateOf(object, index) || {};
      var points = (state.items || []).concat(pointedAt(state));
      return object.step <= index && index + 1 < object.gone && holder !== freed && points.indexOf(freed) >= 0 ?
          'the ' + nameAt(run, holder, index) : '';
    });
    var step = run.steps[index];
    var pointers = pointersAt(run, index).filter(function(pointer) {
      return pointer.to === freed;
    }).map(function(pointer) {
      return 'the pointer ' + pointer.name + ' of ' + frameName(places[step.calls[pointer.call]].function);
    });
    return objects.concat(pointers).filter(function(holder) {
      return holder !== '';
    });
  }
  // The step at which each word is first said in a run.
  function firstWords(run) {
    var first = {};
    var note = function(word, index) {
      if (first[word] === undefined) {
        first[word] = index;
      }
    };
    run.steps.forEach(function(step, index) {
      note('frames', index);
      var pointers = pointersAt(run, index);
      if (pointers.length) {
        note('pointer', index);
      }
      if (pointers.some(function(pointer) {
        return pointer.name === 'this';
      })) {
        note('this', index);
      }
      if (step.is === 'allocate') {
        note('heap', index);
        if (run.objects[step.object].type === 'control block') {
          note('control block', index);
        }
      } else if (step.is === 'free' && growth(run, step.object, index)) {
        note('growth', index);
      }
      if (step.is === 'free' && dangling(run, step.object, index).length) {
        // What catches the use of one, at the second step that makes one.
        if (first.dangling !== undefined) {
          note('caught', index);
        }
        note('dangling', index);
      }
      if (isListCopy(run, index)) {
        note('copies', index);
      }
      if (step.is === 'return') {
        note('returns', index);
      }
      if (reachingPointers(run, index).length) {
        note('reaching', index);
      }
      if (movedIn(run, index) !== null) {
        note('moved', index);
      }
      // Where what a constructor makes stands, off the heap.
      var made = step.object !== undefined && /^(construct|copy|move)$/.test(step.is) ? run.objects[step.object] : {};
      if (made.frame !== undefined) {
        note('stack', index);
      }
      if (made.static !== undefined) {
        note('static', index);
      }
    });
    return first;
  }
  // The frames' pointers, each "item of ~ItemCatalogue()", that point at what a step destroys for the
  // object that owns it, as a loop's pointer reaches each item that a destructor deletes; but for the
  // destructor's own this.
  function reachingPointers(run, index) {
    var step = run.steps[index];
    if (step.is !== 'destroy' || run.objects[step.object].owner === undefined) {
      return [];
    }
    return pointersAt(run, index).filter(function(pointer) {
      return pointer.to === step.object && pointer.name !== 'this';
    }).map(function(pointer) {
      return pointer.name + ' of ' + frameName(places[step.calls[pointer.call]].function);
    });
  }

  // What the picture draws, each said at the first step that draws it: its frames and the stack they
  // make, static storage where a static object is alive, its arrows, and this.
  function pictureWords(run, explained, index) {
    var statics = run.objects.some(function(object) {
      return object.static !== undefined && object.step <= index && index < object.gone;
    });
    return [
      explained.frames === index && 'The boxes at the top of the picture are the stack: a frame for each ' +
          'function that runs, ' + (places[callsAt(run, index)[0]].function === 'main' ? 'main first and below it ' +
          'each function that the one above called' : 'each below the one that called it (main is not running)') +
          ', with the pointers that the function keeps; below the stack, ' +
          (statics ? 'static storage, and below it the heap.' : 'the heap.'),
      explained.pointer === index && 'A pointer holds the address of an object, and the picture draws it as an ' +
          'arrow from a cell with its name: a function\u2019s pointer in its frame, an object\u2019s member in its ' +
          'box. Its holder owns what it points at when it is the one that deletes it (a solid arrow), a ' +
          'function through its own pointer or an object in its destructor; otherwise it only points at it (a ' +
          'dashed arrow).',
      explained['this'] === index && 'A member function\u2019s this points at the object that it runs for.',
    ].filter(Boolean);
  }

  // The pointers of the frames at a step, its own or those of the last step that has them, each
  // {call, name, to, holds}: call its frame's place among the step's calls, to what it points at or
  // null; holds where it is a list of the frame's own, and to the array it keeps its items in.
  function pointersAt(run, index) {
    var at = index;
    while (at >= 0 && !run.steps[at].pointers) {
      at--;
    }
    var all = [];
    (at >= 0 ? run.steps[at].pointers : []).forEach(function(pointers, call) {
      Object.keys(pointers).forEach(function(name) {
        var to = pointers[name];
        var holds = to !== null && typeof to === 'object';
        all.push({call: call, name: name, to: holds ? to.array : to, holds: holds});
      });
    });
    return all;
  }
  // The step that gives an object's block back to the heap, or undefined.
  function freeStep(run, object) {
    if (!run.freedAt) {
      run.freedAt = {};
      run.steps.forEach(function(step, index) {
        if (step.is === 'free' && step.again === undefined) {
          run.freedAt[step.object] = index;
        }
      });
    }
    return run.freedAt[object];
  }
  // Whether the frame at a place of a step's calls is the one that frees an object that no object's
  // destructor frees (delete list, delete app): the innermost of the program's own frames at its
  // release, called from main by the same calls.
  function freesIt(run, calls, place, object) {
    var at = freeStep(run, object);
    if (at === undefined || run.objects[object].owner !== undefined) {
      return false;
    }
    var freeing = run.steps[at].calls;
    return freeing.length === place + 1 && calls.length > place && calls.slice(0, place).every(function(call, i) {
      return call === freeing[i];
    }) && places[calls[place]].function === places[freeing[place]].function;
  }
  // The words of an array that the program's new[] expression takes, before its place and after it:
  // for how many of what, and the count before them that delete[] reads, where the objects leave room
  // for one.
  function arrayWords(run, index) {
    var object = run.objects[index];
    var elements = run.objects.filter(function(other) {
      return other.in === index && other.made === object.made;
    });
    var count = object.size - elements.reduce(function(sum, element) {
      return sum + element.size;
    }, 0);
    return ['A new[] expression takes ' + plural(object.size, 'byte', 'bytes') + ' of the heap' +
                (elements.length ? ' for an array of ' + elements.length + ' ' + elements[0].type : ''),
            elements.length && count > 0 ? ': the first ' + plural(count, 'byte', 'bytes') + ' keep their count, ' +
                'which delete[] reads to destroy each, and the ' + plural(elements[0].size, 'byte', 'bytes') +
                ' of each follow' : ''];
  }
  // A function as a frame of the picture names it: "showOverview()".
  function frameName(name) {
    // A lambda's call operator, as the DWARF or the demangler names it, by the function it stands in.
    var lambda = /^(.*?)::(\$_\d+|'lambda\d*'\(.*?\)|\{lambda\(.*?\)#\d+\})::operator\(\)/.exec(name);
    if (lambda) {
      return 'the lambda in ' + frameName(lambda[1]);
    }
    // A function of an unnamed namespace by its own name.
    var bare = name.replace(/\(anonymous namespace\)::/g, '').replace(/\(.*$/, '');
    var scope = bare.lastIndexOf('::');
    return bare.slice(scope < 0 ? 0 : scope + 2) + '()';
  }

  // The picture of a step: the frames that run and the objects alive then, as picture.js draws
  // them, with a key to its arrows.
  function pictureOf(run, index, callout, fold) {
    var style = getComputedStyle(callout);
    var text = parseFloat(style.fontSize) || 16;
    var width = callout.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    // As large as the text, and larger where the room is wider than a picture needs, as a projector's
    // is: up to half as large again, the same at every step.
    var size = text * Math.min(Math.max(width / (60 * text), 1), 1.5);
    var drawn = lessonPicture.draw(run, viewOf(run, index, {size: size, font: style.fontFamily, width: width}));
    drawn.svg.setAttribute('aria-label', 'The program at this step: ' + drawn.words);
    return element('figure', {class: 'memory'}, [
      drawn.svg,
      element('figcaption', {}, [fold('key', ['What the picture\u2019s marks mean'], [
        'The frames that run, then the heap; a cell with a name is a pointer, of a function or a member of an ' +
        'object. A solid arrow owns what it points at, a dashed one only points at ' +
        'it, and a red dotted one dangles, at what is freed. A thick box is new at this step, a dashed one is ' +
        'going, a faint dotted one is freed; a list\u2019s unfilled place holds nothing, and its places drawn ' +
        'dashed are an array going.'])])]);
  }
  // What picture.js is told of a step (see its layout), drawn at a size, in a font and a width.
  function viewOf(run, index, view) {
    var step = run.steps[index];
    var pointers = pointersAt(run, index);
    var calls = callsAt(run, index);
    view.step = index;
    view.frames = calls.map(function(call, place) {
      return {name: frameName(places[call].function), pointers: pointers.filter(function(pointer) {
        return pointer.call === place;
      }).map(function(pointer) {
        return {name: pointer.name, to: pointer.to, holds: pointer.holds,
                frees: pointer.to !== null && freesIt(run, calls, place, pointer.to)};
      })};
    });
    view.alive = run.objects.map(function(object, i) {
      return i;
    }).filter(function(i) {
      return run.objects[i].step <= index && index < run.objects[i].gone;
    });
    view.state = function(i) {
      return stateOf(run.objects[i], index);
    };
    // Its members that point, as its code names them: [{name, to}].
    view.members = function(i) {
      var members = (stateOf(run.objects[i], index) || {}).members || {};
      return Object.keys(members).map(function(name) {
        return {name: name, to: members[name]};
      });
    };
    view.name = function(i) {
      return nameAt(run, i, index);
    };
    view.mark = function(i) {
      return markAt(run, i, index);
    };
    view.isNew = function(i) {
      return run.objects[i].step === index || step.object === i && /^(construct|copy|move)$/.test(step.is);
    };
    view.isFreed = function(i) {
      return step.object === i && step.is === 'free';
    };
    view.isGoing = function(i) {
      return step.object === i && (step.is === 'free' || step.is === 'destroy') ||
          (step.line !== undefined && (run.lines[step.line].destroying || []).indexOf(i) >= 0);
    };
    return view;
  }

  // A transcript whose lines lead to the lesson of its run: run, the run's data; label, what a
  // line is called in a sentence ("pellarno's run"). The lesson goes step by step through every
  // moment of the run (run.steps), each line a step of them: step, the chosen one, or -1; chosen, the
  // chosen line, or -1.
  class Viewer {
    constructor(pre, run, label) {
      var self = this;
      this.pre = pre;
      this.run = run;
      this.label = label;
      this.lines = [];
      this.chosen = -1;
      this.step = -1;
      this.explained = firstWords(run);
      // What folds away, open or closed as the reader left it; when the address last named a step.
      this.opened = {};
      this.named = {at: -Infinity, pending: null};
      this.fold = this.fold.bind(this);
      this.makeControls();
      new MutationObserver(function(changes) {
        if (changes.some(function(change) { return change.addedNodes.length || change.removedNodes.length; })) {
          self.takeLines();
        }
      }).observe(pre, {childList: true});
      var place = function() {
        self.place();
      };
      new ResizeObserver(place).observe(this.callout);
      window.addEventListener('resize', place);
      this.followPrinting();
      pre.addEventListener('click', function(event) {
        var line = event.target.closest && event.target.closest('.line');
        if (line && pre.contains(line)) {
          self.choose(Number(line.dataset.index));
          self.show();
        }
      });
      // The keys step, on the transcript and anywhere in its lesson.
      var stepKeys = function(event) {
        self.stepKeys(event);
      };
      pre.addEventListener('keydown', stepKeys);
      this.callout.addEventListener('keydown', stepKeys);
    }

    // The lesson's room below the transcript, its controls and what it tells (told). The controls stay
    // while the steps change, so that the one pressed keeps the focus. A narrow screen shows only their
    // first word; their names stay whole.
    makeControls() {
      var self = this;
      var callout = this.callout = element('div', {class: 'callout', id: this.pre.id + '-lesson', role: 'region',
                                                   'aria-label': 'The lesson of ' + this.label + ', step by step'});
      callout.hidden = true;
      var previous = this.previous = element('button', {type: 'button', 'aria-label': 'Previous step'},
                                             ['Previous', element('span', {class: 'step-word'}, [' step'])]);
      this.counted = element('span', {class: 'counted', 'aria-live': 'polite'});
      var next = this.next = element('button', {type: 'button', 'aria-label': 'Next step'},
                                     ['Next', element('span', {class: 'step-word'}, [' step'])]);
      // The whole run on a slider, whose ends are the first step and the last, where a phone has no Home
      // and End keys; the page goes to a step's line once the slider is let go.
      var slider = this.slider = element('input', {type: 'range', min: '1', max: String(this.run.steps.length),
                                                   'aria-label': 'Step'});
      slider.addEventListener('input', function() {
        self.chooseStep(Number(slider.value) - 1);
      });
      slider.addEventListener('change', function() {
        self.show();
      });
      this.told = element('div', {class: 'told'});
      callout.append(element('div', {class: 'steps'}, [this.counted, element('div', {class: 'step-buttons'}, [
        previous, slider, next])]), this.told);
      previous.addEventListener('click', function() {
        self.pressed(previous, self.step - 1);
      });
      next.addEventListener('click', function() {
        self.pressed(next, self.step + 1);
      });
      this.pre.parentNode.append(callout);
    }

    // A button pressed stays where it is on the screen, so that a finger that presses again in the same
    // place presses it again: the page scrolls by as much as the step moved it.
    pressed(button, to) {
      var was = button.getBoundingClientRect().top;
      this.chooseStep(to);
      window.scrollBy(0, button.getBoundingClientRect().top - was);
    }

    // Each whole line of the transcript an element of its own, as the program writes it; what has no
    // line end yet waits for it. The text stays the transcript's, character for character.
    takeLines() {
      var pre = this.pre;
      var lines = this.lines;
      var text = '';
      Array.from(pre.childNodes).forEach(function(node) {
        if (node.nodeType === Node.TEXT_NODE) {
          text += node.data;
          node.remove();
        }
      });
      if (pre.childNodes.length === 0) {
        lines = this.lines = [];
        this.choose(-1);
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
      if (this.whenLines) {
        this.whenLines(lines.length);
      }
      if (this.whenComplete && lines.length >= this.run.lines.length) {
        this.whenComplete();
      }
    }

    // The line that the chosen step stands after: its own, or the last written before it; -1 before
    // the first.
    anchor() {
      for (var index = this.step; index >= 0; index--) {
        if (this.run.steps[index].line !== undefined) {
          return this.run.steps[index].line;
        }
      }
      return -1;
    }
    // Room below the line of the chosen step for what it leads to, as tall as that is now; above the
    // first line for a step before it.
    place() {
      var callout = this.callout;
      var lines = this.lines;
      lines.forEach(function(line) {
        line.style.marginBottom = '';
        line.style.marginTop = '';
      });
      if (callout.hidden || lines.length === 0) {
        return;
      }
      var after = this.anchor();
      var line = lines[Math.min(Math.max(after, 0), lines.length - 1)];
      if (after < 0) {
        line.style.marginTop = (callout.offsetHeight + 8) + 'px';
        callout.style.top = (line.offsetTop - callout.offsetHeight - 4) + 'px';
      } else {
        line.style.marginBottom = (callout.offsetHeight + 8) + 'px';
        callout.style.top = (line.offsetTop + line.offsetHeight + 4) + 'px';
      }
    }
    // Printed, the lesson stands in the transcript right after its line, in the flow, as paper lays the
    // page out anew at its own width, what folds away on the screen open; and all back as it was after
    // the print.
    followPrinting() {
      var self = this;
      var callout = this.callout;
      var pre = this.pre;
      window.addEventListener('beforeprint', function() {
        callout.querySelectorAll('details.fold:not([open])').forEach(function(folded) {
          folded.open = true;
          folded.dataset.printed = '';
        });
        var after = self.anchor();
        var lines = self.lines;
        if (!callout.hidden && lines.length) {
          pre.insertBefore(callout, after < 0 ? lines[0] : lines[Math.min(after, lines.length - 1)].nextSibling);
        }
      });
      window.addEventListener('afterprint', function() {
        callout.querySelectorAll('details.fold[data-printed]').forEach(function(folded) {
          folded.open = false;
          delete folded.dataset.printed;
        });
        if (callout.parentNode === pre) {
          pre.parentNode.append(callout);
          self.place();
        }
      });
    }

    // What folds away behind its summary, the calls, the objects alive and the picture's key, which
    // stays open or closed from step to step as the reader left it.
    fold(name, summary, contents) {
      var opened = this.opened;
      var folded = element('details', {class: 'fold', 'data-fold': name}, [element('summary', {}, summary)]
          .concat(contents));
      folded.open = !!opened[name];
      folded.addEventListener('toggle', function() {
        opened[name] = folded.open;
      });
      return folded;
    }

    // The address names the chosen step, for a link to it, without a step of the history for each; at
    // most once in 150 ms, as WebKit refuses more than 100 changes of the address in 10 seconds, and
    // the last step of a held key or a quick finger once it stops. Refused, the address stays as it
    // was, and the step is shown all the same.
    nameTheStep() {
      var self = this;
      var named = this.named;
      var write = function() {
        // An address that the reader has changed since the last one written wins over a step chosen
        // before it: its own step comes with its hashchange, which may come after this.
        if (named.written !== undefined && location.hash !== named.written) {
          return;
        }
        named.at = Date.now();
        try {
          history.replaceState(null, '', self.step < 0 ? location.pathname + location.search :
                               '#step-' + (self.step + 1));
          named.written = location.hash;
        } catch (refused) {
          // Should the calls come faster still: the address of the next step is written again.
        }
      };
      clearTimeout(named.pending);
      var wait = named.at + 150 - Date.now();
      if (wait > 0) {
        named.pending = setTimeout(write, wait);
      } else {
        write();
      }
    }
    // The address as the reader has it now, which the steps chosen from now on name again.
    followAddress() {
      clearTimeout(this.named.pending);
      this.named.written = location.hash;
    }
    // What an address names that the run does not have, said where the lesson begins, with Next to
    // its first step; the address stays as it was given.
    sayMissing(text) {
      var addressed = this.addressed;
      this.addressed = false;
      this.chooseStep(-1);
      this.addressed = addressed;
      this.callout.hidden = false;
      this.counted.textContent = text;
      said.textContent = text;
      this.previous.disabled = true;
      this.next.disabled = false;
      this.place();
    }
    // The focus on the steps' buttons, so that the keys step at once.
    focusSteps() {
      (this.next.disabled ? this.previous : this.next).focus({preventScroll: true});
    }

    // A line, by its step; marked, the lines that its statement wrote, which stay marked.
    choose(index, marked) {
      var at = index >= 0 && index < this.lines.length ? lineStep(this.run, index) : undefined;
      this.chooseStep(at !== undefined ? at : -1, marked);
    }
    // A step, by its place in the run; none for one whose line is not written yet.
    chooseStep(index, marked) {
      if (this.chosen >= 0 && this.lines[this.chosen]) {
        this.lines[this.chosen].classList.remove('chosen');
      }
      var was = this.step;
      this.step = index >= 0 && index < this.run.steps.length ? index : -1;
      var moment = this.run.steps[this.step];
      if (this.step >= 0 && moment.line !== undefined && moment.line >= this.lines.length) {
        this.step = -1;
      }
      if (this.addressed && this.step !== was) {
        this.nameTheStep();
      }
      this.callout.hidden = this.step < 0;
      if (this.step >= 0) {
        this.count();
      }
      if (this.step >= 0 && moment.line === undefined) {
        this.chosen = -1;
        this.tellStep();
      } else {
        this.chooseLine(this.step < 0 ? -1 : moment.line, marked);
      }
    }
    // The controls at the chosen step: its count, the slider, and Previous and Next, each disabled at
    // its end.
    count() {
      var focused = document.activeElement;
      var last = this.last();
      this.previous.disabled = this.step === 0;
      this.next.disabled = this.step === last;
      // A control that has just become disabled hands the focus to the other, so that keys go on.
      if (focused && focused.disabled) {
        (focused === this.next ? this.previous : this.next).focus({preventScroll: true});
      }
      this.counted.textContent = 'Step ' + (this.step + 1) + ' of ' + this.run.steps.length;
      this.slider.max = String(last + 1);
      this.slider.value = String(this.step + 1);
      this.slider.setAttribute('aria-valuetext', this.counted.textContent);
    }
    // The lines that a statement wrote marked, marked, and no row of the sources chosen.
    markWriters(marked) {
      this.lines.forEach(function(line) {
        line.classList.toggle('same-writer', marked.indexOf(Number(line.dataset.index)) >= 0);
      });
      document.querySelectorAll('.source .row.chosen').forEach(function(row) {
        row.classList.remove('chosen');
      });
    }
    // What the chosen step does, if it is not a line: its words, its picture, its statement and the
    // calls that run.
    tellStep() {
      var run = this.run;
      var step = this.step;
      var told = this.told;
      told.textContent = '';
      this.markWriters([]);
      var words = stepWords(run, step, this.explained);
      told.append(element('p', {}, words));
      pictureWords(run, this.explained, step).forEach(function(sentence) {
        told.append(element('p', {}, [sentence]));
      });
      told.append(pictureOf(run, step, this.callout, this.fold));
      var at = placeOfStep(run, step);
      if (at) {
        told.append(element('pre', {'aria-label': 'The statement'}, [code(statement(at))]));
      }
      if (run.steps[step].calls.length) {
        told.append(this.fold('calls', callsTitle('The calls running then', run.steps[step].calls),
                              [callList(run.steps[step].calls)]));
      }
      said.textContent = this.counted.textContent + ': ' + words.map(function(word) {
        return typeof word === 'string' ? word : word.textContent;
      }).join('');
      this.place();
    }
    // A line of the transcript, by its place, with the lines that its statement wrote marked; or none.
    chooseLine(index, marked) {
      this.markWriters(marked || []);
      this.chosen = index >= 0 && index < this.lines.length ? index : -1;
      if (this.chosen >= 0) {
        this.lines[this.chosen].classList.add('chosen');
        this.tellLine();
      }
      this.place();
    }
    // What the chosen line leads to: the statement that wrote it, the picture, the calls that led
    // there, the other lines that its statement wrote, and the objects alive.
    tellLine() {
      var run = this.run;
      var chosen = this.chosen;
      var told = this.told;
      var data = run.lines[chosen];
      told.textContent = '';
      if (!data) {
        told.append(element('p', {}, ['The recorded run wrote no such line.']));
        return;
      }
      var at = writer(data);
      told.append(element('p', {}, ['Line ' + (chosen + 1) + ' of ' + this.label + ' was written by ', placeLink(at),
                                    ':']), element('pre', {}, [code(statement(at))]));
      pictureWords(run, this.explained, this.step).forEach(function(sentence) {
        told.append(element('p', {}, [sentence]));
      });
      told.append(pictureOf(run, this.step, this.callout, this.fold),
                  this.fold('calls', callsTitle('The calls that led there', data.calls), [callList(data.calls, true)]));
      var same = linesWrittenAt(run, at.file, at.line);
      if (same.length > 1) {
        told.append(this.sameWriter(same));
      }
      var objects = describeObjects(run, chosen, data.destroying || []);
      told.append(this.fold('objects', [objects.summary], [objects.region]));
      numbers(at).forEach(function(number) {
        var row = document.getElementById(rowId(at.file, number));
        if (row) {
          row.classList.add('chosen');
        }
      });
      said.textContent = 'Line ' + (chosen + 1) + ', ' + this.lines[chosen].textContent.slice(0, -1) + ': written by ' +
          files[at.file].name + ' line ' + at.line + ', ' + statement(at).replace(/\n/g, ' ');
    }
    // The lines that one statement wrote, a button for each that chooses it, as the lines it leads to.
    // Paper has no buttons: it has the lines' numbers in words.
    sameWriter(same) {
      var self = this;
      var wrote = element('p', {}, ['This statement wrote ' + same.length + ' lines of ' + this.label,
          element('span', {class: 'print-only'}, [': lines ' + same.map(function(index) {
            return index + 1;
          }).join(', ') + '.']), element('span', {class: 'screen-only'}, [': '])]);
      same.forEach(function(index) {
        var go = element('button', {type: 'button', 'aria-label': 'Line ' + (index + 1)}, [String(index + 1)]);
        go.addEventListener('click', function() {
          self.choose(index, same);
          self.show();
          // The button goes with the lesson it stood in: the keys go on with the transcript.
          self.pre.focus({preventScroll: true});
        });
        wrote.append(go, ' ');
      });
      return wrote;
    }
    // The chosen line on the screen, and below it as much of what it leads to as fits.
    show() {
      var line = this.lines[this.chosen >= 0 ? this.chosen : Math.max(this.anchor(), 0)];
      if (!this.callout.hidden && line) {
        var box = line.getBoundingClientRect();
        var lesson = this.callout.getBoundingClientRect();
        var top = Math.min(box.top, lesson.top) - 8;
        var bottom = Math.max(box.bottom, lesson.bottom) + 8;
        var by = bottom > window.innerHeight ? Math.min(bottom - window.innerHeight, top) : Math.min(top, 0);
        if (by !== 0) {
          window.scrollBy(0, by);
        }
      }
    }
    // The last step that the lines written so far reach.
    last() {
      var index = this.run.steps.length - 1;
      while (index > 0 && this.run.steps[index].line !== undefined && this.run.steps[index].line >= this.lines.length) {
        index--;
      }
      return index;
    }
    // A key on the transcript or in its lesson: the arrows, Home and End step; Escape lets the step go.
    stepKeys(event) {
      var step = this.step;
      var to = {ArrowDown: step + 1, ArrowRight: step + 1, ArrowUp: step - 1, ArrowLeft: step - 1, Home: 0,
                End: this.last()}[event.key];
      if (event.key === 'Escape') {
        this.chooseStep(-1);
        this.pre.focus({preventScroll: true});
      } else if (to !== undefined && this.lines.length > 0 && !event.altKey && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        this.chooseStep(Math.min(Math.max(to, 0), this.last()));
        this.show();
      }
    }
  }

  // What a list of calls is called: the calls from main, or those outside it, before it begins or once
  // it has returned, as a static object's constructor and destructor run.
  function callsTitle(words, calls) {
    return places[calls[0]].function === 'main' ? [words + ', from ', code('main')] :
        [words + ', outside ', code('main'), ': before it begins or once it has returned'];
  }
  // The calls from main, each its function and where it calls, with its statement too.
  function callList(calls, withStatements) {
    return element('ol', {class: 'calls'}, calls.map(function(index) {
      var call = places[index];
      return element('li', {}, [code(call.function), ' at ', placeLink(call)].concat(withStatements ?
          [': ', code(statement(call))] : []));
    }));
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
        'the heap' + (item ? ', and ' + article(item.type) + ' takes ' + plural(item.size, 'byte', 'bytes') : '') +
        '.' + nativeSizes(platform.native, item);
  }
  // What the same program makes built for the machine that made the page, as that build measured it.
  function nativeSizes(native, item) {
    if (!native) {
      return '';
    }
    var size = item && native.sizes[item.type];
    return ' Built with ' + native.compiler + ' for a ' + (native.pointer * 8) + '-bit computer, the same program ' +
        'has pointers of ' + plural(native.pointer, 'byte', 'bytes') + ', keeps up to ' +
        plural(native.stringInside, 'character', 'characters') + ' inside a string' +
        (size ? ' and makes ' + article(item.type) + ' of ' + plural(size, 'byte', 'bytes') : '') + '.';
  }
  sayThePlatform();

  // What the page says of the run's lifetime lines, counted from its recording, where the words
  // written for the program as it is would be wrong: the lines at its end that destructors write,
  // and the copies, assignments and destructions that write lines.
  function sayTheRunsLifetimes() {
    var lines = lesson.runs.run.lines;
    var isOf = function(line) {
      return line.lifetime ? line.lifetime.is : '';
    };
    var inWords = function(count) {
      return ['none', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'][count] || String(count);
    };
    var last = 0;
    while (last < lines.length && isOf(lines[lines.length - 1 - last]) === 'destroy') {
      last++;
    }
    var ending = document.getElementById('last-lines');
    if (ending) {
      ending.textContent = last === 0 ? '' : last === 1 ? ' That is the last line.' :
          ' Those are the last ' + inWords(last) + ' lines.';
    }
    var count = function(pattern) {
      return lines.filter(function(line) {
        return pattern.test(isOf(line));
      }).length;
    };
    var made = count(/^(copy|move|copy-assign|move-assign)$/);
    var destructions = count(/^destroy$/);
    var told = document.getElementById('run-lifetimes');
    if (!told) {
      return;
    }
    if (made > 0 || destructions < 2) {
      var copies = count(/^(copy|move)$/);
      told.textContent = 'Of the lines of pellarno\u2019s run, ' + inWords(copies) + (copies === 1 ? ' is' : ' are') +
          ' written by a copy, ' + inWords(count(/-assign$/)) + ' by an assignment and ' + inWords(destructions) +
          ' by a destruction.';
    } else {
      told.textContent = told.textContent.replace(/the four destructions/, 'the ' + inWords(destructions) + ' destructions');
    }
  }
  sayTheRunsLifetimes();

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
    // Unless the step that the address names has opened already.
    if (run.whenLines !== null) {
      run.whenLines = null;
      openTheAddress();
    }
    window.addEventListener('hashchange', openTheAddress);
    // The introduction's way into the lesson, at its first step.
    var begin = document.getElementById('begin-lesson');
    if (begin) {
      begin.addEventListener('click', function() {
        run.chooseStep(0);
        run.show();
        run.focusSteps();
      });
      begin.disabled = false;
    }
    document.body.dataset.lesson = 'ready';
  }
  // What the address names, now that it is on the page, and whenever it changes (a link followed, Back
  // and Forward): a step of the run, #step-N, a line of it, #line-N, with the focus on the steps, or a
  // place of the sources, which the browser could not find while the page loaded. A step or a line
  // that the run does not have is answered in words.
  function openTheAddress() {
    document.body.classList.remove('opening');
    run.followAddress();
    var line = /^#line-(\d+)$/i.exec(location.hash);
    var step = /^#step-(\d+)$/i.exec(location.hash);
    if (line || step) {
      var number = Number((line || step)[1]);
      var has = line ? lesson.runs.run.lines.length : lesson.runs.run.steps.length;
      if (number < 1 || number > has) {
        run.sayMissing('The run has ' + plural(has, line ? 'line' : 'step', line ? 'lines' : 'steps') + ': ' +
                       (line ? 'line ' : 'step ') + number + ' is none of them.');
      } else if (line) {
        run.choose(number - 1);
      } else {
        run.chooseStep(number - 1);
      }
      run.show();
      run.focusSteps();
      return;
    }
    var named = location.hash.length > 1 && document.getElementById(decodeURIComponent(location.hash.slice(1)));
    if (named) {
      named.scrollIntoView();
    }
  }
  // A link to a place of the sources marks its row and brings it onto the screen, and keeps the step in
  // the address, with a step of the history that Back comes back to the step by.
  function followSourceLink(event) {
    var link = event.target.closest && event.target.closest('a[href^="#source-"]');
    var row = link && document.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
    if (!row) {
      return;
    }
    event.preventDefault();
    document.querySelectorAll('.source .linked').forEach(function(linked) {
      linked.classList.remove('linked');
    });
    row.classList.add('linked');
    history.pushState(null, '', location.href);
    row.scrollIntoView({block: 'center'});
  }
  // A step or a line that the address names at the load opens as soon as the line it stands after is
  // written, before the lines after it: its room below that line then pushes nothing that is shown.
  // Until then what follows the transcript waits (lesson.css), as the room it will be pushed down by
  // is not known before.
  function openWhenWritten() {
    var addressed = /^#(step|line)-(\d+)$/i.exec(location.hash);
    if (!addressed) {
      return;
    }
    document.body.classList.add('opening');
    var number = Number(addressed[2]);
    var steps = lesson.runs.run.steps;
    var after = -1;
    if (/^line$/i.test(addressed[1])) {
      after = number <= lesson.runs.run.lines.length ? number - 1 : Infinity;
    } else if (number >= 1 && number <= steps.length) {
      for (var index = number - 1; index >= 0 && after < 0; index--) {
        after = steps[index].line !== undefined ? steps[index].line : -1;
      }
    } else {
      after = Infinity;
    }
    run.whenLines = function(written) {
      if (written > after) {
        run.whenLines = null;
        openTheAddress();
      }
    };
  }
  document.addEventListener('click', followSourceLink);
  window.addEventListener('popstate', function() {
    run.show();
  });
  run.whenComplete = function() {
    setTimeout(showTheRest, 0);
  };
  openWhenWritten();
  setTimeout(showTheRest, 2000);
})();
