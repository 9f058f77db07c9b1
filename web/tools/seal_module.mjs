// Ends a WebAssembly module with an empty-looking custom section, "hanvelo-sum", whose 16 bytes
// of content the integrity trailer tool then appends (its marker and the CRC-32 of everything
// before it). Browsers skip custom sections, so the sealed module runs as before, and the
// program's own check finds the trailer at the end of the bytes it was loaded from.
//   node seal_module.mjs MODULE.wasm
import { readFileSync, writeFileSync } from 'node:fs';

const TRAILER_SIZE = 16;  // "HANVELO-SUM:" and the CRC-32
const name = Buffer.from('hanvelo-sum');
const path = process.argv[2];
const module = readFileSync(path);
if (module.readUInt32BE(0) !== 0x0061736d) {
    console.error(`${path} is not a WebAssembly module`);
    process.exit(1);
}
// Section id 0, then the section size and the name's length (each fits one LEB128 byte).
const header = Buffer.concat([Buffer.from([0, 1 + name.length + TRAILER_SIZE, name.length]), name]);
const tail = module.subarray(module.length - TRAILER_SIZE - header.length, module.length - TRAILER_SIZE);
if (tail.equals(header)) process.exit(0);  // sealed already
writeFileSync(path, Buffer.concat([module, header]));
