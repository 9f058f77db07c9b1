// Seals a WebAssembly module for the program's own check (web/module_integrity.cpp): appends a
// custom section "hanvelo_sum" holding the marker "HANVELO-SUM:" and the CRC-32 (little-endian)
// of every byte before the sum. Browsers skip custom sections, so the sealed module runs as
// before. Sealing a sealed module changes nothing.
//   node seal_module.mjs MODULE.wasm
import { readFileSync, writeFileSync } from 'node:fs';

const NAME = Buffer.from('hanvelo_sum');
const MARKER = Buffer.from('HANVELO-SUM:');
const RECORD_SIZE = MARKER.length + 4;

const table = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = table[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

const path = process.argv[2];
const module = readFileSync(path);
if (module.length < 8 || module.readUInt32BE(0) !== 0x0061736d) {
    console.error(`${path} is not a WebAssembly module`);
    process.exit(1);
}
// Section id 0, the size of what follows and the name's length: one LEB128 byte each.
const header = Buffer.concat([Buffer.from([0, 1 + NAME.length + RECORD_SIZE, NAME.length]), NAME]);
const end = module.length - RECORD_SIZE;
if (end >= header.length && module.subarray(end - header.length, end).equals(header) &&
    module.subarray(end, end + MARKER.length).equals(MARKER)) {
    process.exit(0);  // sealed already
}
const body = Buffer.concat([module, header, MARKER]);
const sum = Buffer.alloc(4);
sum.writeUInt32LE(crc32(body));
writeFileSync(path, Buffer.concat([body, sum]));
