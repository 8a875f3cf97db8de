// Bytes as text for a page's element and back, five characters for four bytes where base64 takes
// five and a third (page/pack-wasm.js packs the program's WebAssembly so, and console.js reads it).
// Each group of four bytes is a number, most significant byte first, written in base 85 with the
// most significant digit first; a digit is the character of that place among the printable ones
// from "!" on without "<", which an element's text could not hold as "</script" or "<!--". A last
// group of n bytes, fewer than four, is written in its first n + 1 digits, as ASCII85 writes it.
var base85 = (function() {
  'use strict';
  var characterOf = function(digit) {
    return String.fromCharCode(digit + (digit < 27 ? 33 : 34));
  };
  var digitOf = function(code) {
    return code - (code < 60 ? 33 : 34);
  };
  return {
    encode: function(bytes) {
      var text = '';
      for (var at = 0; at < bytes.length; at += 4) {
        var count = Math.min(4, bytes.length - at);
        var value = 0;
        for (var i = 0; i < 4; i++) {
          value = value * 256 + (i < count ? bytes[at + i] : 0);
        }
        var digits = '';
        for (i = 0; i < 5; i++, value = Math.floor(value / 85)) {
          digits = characterOf(value % 85) + digits;
        }
        text += digits.slice(0, count + 1);
      }
      return text;
    },
    // The bytes of a text written so, whatever blanks stand around it; a last group is read with
    // the highest digit after it, which its bytes do not reach.
    decode: function(written) {
      var text = written.trim();
      var bytes = new Uint8Array(Math.floor(text.length / 5) * 4 + Math.max(text.length % 5 - 1, 0));
      for (var at = 0, out = 0; at < text.length; at += 5) {
        var value = 0;
        for (var i = 0; i < 5; i++) {
          value = value * 85 + (at + i < text.length ? digitOf(text.charCodeAt(at + i)) : 84);
        }
        for (i = 0; i < 4 && out < bytes.length; i++) {
          bytes[out++] = Math.floor(value / Math.pow(256, 3 - i)) % 256;
        }
      }
      return bytes;
    },
  };
})();
