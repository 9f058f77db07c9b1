// Writes the web page into BUILD/site: the module and its data package gzip-compressed (the page
// unpacks them itself, so any static web host serves them as they are), the scripts, and
// index.html with the Subresource Integrity hash of every file it loads.
//   node make_page.mjs WEB_SOURCE_DIR BUILD_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [source, build] = process.argv.slice(2);
const site = join(build, 'site');
mkdirSync(site, { recursive: true });

const integrity = (bytes) => 'sha384-' + createHash('sha384').update(bytes).digest('base64');
const files = {};
function put(name, bytes) {
    writeFileSync(join(site, name), bytes);
    files[name] = { size: bytes.length, integrity: integrity(bytes) };
}
// mtime 0 in the gzip header: the same build gives the same bytes, and the same hashes.
const gzip = (bytes) => gzipSync(bytes, { level: 9 });

put('hanvelo.wasm.gz', gzip(readFileSync(join(build, 'hanvelo.wasm'))));
put('hanvelo.data.gz', gzip(readFileSync(join(build, 'hanvelo.data'))));
put('hanvelo.js', readFileSync(join(build, 'hanvelo.js')));
put('hanvelo_page.js', readFileSync(join(source, 'hanvelo_page.js')));

let page = readFileSync(join(source, 'index.html'), 'utf8');
for (const [name, file] of Object.entries(files)) page = page.replaceAll(`@${name}@`, file.integrity);
if (/@[\w.]+@/.test(page)) {
    console.error(`index.html: a hash was not filled in: ${page.match(/@[\w.]+@/)[0]}`);
    process.exit(1);
}
writeFileSync(join(site, 'index.html'), page);
writeFileSync(join(build, 'site-files.json'), JSON.stringify(files, null, 2) + '\n');
