// Writes the web page into BUILD/site, one deployment that any static web host serves as it is:
//   index.html              the page (the only name besides sw.js that stays the same)
//   sw.js                   the service worker: keeps this deployment's files for offline use
//   hanvelo_page.<h>.js     the page script
//   hanvelo.<h>.js.gz       the module's glue code, gzip-compressed
//   hanvelo.<h>.wasm.gz     the module, gzip-compressed
//   hanvelo.<h>.data.gz     the data package, its stroke records field by field (see below),
//                           gzip-compressed
//   hanvelo.<h>.webmanifest and icon-<size>.<h>.png: the web app manifest and its icons
// Every other name carries the first 12 hex digits of its content's SHA-256 (<h>), so that a new
// index.html never meets an older file of the same name in a cache. The page unpacks the .gz
// files itself and checks each against the SHA-256 of its unpacked content, whether the host
// sends the packed bytes or decodes them on the way (Content-Encoding: gzip).
//
//   node make_page.mjs WEB_SOURCE_DIR BUILD_DIR ICON.png... [--stamp TEXT] [--site DIR]
// The icons are named hanvelo-<size>.png. A stamp (for tests: a second deployment of the same
// build) is written into the page and its scripts; --site writes the page there instead of
// BUILD_DIR/site. BUILD_DIR/site-files.json tells the names, sizes and the arguments.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const option = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : null;
};
const stamp = option('--stamp') ?? '';
const siteOption = option('--site');
const [source, build, ...iconFiles] = args;
const site = siteOption ?? join(build, 'site');
rmSync(site, { recursive: true, force: true });  // only this deployment's files in the folder
mkdirSync(site, { recursive: true });

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const sri = (bytes) => 'sha384-' + createHash('sha384').update(bytes).digest('base64');
// mtime 0 in the gzip header: the same build gives the same bytes, and the same names.
const gzip = (bytes) => gzipSync(bytes, { level: 9 });
const stamped = (text) => (stamp ? `// ${stamp}\n${text}` : text);

const sizes = {};  // name as served -> bytes, for the figures
function put(base, extension, bytes) {
    const name = `${base}.${sha256(bytes).slice(0, 12)}.${extension}`;
    writeFileSync(join(site, name), bytes);
    sizes[name] = bytes.length;
    return name;
}

// The stroke files in the data package are sequences of 592-byte records: a 512-byte bitmap
// in eight bands of 64 rows, then 40 x and 40 y coordinates (0 to 63, ended by 255s). Stored
// record by record, gzip finds little to share between a bitmap and the coordinates around it,
// and most bands of a stroke's bitmap are empty. The package therefore carries each stroke file
// field by field: for every band of every record its first row and its number of rows less one
// (255, 255 for an empty band), then the rows of the bands that are not empty, then all x lists,
// then all y lists, each coordinate after the first as the zigzag-coded step from the one before
// (0 to 126; 255 stays 255) -- about 30 % fewer bytes. The page puts the records back together
// before it checks the package's SHA-256, so the check still covers the very bytes the program
// reads. Only records of that form are rearranged: anything else leaves the package as it is.
const RECORD = 592, BITMAP = 512, POINTS = 40, BAND = 64;
function strokeRanges(glue, content) {
    const listed = glue.match(/loadPackage\((\{"files":.*?\})\)/)?.[1];
    if (!listed) return [];
    const ranges = JSON.parse(listed).files.filter((f) => /\.(CHR|SIM)$/.test(f.filename))
        .map((f) => [f.start, f.end]).sort((x, y) => x[0] - y[0]);
    const plainPath = (list) => {
        const end = list.indexOf(255);
        const points = end < 0 ? list : list.subarray(0, end);
        return points.every((v) => v < 64) && (end < 0 || list.subarray(end).every((v) => v === 255));
    };
    let before = 0;
    for (const [start, end] of ranges) {
        if (start < before || (end - start) % RECORD !== 0 || end > content.length) return [];
        for (let at = start; at < end; at += RECORD)
            for (const field of [BITMAP, BITMAP + POINTS])
                if (!plainPath(content.subarray(at + field, at + field + POINTS))) return [];
        before = end;
    }
    return ranges;
}
function byField(content, ranges) {
    const parts = [];
    const zigzag = (step) => (step >= 0 ? 2 * step : -2 * step - 1);
    let from = 0;
    for (const [start, end] of ranges) {
        parts.push(content.subarray(from, start));
        const n = (end - start) / RECORD;
        const heads = Buffer.alloc(n * 16), rows = [], xs = Buffer.alloc(n * POINTS), ys = Buffer.alloc(n * POINTS);
        for (let r = 0; r < n; ++r) {
            const record = content.subarray(start + r * RECORD, start + (r + 1) * RECORD);
            for (let band = 0; band < 8; ++band) {
                const rowsOf = record.subarray(band * BAND, (band + 1) * BAND);
                const first = rowsOf.findIndex((v) => v !== 0);
                const last = BAND - 1 - [...rowsOf].reverse().findIndex((v) => v !== 0);
                const head = r * 16 + band * 2;
                if (first < 0) {
                    heads[head] = heads[head + 1] = 255;
                } else {
                    heads[head] = first;
                    heads[head + 1] = last - first;
                    rows.push(rowsOf.subarray(first, last + 1));
                }
            }
            for (const [field, list] of [[BITMAP, xs], [BITMAP + POINTS, ys]]) {
                for (let k = 0; k < POINTS; ++k) {
                    const v = record[field + k], before = record[field + k - 1];
                    list[r * POINTS + k] = k === 0 || v === 255 ? v : zigzag(v - before);
                }
            }
        }
        parts.push(heads, ...rows, xs, ys);
        from = end;
    }
    parts.push(content.subarray(from));
    return Buffer.concat(parts);
}

