// The page's service worker: keeps the files of one deployment, so that the page starts without
// a network after one visit and can be added to the home screen. The build writes the list of
// files and the deployment's version into it (web/tools/make_page.mjs); a new deployment is a
// new worker text, which the browser finds when it checks for updates: the new worker fetches
// all of its files past the browser's HTTP cache, takes over at once and removes the old cache,
// so that a deployment is replaced in one step and never mixed with another.
'use strict';

const VERSION = '@version@';
const FILES = "@files@";
// Caches are shared by the whole origin: each page folder has caches of its own.
const PREFIX = `hanvelo ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        await cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

// The page itself (the folder, index.html, with or without a query) and its files come from the
// cache; anything else goes to the network as without a worker.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    const rest = url.pathname.slice(scope.pathname.length);
    const name = rest === '' || rest === 'index.html' ? './' : rest;
    if (!FILES.includes(name)) return;
    event.respondWith((async () => {
        const kept = await caches.match(new URL(name, scope).href, { cacheName: CACHE });
        return kept ?? fetch(request);
    })());
});
