// The C library's fd_write, in place of Emscripten's, which would write standard output and error
// a line at a time through console.log, lose a last line that has no line end, and report no
// failure. Here each write goes to the program's console (console.js) whole and at once, and a
// failed one returns its error, which the C library puts in errno as it would on Linux.
mergeInto(LibraryManager.library, {
  fd_write__deps: ['$ERRNO_CODES'],
  // What the C library still holds in its buffers at the exit, once the destructors of the static
  // objects have run, is written then, as a native exit writes it; in place of Emscripten's own flush
  // at the exit, which goes with its fd_write.
  fd_write__postset: function() {
    addAtExit('___stdio_exit()');
  },
  fd_write__sig: 'iiiii',
  fd_write: function(fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) {
      return ERRNO_CODES.EBADF;
    }
    var pieces = [];
    var size = 0;
    for (var i = 0; i < iovcnt; i++) {
      var base = HEAPU32[(iov + i * 8) >> 2];
      var length = HEAPU32[(iov + i * 8 + 4) >> 2];
      pieces.push(HEAPU8.slice(base, base + length));
      size += length;
    }
    var bytes = new Uint8Array(size);
    var offset = 0;
    pieces.forEach(function(piece) {
      bytes.set(piece, offset);
      offset += piece.length;
    });
    // The console names a failure as Node.js does ('ENOSPC'); none is null.
    var failure = webConsole.write(fd, bytes);
    if (failure !== null) {
      return ERRNO_CODES[failure] || ERRNO_CODES.EIO;
    }
    HEAPU32[pnum >> 2] = size;
    return 0;
  },
});
