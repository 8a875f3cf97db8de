// The picture of a step of the lesson (lesson.js): the frames of the program's functions that run,
// each with its pointers as the code names them and its variables that are objects, static storage
// with the static objects alive, and the objects that the program holds on the heap at that moment,
// each a box, a list with a cell for each of its places, an object with a named cell for each
// member that points (its class's, as the compiler tells them); an arrow goes from
// each pointer to what it points at: solid where the pointer's holder owns what it points at (the
// object whose destructor deletes it), dashed where it only points, and to a dashed box where what
// it points at is freed, a dangling pointer. What the step makes is marked new, what it frees or
// destroys as going. Drawn at the size of the text around it, in rows as wide as the room it has,
// and told in words too, for a screen reader.
var lessonPicture = (function() {
  'use strict';
  var svgSpace = 'http://www.w3.org/2000/svg';

  function shape(tag, attributes, text) {
    var made = document.createElementNS(svgSpace, tag);
    Object.keys(attributes).forEach(function(name) {
      made.setAttribute(name, attributes[name]);
    });
    if (text !== undefined) {
      made.textContent = text;
    }
    return made;
  }

  // The boxes of a moment and the arrows between them. view is what lesson.js knows of the step: its
  // index, step; {alive, state, members, name, mark, isNew, isGoing, isFreed} of the objects, each by its
  // index, members an object's members that point, [{name, to}]; and frames,
  // [{name, pointers: [{name, to, holds, frees}]}], outermost first, to an object's index or null for a
  // null pointer, holds where it is a list of the frame's own that keeps its items there, frees where
  // the frame's function frees what it points at. A box is {key, frame | object, ghost, members,
  // contents}, a frame's key "f" and its place, an object's its index; contents, the keys of the boxes
  // inside it.
  function layout(run, view) {
    var graph = {boxes: {}, order: [], arrows: [], heldBy: heldByOf(view)};
    addBoxes(run, view, graph);
    addArrows(run, view, graph);
    ownArrows(run, view, graph);
    rank(view, graph);
    return graph;
  }

  // A list's array or nodes are drawn with its list, as its cells: the list that holds each, by its
  // index.
  function heldByOf(view) {
    var heldBy = {};
    view.alive.forEach(function(index) {
      var state = view.state(index);
      if (state && state.items && state.storage !== undefined && state.storage !== null) {
        heldBy[state.storage] = index;
      }
      // A list's nodes, each of which holds one of its items, as its places.
      (state && state.nodes || []).forEach(function(node) {
        heldBy[node] = index;
      });
    });
    return heldBy;
  }

  function addBox(graph, key, box) {
    box.key = key;
    graph.boxes[key] = box;
    graph.order.push(key);
  }

  // A box for each frame and each object alive that no list draws as its cells; what a block holds,
  // made in it (the Items in a std::vector<Item>'s array), inside it, and a function's variable inside
  // its frame.
  function addBoxes(run, view, graph) {
    view.frames.forEach(function(frame, place) {
      addBox(graph, 'f' + place, {frame: frame, depth: 0, contents: []});
    });
    // Static storage, where a static object is alive.
    if (view.alive.some(function(index) {
      return run.objects[index].static !== undefined;
    })) {
      addBox(graph, 's', {statics: true, depth: 0, contents: []});
    }
    var inside = function(index) {
      var object = run.objects[index];
      var block = object.in;
      if (object.frame !== undefined) {
        return graph.boxes['f' + object.frame] ? 'f' + object.frame : undefined;
      }
      if (object.static !== undefined) {
        return 's';
      }
      return block !== undefined && view.alive.indexOf(block) >= 0 && graph.heldBy[block] === undefined ? block :
          undefined;
    };
    view.alive.filter(function(index) {
      return graph.heldBy[index] === undefined;
    }).forEach(function(index) {
      addBox(graph, String(index), {object: index, depth: 1, contents: [], members: view.members(index)});
    });
    graph.order.forEach(function(key) {
      var box = graph.boxes[key];
      var block = box.object !== undefined ? inside(box.object) : undefined;
      if (block !== undefined) {
        box.inside = String(block);
        graph.boxes[String(block)].contents.push(key);
      }
    });
  }

  // An arrow from each pointer to what it points at: a frame's pointers, a list's places, an object's
  // members and the words it holds that no member names, a text's characters.
  function addArrows(run, view, graph) {
    var boxes = graph.boxes;
    var pointAt = function(from, to, cell, holds, frees, keeps) {
      // What a constructor that runs has yet to make is nothing yet.
      if (to === null || to === undefined || graph.heldBy[to] !== undefined || run.objects[to].step > view.step) {
        return;
      }
      if (!boxes[String(to)]) {
        addBox(graph, String(to), {object: to, depth: 1, ghost: true, contents: []});
      }
      graph.arrows.push({from: from, to: String(to), cell: cell, holds: !!holds, frees: !!frees, keeps: !!keeps});
    };
    view.frames.forEach(function(frame, place) {
      frame.pointers.forEach(function(pointer, cell) {
        pointAt('f' + place, pointer.to, cell, pointer.holds, pointer.frees);
      });
    });
    graph.order.filter(function(key) {
      return boxes[key].object !== undefined && !boxes[key].ghost;
    }).forEach(function(key) {
      var index = boxes[key].object;
      var state = view.state(index) || {};
      (state.items || []).forEach(function(item, cell) {
        pointAt(key, item, cell);
      });
      boxes[key].members.forEach(function(member, cell) {
        pointAt(key, member.to, cell);
      });
      (state.points || []).forEach(function(point) {
        if (point !== index) {
          pointAt(key, point);
        }
      });
      if (state.text !== undefined && state.storage !== null && state.storage !== undefined) {
        pointAt(key, state.storage, undefined, false, false, true);
      }
    });
  }

  // What each arrow is drawn as and said to be: dangling before owning, then owning, else pointing.
  function ownArrows(run, view, graph) {
    var objects = run.objects;
    var boxes = graph.boxes;
    // An arrow owns what its holder, or the object that holds its holder, deletes.
    var parentOf = function(key) {
      var object = boxes[key].object;
      if (object !== undefined && objects[object].in !== undefined) {
        return objects[object].in;
      }
      var into = graph.arrows.filter(function(arrow) {
        return arrow.to === key && boxes[arrow.from].object !== undefined;
      })[0];
      return into ? boxes[into.from].object : -1;
    };
    // A pointer dangles once what it points at is freed, from the step that frees it.
    graph.arrows.forEach(function(arrow) {
      var owner = objects[boxes[arrow.to].object].owner;
      var holder = boxes[arrow.from].object;
      // A list that a frame holds itself owns its array, a frame's pointer what its function frees,
      // and a text its characters, freed or never. A block that holds no one object, storage or a node
      // of a list that no row reads, owns only what it frees itself.
      var loose = holder !== undefined && /^(storage|node)$/.test(objects[holder].type);
      arrow.owns = arrow.holds || arrow.frees || arrow.keeps ||
          owner !== undefined && holder !== undefined && (owner === holder || !loose && owner === parentOf(arrow.from));
      arrow.dangles = !!boxes[arrow.to].ghost || view.isFreed(boxes[arrow.to].object);
      arrow.kind = arrow.dangles ? 'dangles' : arrow.owns ? 'owns' : 'points';
    });
  }

  // Each object in the order the run made it, freed or not, so that it keeps its place from step to
  // step, the frames first; and each box's depth, its row: the frames first, then what nothing on the
  // heap points at, then what it points at.
  function rank(view, graph) {
    var boxes = graph.boxes;
    graph.order.sort(function(one, other) {
      var place = function(key) {
        return boxes[key].frame ? Number(key.slice(1)) - view.frames.length : boxes[key].statics ? -0.5 :
            boxes[key].object;
      };
      return place(one) - place(other);
    });
    for (var pass = 0; pass < graph.order.length; pass++) {
      graph.arrows.forEach(function(arrow) {
        if (boxes[arrow.from].object !== undefined) {
          boxes[arrow.to].depth = Math.max(boxes[arrow.to].depth, Math.min(boxes[arrow.from].depth + 1,
                                                                            graph.order.length));
        }
      });
    }
  }

  // Whether a box is a list whose array, drawn as its places, goes back to the heap at the step.
  function arrayGoing(view, box) {
    var state = box.object !== undefined && !box.ghost && view.state(box.object) || {};
    return !!state.items && state.storage !== null && state.storage !== undefined && view.isGoing(state.storage);
  }

  // The names of a box's cells, where they are pointers that the code names: a frame's, or the members
  // of an object that point.
  function namesOf(box) {
    return (box.frame ? box.frame.pointers : box.ghost || box.unnamed ? [] : box.members || []).map(function(pointer) {
      return pointer.name;
    });
  }

  // A box's label: a frame's function; an object's type, and its number or its size, short enough
  // that a phone's row holds four.
  function labelOf(run, view, box) {
    if (box.frame) {
      return [box.frame.name];
    }
    if (box.statics) {
      return ['static storage'];
    }
    var state = view.state(box.object) || {};
    var object = run.objects[box.object];
    // A copy of what has no number is told by its mark where the room is wide enough for it beside the
    // cells of a list; the words say it everywhere.
    var mark = state.number !== undefined || view.width >= 16 * view.size ? view.mark(box.object) : '';
    var first = (box.ghost ? 'freed ' : '') + object.type + mark;
    // A variable of a function or a static object by its name first, as its code names it.
    var named = object.variable !== undefined ? object.variable : object.static;
    var variable = named !== undefined && !box.ghost ? [named] : [];
    if (state.number !== undefined) {
      // With its text too, where a row has room for four such boxes.
      return variable.concat([first, String(state.number)]).concat(state.text !== undefined && view.width >= 44 * view.size ?
          ['\u201C' + (state.text.length > 14 ? state.text.slice(0, 13) + '\u2026' : state.text) + '\u201D'] : []);
    }
    return variable.concat(isStorage(object) ? [first, object.size + ' B'] : [first]);
  }

  // The picture of a step, and the same in words: {svg, words}. view.size is the size of the text
  // around it, view.width the room it has, in CSS pixels.
  function draw(run, view) {
    var drawing = drawingOf(run, view);
    var rows = rowsOf(drawing);
    var widest = Math.max.apply(null, [0].concat(rows.map(function(row) {
      var last = row[row.length - 1];
      return last.x + last.width;
    })));
    var svg = drawing.svg = shape('svg', {class: 'picture', role: 'img', width: Math.ceil(widest) + 2,
                                          'font-size': view.size});
    var y = 1;
    rows.forEach(function(row, r) {
      row.forEach(function(box) {
        drawBox(drawing, box, box.x, y);
      });
      // The frames' rows close together, as a stack: no arrow ends between them.
      y += Math.max.apply(null, row.map(function(box) {
        return box.height;
      })) + (row[0].frame && rows[r + 1] && rows[r + 1][0].frame ? 0.25 * view.size : drawing.rowGap);
    });
    var graph = drawing.graph;
    var height = Math.max.apply(null, graph.order.map(function(key) {
      return graph.boxes[key].y + graph.boxes[key].height + 1;
    }).concat([1]));
    graph.arrows.forEach(function(arrow) {
      drawArrow(drawing, arrow);
    });
    svg.setAttribute('height', Math.ceil(height));
    svg.setAttribute('viewBox', '0 0 ' + (Math.ceil(widest) + 2) + ' ' + Math.ceil(height));
    return {svg: svg, words: tell(run, view, graph)};
  }

  // What the drawing of a step goes by: its graph (layout), the labels' widths as the page's own font
  // sets them, and its measures, in CSS pixels.
  function drawingOf(run, view) {
    var size = view.size;
    var context = document.createElement('canvas').getContext('2d');
    context.font = size + 'px ' + view.font;
    return {
      run: run,
      view: view,
      size: size,
      graph: layout(run, view),
      widthOf: function(text) {
        return Math.ceil(context.measureText(text).width) + 1;
      },
      lineHeight: 1.1 * size,
      cellHeight: 1.1 * size,
      // The room around a label, and between boxes, which large text needs no more of.
      pad: 0.5 * Math.min(size, 22),
      // Room between rows for the arrows' bends and heads, which large text needs no more of.
      head: 0.45 * Math.min(size, 22),
      rowGap: Math.min(size, 22),
      rowWidth: Math.max(view.width, 8 * size),
    };
  }

  // A label of n lines and the room above and below it.
  function labelHeight(drawing, n) {
    return 0.4 * drawing.size + n * drawing.lineHeight;
  }

  // The widths of a box's cells: a name's for a named pointer, a square for a list's place.
  function cellsOf(drawing, box) {
    var size = drawing.size;
    if (box.frame || box.statics || namesOf(box).length) {
      return namesOf(box).map(function(name) {
        return drawing.widthOf(name) + 0.4 * size;
      });
    }
    var state = drawing.view.state(box.object) || {};
    var places = Math.max((state.items || []).length, state.capacity || 0);
    return Array.apply(null, Array(box.ghost ? 0 : places)).map(function() {
      return size;
    });
  }

  // A line of a label as lines that the room holds, broken after a blank, or after a "<" or a "," of
  // a type's name, where it has them.
  function wrapped(drawing, line, room) {
    var lines = [''];
    line.replace(/([<, ])/g, '$1\n').split('\n').forEach(function(piece) {
      var last = lines[lines.length - 1];
      if (last && drawing.widthOf(last + piece) > room) {
        lines.push(piece);
      } else {
        lines[lines.length - 1] = last + piece;
      }
    });
    return lines;
  }

  // A box's label, cells and size, and where the boxes inside it stand in it, in rows as wide as the
  // room it has.
  function measure(drawing, box, room) {
    var pad = drawing.pad;
    var size = drawing.size;
    box.label = labelOf(drawing.run, drawing.view, box);
    box.cells = cellsOf(drawing, box);
    if (box.contents.length) {
      box.label = [box.label.join(' ')];
    }
    box.label = [].concat.apply([], box.label.map(function(line) {
      return wrapped(drawing, line, room - 2 * pad - 2);
    }));
    var cells = box.cells.reduce(function(sum, width) {
      return sum + width;
    }, 0);
    var labelWidth = box.labelWidth = Math.max.apply(null, box.label.map(drawing.widthOf));
    // A one-line label and its cells side by side, where the row has the room. An object's members
    // are drawn only so, as the text of an item is where the room holds it: the words name them
    // always.
    box.inline = box.cells.length > 0 && box.label.length === 1 && labelWidth + cells + 3 * pad <= room - 2;
    if (!box.frame && namesOf(box).length && !box.inline) {
      box.unnamed = true;
      box.cells = [];
    }
    var cellsHeight = rowsOfCells(drawing, box, room);
    box.width = box.inline ? labelWidth + cells + 3 * pad :
        Math.max(labelWidth + 2 * pad, box.widestCells + 2 * pad, 2.5 * size);
    box.height = box.inline ? Math.max(labelHeight(drawing, 1), drawing.cellHeight + 0.5 * size) :
        labelHeight(drawing, box.label.length) + (box.cells.length ? cellsHeight + 0.25 * size : 0);
    // Its label and cells, above what it holds.
    box.head = box.height;
    placeContents(drawing, box, room);
  }

  // A box's cells below its label in as many rows as the room needs (box.cellRows, each the cells'
  // places, and box.widestCells, the width of the widest row): the height of the rows.
  function rowsOfCells(drawing, box, room) {
    box.cellRows = [[]];
    var rowOfCells = 0;
    box.cells.forEach(function(width, cell) {
      if (!box.inline && rowOfCells > 0 && rowOfCells + width + 2 * drawing.pad > room - 2) {
        box.cellRows.push([]);
        rowOfCells = 0;
      }
      box.cellRows[box.cellRows.length - 1].push(cell);
      rowOfCells += width;
    });
    box.widestCells = Math.max.apply(null, box.cellRows.map(function(cellsOfRow) {
      return cellsOfRow.reduce(function(sum, cell) {
        return sum + box.cells[cell];
      }, 0);
    }));
    return box.cellRows.length * drawing.cellHeight + (box.cellRows.length - 1) * 0.2 * drawing.size;
  }

  // Where the boxes inside a box stand in it (each inner.at), below its label in rows as wide as the
  // room, and the box as large as they need.
  function placeContents(drawing, box, room) {
    var pad = drawing.pad;
    var x = pad;
    var y = box.height;
    var tallest = 0;
    box.contents.forEach(function(key) {
      var inner = drawing.graph.boxes[key];
      measure(drawing, inner, room - 2 * pad);
      if (x > pad && x + inner.width + pad > room - 2) {
        x = pad;
        y += tallest + pad;
        tallest = 0;
      }
      inner.at = [x, y];
      x += inner.width + pad;
      tallest = Math.max(tallest, inner.height);
      box.width = Math.max(box.width, x);
      box.height = Math.max(box.height, y + tallest + pad);
    });
  }

  // The boxes that stand on their own, measured, in rows by depth, each at its x: a box goes on into
  // the row before it where that has the room, holds no frame if it is none, and holds nothing that
  // an arrow joins it to, or what is inside it.
  function rowsOf(drawing) {
    var graph = drawing.graph;
    var within = function(key) {
      return graph.boxes[key].contents.reduce(function(keys, inner) {
        return keys.concat(within(inner));
      }, [key]);
    };
    var joined = function(one, other) {
      var ones = within(one);
      var others = within(other);
      return graph.arrows.some(function(arrow) {
        return ones.indexOf(arrow.from) >= 0 && others.indexOf(arrow.to) >= 0 ||
            others.indexOf(arrow.from) >= 0 && ones.indexOf(arrow.to) >= 0;
      });
    };
    var rows = [];
    var row = [];
    var x = 0;
    graph.order.filter(function(key) {
      return graph.boxes[key].inside === undefined;
    }).sort(function(one, other) {
      return graph.boxes[one].depth - graph.boxes[other].depth || graph.order.indexOf(one) - graph.order.indexOf(other);
    }).forEach(function(key) {
      var box = graph.boxes[key];
      measure(drawing, box, drawing.rowWidth);
      var full = x + box.width > drawing.rowWidth - 2;
      if (row.length && (full || !box.frame !== !row[0].frame || row.some(function(other) {
        return joined(other.key, key);
      }))) {
        rows.push(row);
        row = [];
        x = 0;
      }
      box.x = x;
      row.push(box);
      x += box.width + drawing.pad;
    });
    return row.length ? rows.concat([row]) : rows;
  }

  // A box where it stands, with the boxes inside it.
  function drawBox(drawing, box, x, y) {
    var view = drawing.view;
    var graph = drawing.graph;
    var size = drawing.size;
    box.x = x;
    box.y = y;
    var classes = [box.frame || box.statics ? 'frame' : 'box'];
    if (box.ghost) {
      classes.push('freed');
    }
    if (box.object !== undefined && view.isNew(box.object)) {
      classes.push('new');
    }
    if (box.object !== undefined && !box.ghost && view.isGoing(box.object)) {
      classes.push('going');
    }
    if (arrayGoing(view, box)) {
      classes.push('array-going');
    }
    var group = shape('g', {class: classes.join(' ')});
    if (box.object !== undefined) {
      // The object, and the boxes whose arrows point at it, as a reader follows them.
      group.dataset.object = box.object;
      group.dataset.heldBy = graph.arrows.filter(function(arrow) {
        return arrow.to === box.key;
      }).map(function(arrow) {
        return arrow.from;
      }).sort().join(' ');
    }
    group.append(shape('rect', {x: x + 1, y: y, width: box.width, height: box.height, rx: 0.3 * size}));
    var textY = y + (box.inline ? (box.head - labelHeight(drawing, 1)) / 2 : 0) + 1.0 * size;
    box.label.forEach(function(text, i) {
      group.append(shape('text', {x: x + 1 + drawing.pad, y: textY + i * drawing.lineHeight}, text));
    });
    drawCells(drawing, group, box);
    drawing.svg.append(group);
    box.contents.forEach(function(key) {
      var inner = graph.boxes[key];
      drawBox(drawing, inner, x + inner.at[0], y + inner.at[1]);
    });
  }

  // A box's cells, a pointer's with its name, a list's place filled or empty; and where each cell's
  // arrow begins (box.cellAt).
  function drawCells(drawing, group, box) {
    var size = drawing.size;
    var pad = drawing.pad;
    var cellHeight = drawing.cellHeight;
    var rowsHeight = box.cellRows.length * cellHeight + (box.cellRows.length - 1) * 0.2 * size;
    var cellsTop = box.inline ? box.y + (box.head - cellHeight) / 2 : box.y + box.head - rowsHeight - 0.3 * size;
    var state = box.object !== undefined ? drawing.view.state(box.object) || {} : {};
    var named = namesOf(box);
    box.cellAt = [];
    box.cellRows.forEach(function(cellsOfRow, r) {
      var cellX = box.x + 1 + pad + (box.inline ? box.labelWidth + pad : 0);
      var cellY = cellsTop + r * (cellHeight + 0.2 * size);
      cellsOfRow.forEach(function(cell) {
        var width = box.cells[cell];
        var filled = named.length > 0 || cell < (state.items || []).length;
        group.append(shape('rect', {class: named.length ? 'cell named' : filled ? 'cell' : 'cell empty', x: cellX,
                                    y: cellY, width: width, height: cellHeight}));
        if (named.length) {
          group.append(shape('text', {class: 'name', x: cellX + 0.2 * size, y: cellY + cellHeight - 0.3 * size},
                             named[cell]));
        }
        box.cellAt[cell] = [cellX + width / 2, cellY + cellHeight / 2];
        cellX += width;
      });
    });
  }

  // An arrow from its cell, or the bottom of its box, into the top of the box it points at, its head
  // drawn there, pointing down; or into the bottom of a box above it, as a frame's pointer reaches a
  // variable of a frame before it, pointing up.
  function drawArrow(drawing, arrow) {
    var from = drawing.graph.boxes[arrow.from];
    var to = drawing.graph.boxes[arrow.to];
    var head = drawing.head;
    var cell = arrow.cell !== undefined && from.cellAt[arrow.cell];
    var x1 = cell ? cell[0] : from.x + from.width / 2;
    var y1 = cell ? cell[1] : from.y + from.height;
    var x2 = to.x + 1 + to.width / 2;
    var up = to.y + to.height < y1 ? -1 : 1;
    var y2 = up < 0 ? to.y + to.height : to.y;
    var kind = arrow.kind;
    var bend = up * Math.max(up * (y2 - y1) / 2, 2 * drawing.size);
    var line = 'M' + x1 + ',' + y1 + ' C' + x1 + ',' + (y1 + bend) + ' ' + x2 + ',' + (y2 - bend) + ' ' + x2 + ',' +
        (y2 - up * head);
    var tip = 'M' + (x2 - head) + ',' + (y2 - up * 1.6 * head) + ' L' + x2 + ',' + y2 + ' L' + (x2 + head) + ',' +
        (y2 - up * 1.6 * head) + ' z';
    drawing.svg.append(shape('path', {class: 'arrow ' + kind, d: line}), shape('path', {class: 'head ' + kind, d: tip}));
  }

  // The picture in words: each frame with its pointers, each object with the arrows from it.
  function tell(run, view, graph) {
    // An arrow in words, by what it is drawn as; a frame's own list keeps its items in its array.
    var arrowWords = function(arrow) {
      return (arrow.kind === 'owns' && arrow.holds ? 'keeps its items in' :
              {dangles: 'dangles at', owns: 'owns', points: 'points at'}[arrow.kind]) + ' the ' + nameOf(arrow.to);
    };
    // The places of a list's array past its items, as the list's cells draw them empty: [the first of
    // them, "place 4 is empty"].
    var emptyPlaces = function(box) {
      var state = !box.ghost && view.state(box.object) || {};
      var first = (state.items || []).length + 1;
      var last = state.capacity || 0;
      return [first - 1, last < first ? '' : last === first ? 'place ' + first + ' is empty' :
          'places ' + first + (last === first + 1 ? ' and ' : ' to ') + last + ' are empty'];
    };
    var nameOf = function(key) {
      var box = graph.boxes[key];
      return (box.ghost ? 'freed ' : '') + view.name(box.object);
    };
    var said = graph.order.map(function(key) {
      var box = graph.boxes[key];
      var out = graph.arrows.filter(function(arrow) {
        return arrow.from === key;
      });
      var words = box.frame ? 'the frame of ' + box.frame.name : box.statics ? 'static storage' :
          nameOf(key) + (view.isNew(box.object) ? ' (new)' : '') + (!box.ghost && view.isGoing(box.object) ? ' (going)' : '') +
          (arrayGoing(view, box) ? ' (its array going)' : '');
      var named = box.frame ? box.frame.pointers : box.ghost || box.statics ? [] : box.members;
      // A list's cells: the places of its array or its blocks, or its nodes.
      var cellWord = keepsNodes(run.objects, box.object !== undefined && !box.ghost && view.state(box.object) || {}) ?
          'node ' : 'place ';
      var pointers = box.frame || box.statics || named.length ? named.map(function(pointer, cell) {
        var arrow = out.filter(function(candidate) {
          return candidate.cell === cell;
        })[0];
        return pointer.name + (pointer.to === null ? ' is a null pointer' :
                               !arrow ? ' points into what its holder keeps' : ' ' + arrowWords(arrow));
      }).concat(out.filter(function(arrow) {
        return arrow.cell === undefined;
      }).map(arrowWords)) : out.map(function(arrow) {
        return [arrow.cell, (arrow.cell !== undefined ? cellWord + (arrow.cell + 1) + ' ' : '') + arrowWords(arrow)];
      }).concat(((!box.ghost && view.state(box.object) || {}).items || []).map(function(item, place) {
        return [place, item === null ? cellWord + (place + 1) + ' is a null pointer' : ''];
      }), [emptyPlaces(box)]).filter(function(said) {
        return said[1];
      }).sort(function(one, other) {
        return (one[0] === undefined ? -1 : one[0]) - (other[0] === undefined ? -1 : other[0]);
      }).map(function(said) {
        return said[1];
      });
      var holds = box.contents.length ? ' holds ' + box.contents.map(function(inner) {
        var object = run.objects[graph.boxes[inner].object];
        return (object.variable ? 'the variable ' + object.variable + ', ' : '') +
            (object.static ? 'the static ' + object.static + ', ' : '') + 'the ' + nameOf(inner);
      }).join(', ') : '';
      return words + holds + (pointers.length ? ': ' + pointers.join(', ') : '');
    });
    return said.length ? said.join('; ') + '.' : 'Nothing of the program\u2019s runs.';
  }

  // Whether an object is a block that the standard library takes, storage, a container's node or a
  // control block, not one that a new expression makes for an object of a class: drawn with its bytes.
  function isStorage(object) {
    return /^(storage|node|control block)$/.test(object.type);
  }

  // Whether a list keeps each of its items in a node of its own, as a std::list and a std::map do,
  // where a std::deque keeps many in a block.
  function keepsNodes(objects, state) {
    return !!state.nodes && state.nodes.every(function(node) {
      return objects[node].type === 'node';
    });
  }

  return {draw: draw, isStorage: isStorage, keepsNodes: keepsNodes};
})();
