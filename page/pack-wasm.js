// Takes the WebAssembly out of a program's minified build, which emcc's SINGLE_FILE holds as base64 in
// one data URI, and packs it for the page: deflated (deflate-raw, as the browser's DecompressionStream
// reads it), in base64, for an element of its own; the build with the data URI left empty, from which
// console.js has the browser decode the packed bytes as it compiles them.
// usage: node pack-wasm.js BUILD.js PACKED-BUILD.js PACKED-WASM.txt
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const [build, packedBuild, packedWasm] = process.argv.slice(2);
const script = fs.readFileSync(build, 'utf8');
const found = [...script.matchAll(/(data:application\/octet-stream;base64,)([A-Za-z0-9+/=]+)/g)];
if (found.length !== 1) {
  process.stderr.write(`pack-wasm.js: ${build} holds ${found.length} WebAssembly data URIs, where a page's build ` +
                       'holds one (SINGLE_FILE)\n');
  process.exit(1);
}
const [uri, prefix, base64] = found[0];
const packed = zlib.deflateRawSync(Buffer.from(base64, 'base64'), {level: 9});
fs.writeFileSync(packedBuild, script.slice(0, found[0].index) + prefix + script.slice(found[0].index + uri.length));
fs.writeFileSync(packedWasm, packed.toString('base64'));
