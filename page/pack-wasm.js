// Takes the WebAssembly out of a program's minified build, which emcc's SINGLE_FILE holds as base64 in
// one data URI, and packs it for the page: deflated by zopfli, whose deflate is some 6% smaller than
// zlib's at its best and as plain (deflate-raw, as the browser's DecompressionStream reads it), in
// base85 (base85.js, which the page's script holds too), for an element of its own; the build with the data URI left empty, from which console.js has
// the browser decode the packed bytes as it compiles them; and the WebAssembly itself in WASM, which
// zopfli reads.
// usage: node pack-wasm.js ZOPFLI BUILD.js PACKED-BUILD.js WASM PACKED-WASM.txt
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const base85 = vm.runInNewContext(fs.readFileSync(path.join(__dirname, 'base85.js'), 'utf8') + ';base85',
                                  {Uint8Array: Uint8Array});

const [zopfli, build, packedBuild, wasm, packedWasm] = process.argv.slice(2);
const script = fs.readFileSync(build, 'utf8');
const found = [...script.matchAll(/(data:application\/octet-stream;base64,)([A-Za-z0-9+/=]+)/g)];
if (found.length !== 1) {
  process.stderr.write(`pack-wasm.js: ${build} holds ${found.length} WebAssembly data URIs, where a page's build ` +
                       'holds one (SINGLE_FILE)\n');
  process.exit(1);
}
const [uri, prefix, base64] = found[0];
fs.writeFileSync(wasm, Buffer.from(base64, 'base64'));
// zopfli writes what it deflates to the file's name with .deflate after it.
childProcess.execFileSync(zopfli, ['--deflate', wasm], {stdio: ['ignore', 'ignore', 'inherit']});
const packed = fs.readFileSync(wasm + '.deflate');
fs.unlinkSync(wasm + '.deflate');
fs.writeFileSync(packedBuild, script.slice(0, found[0].index) + prefix + script.slice(found[0].index + uri.length));
fs.writeFileSync(packedWasm, base85.encode(packed));
