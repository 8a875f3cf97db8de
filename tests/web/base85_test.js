// page/base85.js, which packs a page's WebAssembly, on a table of byte strings: each of every length
// to two groups and a byte more, and a large one, written in five characters for four bytes, no "<"
// among them, and read back as they were, blanks around them or not.
// usage: node base85_test.js BASE85.js
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const vm = require('vm');

const base85 = vm.runInNewContext(fs.readFileSync(process.argv[2], 'utf8') + ';base85', {Uint8Array: Uint8Array});
const cases = [];
for (let length = 0; length <= 9; length++) {
  cases.push(Buffer.alloc(length, 0), Buffer.alloc(length, 0xff), crypto.randomBytes(length));
}
cases.push(Buffer.from([0x3c, 0x21, 0x2d, 0x2d]), crypto.randomBytes(100000));
const wrong = [];
cases.forEach(bytes => {
  const text = base85.encode(bytes);
  const length = Math.floor(bytes.length / 4) * 5 + (bytes.length % 4 ? bytes.length % 4 + 1 : 0);
  if (text.length !== length || /[^!-v]|</.test(text)) {
    wrong.push(`${bytes.length} bytes written as ${text.length} characters, ${JSON.stringify(text.slice(0, 20))}`);
  }
  ['', '\n'].forEach(blank => {
    const read = Buffer.from(base85.decode(blank + text + blank));
    if (!read.equals(bytes)) {
      wrong.push(`${bytes.length} bytes, ${bytes.toString('hex').slice(0, 16)}, read back as ${read.toString('hex').slice(0, 16)}`);
    }
  });
});
wrong.forEach(fault => console.log(fault));
console.log(wrong.length ? `${wrong.length} faults` : `${cases.length} byte strings written and read back`);
process.exitCode = wrong.length ? 1 : 0;