// The module's files, fetched and checked by the page script.
const modules = {};
const glueText = readFileSync(join(build, 'hanvelo.js'), 'utf8');
for (const [key, file, text] of [['js', 'hanvelo.js', true], ['wasm', 'hanvelo.wasm', false],
                                 ['data', 'hanvelo.data', false]]) {
    let content = readFileSync(join(build, file));
    if (text) content = Buffer.from(stamped(content.toString('utf8')));
    const strokes = key === 'data' ? strokeRanges(glueText, content) : [];
    const packed = gzip(strokes.length ? byField(content, strokes) : content);
    const [base, extension] = file.split('.');
    modules[key] = { file: put(base, `${extension}.gz`, packed), size: packed.length,
                     unpacked: content.length, sha256: sha256(content) };
    if (strokes.length) modules[key].strokes = strokes;
}

const icons = iconFiles.map((path) => {
    const size = Number(basename(path).match(/-(\d+)\.png$/)?.[1]);
    if (!size) throw new Error(`${path}: not an icon named hanvelo-<size>.png`);
    return { size, file: put(`icon-${size}`, 'png', readFileSync(path)) };
}).sort((a, b) => a.size - b.size);
const icon = (size) => {
    const found = icons.find((i) => i.size >= size) ?? icons[icons.length - 1];
    if (!found) throw new Error('no icons given');
    return found.file;
};

const manifest = put('hanvelo', 'webmanifest', Buffer.from(JSON.stringify({
    name: 'HANVELO – Chinesische Schriftzeichen schreiben',
    short_name: 'HANVELO',
    lang: 'de',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'landscape',
    background_color: '#000000',
    theme_color: '#000000',
    icons: icons.map((i) => ({ src: i.file, sizes: `${i.size}x${i.size}`, type: 'image/png' })),
}, null, 2) + '\n'));

const pageScript = Buffer.from(stamped(readFileSync(join(source, 'hanvelo_page.js'), 'utf8')));
const pageName = put('hanvelo_page', 'js', pageScript);

const fill = {
    'page.js': pageName,
    'page.js.sri': sri(pageScript),
    manifest,
    'icon.32': icon(32),
    'icon.180': icon(180),
    stamp,
    modules: JSON.stringify(modules),
};
let page = readFileSync(join(source, 'index.html'), 'utf8');
page = page.replace(/@([\w.]+)@/g, (all, key) => {
    if (!(key in fill)) throw new Error(`index.html: nothing to fill in for ${all}`);
    return fill[key];
});
writeFileSync(join(site, 'index.html'), page);
sizes['index.html'] = Buffer.byteLength(page);

// The service worker keeps exactly these files; its text changes with every deployment, which
// is how the browser learns of a new one.
const kept = ['./', ...Object.keys(sizes).filter((name) => name !== 'index.html').sort()];
const version = sha256(Buffer.from(kept.join('\n') + page)).slice(0, 16);
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
    .replace('@version@', version).replace('"@files@"', JSON.stringify(kept));
writeFileSync(join(site, 'sw.js'), worker);
sizes['sw.js'] = Buffer.byteLength(worker);

if (!siteOption) {
    const made = { version, modules, sizes, args: [source, build, ...iconFiles].map((a) => resolve(a)) };
    writeFileSync(join(build, 'site-files.json'), JSON.stringify(made, null, 2) + '\n');
}
