// A static file server for the web page's folder on 127.0.0.1 (a free port), for the browser
// tests and measurements. Serves files as they are, like any static web host.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.gz': 'application/gzip',
                '.wasm': 'application/wasm', '.json': 'application/json' };

export function serveSite(root) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        let ok = file.startsWith(normalize(root) + sep);
        try {
            ok = ok && statSync(file).isFile();
        } catch {
            ok = false;
        }
        if (!ok) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
                                  'Cache-Control': 'no-store' });
        createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    }));
}
