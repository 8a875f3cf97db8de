// The picture of a step of the lesson (lesson.js): the objects that the program holds on the heap
// at that moment, each a box, a list with a cell for each of its places, and an arrow from each
// pointer to what it points at: solid where the pointer's holder owns what it points at (the object
// whose destructor deletes it), dashed where it only points, and to a dashed box where what it
// points at is freed, a dangling pointer. What the step makes is marked new, what it frees or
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

  // The boxes of a moment and the arrows between them: view, what lesson.js knows of the step
  // ({alive, state, name, isNew, isGoing}), each by the index of its object.
  function layout(run, view) {
    var objects = run.objects;
    // Storage that an object holds (a list's array, a description's characters) is drawn with it.
    var heldBy = {};
    view.alive.forEach(function(index) {
      var state = view.state(index);
      if (state && state.storage !== undefined && state.storage !== null) {
        heldBy[state.storage] = index;
      }
    });
    var nodes = view.alive.filter(function(index) {
      return heldBy[index] === undefined;
    });
    var ghosts = [];
    var arrows = [];
    var target = function(index) {
      if (index === null || index === undefined || heldBy[index] !== undefined) {
        return null;
      }
      if (nodes.indexOf(index) < 0 && ghosts.indexOf(index) < 0) {
        ghosts.push(index);
      }
      return index;
    };
    nodes.forEach(function(index) {
      var state = view.state(index) || {};
      (state.items || []).forEach(function(item, cell) {
        if (target(item) !== null) {
          arrows.push({from: index, cell: cell, to: item});
        }
      });
      (state.points || []).forEach(function(point) {
        if (point !== index && target(point) !== null) {
          arrows.push({from: index, to: point});
        }
      });
    });
    var parentOf = function(index) {
      if (objects[index].in !== undefined) {
        return objects[index].in;
      }
      var into = arrows.filter(function(arrow) {
        return arrow.to === index;
      })[0];
      return into ? into.from : -1;
    };
    arrows.forEach(function(arrow) {
      var owner = objects[arrow.to].owner;
      arrow.owns = owner !== undefined && (owner === arrow.from || owner === parentOf(arrow.from));
      arrow.dangles = ghosts.indexOf(arrow.to) >= 0;
    });
    // Rows by depth: what nothing points at first, then what it points at.
    var all = nodes.concat(ghosts);
    var depth = {};
    all.forEach(function(index) {
      depth[index] = 0;
    });
    for (var pass = 0; pass < all.length; pass++) {
      arrows.forEach(function(arrow) {
        depth[arrow.to] = Math.max(depth[arrow.to], Math.min(depth[arrow.from] + 1, all.length));
      });
    }
    return {nodes: nodes, ghosts: ghosts, arrows: arrows, depth: depth, all: all};
  }

  // A box's label: its type, and its number or its size, short enough that a phone's row holds four.
  function labelOf(run, view, index) {
    var state = view.state(index) || {};
    var object = run.objects[index];
    if (state.number !== undefined) {
      return [object.type, String(state.number)];
    }
    return object.type === 'storage' ? ['storage', object.size + ' B'] : [object.type];
  }

  // The picture of a step, and the same in words: {svg, words}. view.size is the size of the text
  // around it, view.width the room it has, in CSS pixels.
  function draw(run, view) {
    var size = view.size;
    var charWidth = 0.62 * size;
    var lineHeight = 1.25 * size;
    var boxHeight = 2 * lineHeight + 0.6 * size;
    var cellWidth = 1.2 * size;
    var cellHeight = 0.9 * size;
    var pad = 0.5 * size;
    var rowGap = 2.2 * size;
    var rowWidth = Math.max(view.width, 12 * size);
    var graph = layout(run, view);
    var boxes = {};
    var rows = [];
    var widest = 0;
    var deepest = graph.all.reduce(function(most, index) {
      return Math.max(most, graph.depth[index]);
    }, 0);
    for (var level = 0; level <= deepest; level++) {
      var row = [];
      var x = 0;
      graph.all.filter(function(index) {
        return graph.depth[index] === level;
      }).forEach(function(index) {
        var label = labelOf(run, view, index).map(function(text, i) {
          return i === 0 && graph.ghosts.indexOf(index) >= 0 ? 'freed ' + text : text;
        });
        var cells = ((view.state(index) || {}).items || []).length;
        var capacity = Math.max(cells, (view.state(index) || {}).capacity || 0);
        var width = Math.max(Math.max.apply(null, label.map(function(text) {
          return text.length;
        })) * charWidth + 2 * pad, capacity * cellWidth + 2 * pad, 4 * size);
        if (x > 0 && x + width > rowWidth - 2) {
          rows.push(row);
          row = [];
          x = 0;
        }
        row.push({index: index, x: x, width: width, label: label, cells: cells, capacity: capacity});
        x += width + pad;
        widest = Math.max(widest, x - pad);
      });
      if (row.length) {
        rows.push(row);
      }
    }
    var svg = shape('svg', {class: 'picture', role: 'img', width: Math.ceil(widest) + 2, 'font-size': size});
    var height = 0;
    var y = 1;
    rows.forEach(function(row) {
      var tallest = 0;
      row.forEach(function(box) {
        var tall = boxHeight + (box.capacity ? cellHeight + 0.3 * size : 0);
        tallest = Math.max(tallest, tall);
        box.y = y;
        box.height = tall;
        boxes[box.index] = box;
        var classes = ['box'];
        if (graph.ghosts.indexOf(box.index) >= 0) {
          classes.push('freed');
        }
        if (view.isNew(box.index)) {
          classes.push('new');
        }
        if (view.isGoing(box.index)) {
          classes.push('going');
        }
        var group = shape('g', {class: classes.join(' ')});
        group.append(shape('rect', {x: box.x + 1, y: y, width: box.width, height: tall, rx: 0.3 * size}));
        box.label.forEach(function(text, i) {
          group.append(shape('text', {x: box.x + 1 + pad, y: y + (i + 1) * lineHeight}, text));
        });
        for (var cell = 0; cell < box.capacity; cell++) {
          group.append(shape('rect', {class: cell < box.cells ? 'cell' : 'cell empty',
                                      x: box.x + 1 + pad + cell * cellWidth, y: y + tall - cellHeight - 0.3 * size,
                                      width: cellWidth, height: cellHeight}));
        }
        svg.append(group);
        height = Math.max(height, y + tall + 1);
      });
      y += tallest + rowGap;
    });
    graph.arrows.forEach(function(arrow) {
      var from = boxes[arrow.from];
      var to = boxes[arrow.to];
      var x1 = arrow.cell !== undefined ? from.x + 1 + pad + (arrow.cell + 0.5) * cellWidth : from.x + from.width / 2;
      var y1 = arrow.cell !== undefined ? from.y + from.height - 0.3 * size - cellHeight / 2 : from.y + from.height;
      var x2 = to.x + 1 + to.width / 2;
      var y2 = to.y;
      var kind = arrow.dangles ? 'dangles' : arrow.owns ? 'owns' : 'points';
      var bend = Math.max((y2 - y1) / 2, 2 * size);
      var head = 0.45 * size;
      // Into the top of the box it points at, its head drawn there, pointing down.
      svg.append(shape('path', {class: 'arrow ' + kind, d: 'M' + x1 + ',' + y1 + ' C' + x1 + ',' + (y1 + bend) + ' ' +
                                                            x2 + ',' + (y2 - bend) + ' ' + x2 + ',' + (y2 - head)}),
                 shape('path', {class: 'head ' + kind, d: 'M' + (x2 - head) + ',' + (y2 - 1.6 * head) + ' L' + x2 + ',' +
                                                          y2 + ' L' + (x2 + head) + ',' + (y2 - 1.6 * head) + ' z'}));
    });
    svg.setAttribute('height', height);
    svg.setAttribute('viewBox', '0 0 ' + (Math.ceil(widest) + 2) + ' ' + height);
    return {svg: svg, words: tell(run, view, graph)};
  }

  // The picture in words: each box, and each arrow from it.
  function tell(run, view, graph) {
    if (graph.all.length === 0) {
      return 'Nothing of the program\u2019s is on the heap.';
    }
    return graph.all.map(function(index) {
      var name = view.name(index);
      var out = graph.arrows.filter(function(arrow) {
        return arrow.from === index;
      });
      var said = (graph.ghosts.indexOf(index) >= 0 ? 'freed ' : '') + name +
          (view.isNew(index) ? ' (new)' : '') + (view.isGoing(index) ? ' (going)' : '');
      if (out.length) {
        said += ': ' + out.map(function(arrow) {
          return (arrow.cell !== undefined ? 'place ' + (arrow.cell + 1) + ' ' : '') +
              (arrow.dangles ? 'dangles at the freed ' : arrow.owns ? 'owns ' : 'points at ') + view.name(arrow.to);
        }).join(', ');
      }
      return said;
    }).join('; ') + '.';
  }

  return {draw: draw};
})();
