// A static file server for the web page's folder on 127.0.0.1 (a free port), for the browser
// tests and measurements. Serves files as they are, like any static web host, in one of these
// ways (options.way):
//   'no-store'  Cache-Control: no-store on every answer (the default: no browser cache at all)
//   'static'    as most static hosts and python's http.server: Last-Modified from the file's
//               time, If-Modified-Since answered with 304, no Cache-Control
//   'gzip'      as 'static', and the .gz files sent as their content with
//               Content-Encoding: gzip, which the browser decodes on the way
// setRoot() serves another folder from then on (a new deployment at the same address); close()
// ends every connection.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.gz': 'application/gzip',
                '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

export function serveSite(root, { way = 'no-store' } = {}) {
    let folder = root;
    const log = [];  // [path, status] of every request
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
        let stat = null;
        try {
            if (file.startsWith(normalize(folder) + sep)) stat = statSync(file);
        } catch {}
        if (!stat?.isFile()) {
            log.push([path, 404]);
            response.writeHead(404).end();
            return;
        }
        const headers = {};
        let type = TYPES[extname(file)] ?? 'application/octet-stream';
        if (way === 'no-store') {
            headers['Cache-Control'] = 'no-store';
        } else {
            const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
            headers['Last-Modified'] = modified.toUTCString();
            const since = Date.parse(request.headers['if-modified-since'] ?? '');
            if (!Number.isNaN(since) && modified.getTime() <= since) {
                log.push([path, 304]);
                response.writeHead(304, headers).end();
                return;
            }
            if (way === 'gzip' && file.endsWith('.gz')) {
                headers['Content-Encoding'] = 'gzip';
                type = TYPES[extname(file.slice(0, -3))] ?? 'application/octet-stream';
            }
        }
        headers['Content-Type'] = type;
        headers['Content-Length'] = stat.size;
        log.push([path, 200]);
        response.writeHead(200, headers);
        createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        resolve({
            url: `http://127.0.0.1:${server.address().port}/`,
            log,
            setRoot: (dir) => { folder = dir; },
            close: () => {
                server.close();
                server.closeAllConnections();
            },
        });
    }));
}
