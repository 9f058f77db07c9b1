// The page as a host serves it: a host that sends the .gz files with Content-Encoding: gzip; a
// new deployment while the browser's cache still holds the old one's files (a host with
// Last-Modified and no Cache-Control, as most static hosts); the page started offline after one
// visit, from its service worker; and a new deployment replacing the one the worker kept.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './browser.mjs';
import { check, pixel, waitFor } from './harness.mjs';
import { serveSite } from './serve.mjs';

const makePage = join(dirname(fileURLToPath(import.meta.url)), '../../web/tools/make_page.mjs');

// The same build deployed again as another deployment: every page file made anew with a stamp,
// so that the scripts' names differ from the first deployment's.
function redeploy(siteDir, stamp) {
    const made = JSON.parse(readFileSync(join(siteDir, '..', 'site-files.json'), 'utf8'));
    const dir = mkdtempSync(join(tmpdir(), 'hanvelo-deployment-'));
    execFileSync('node', [makePage, ...made.args, '--stamp', stamp, '--site', dir]);
    return dir;
}
const stampOf = (page) => page.evaluate(() => document.querySelector('meta[name=hanvelo-stamp]').content);
// The title screen drawn: its light-red frame and white page.
async function titleShown(page) {
    const started = await page.evaluate(() => typeof HanveloPage === 'object' && HanveloPage.firstFrame !== null)
        .catch(() => false);
    return started && (await pixel(page, 2, 2)) === '#FF5555' && (await pixel(page, 20, 250)) === '#FFFFFF';
}

// The first visit: the title screen, and the service worker in control of the page.
async function firstVisit(page, server) {
    await page.goto(server.url);
    await waitFor(page, 'the title screen', () => titleShown(page), 10000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, 'the worker in control', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
}

export async function deploymentTests({ siteDir, shotsDir, run }) {
    const scratch = [];
    const step = (name, body) => run.step(name, body);
    try {
        await step('a host that sends the .gz files with Content-Encoding: gzip: the page starts', async () => {
            const server = await serveSite(siteDir, { way: 'gzip' });
            const browser = await launchBrowser({ serviceWorkers: 'block' });
            try {
                await browser.page.goto(server.url);
                await waitFor(browser.page, 'the title screen', () => titleShown(browser.page), 10000);
                check(server.log.some(([path]) => path.endsWith('.wasm.gz')), 'the module was not asked for');
            } finally {
                await browser.close();
                server.close();
            }
        });

        await step('a new deployment while the browser\'s cache holds the old files: the new page starts', async () => {
            // The first deployment's files ten days old: the browser keeps them for a day
            // without asking; its index.html is new, as a host that was just written to has it.
            const old = mkdtempSync(join(tmpdir(), 'hanvelo-deployment-'));
            scratch.push(old);
            cpSync(siteDir, old, { recursive: true });
            const tenDaysAgo = new Date(Date.now() - 10 * 86400e3);
            for (const name of readdirSync(old)) if (name !== 'index.html') utimesSync(join(old, name), tenDaysAgo, tenDaysAgo);
            const fresh = redeploy(siteDir, 'second deployment');
            scratch.push(fresh);
            const server = await serveSite(old, { way: 'static' });
            const browser = await launchBrowser({ serviceWorkers: 'block' });
            const { page } = browser;
            try {
                await page.goto(server.url);
                await waitFor(page, 'the first deployment', () => titleShown(page), 10000);
                check((await stampOf(page)) === '', 'not the first deployment');
                server.setRoot(fresh);
                server.log.length = 0;
                await page.goto(`${server.url}?again`);
                await waitFor(page, 'the second deployment', async () => (await stampOf(page)) === 'second deployment' &&
                                                                          (await titleShown(page)), 10000);
                const status = await page.textContent('#status');
                check(!/nicht/.test(status), `status: ${status}`);
            } finally {
                await browser.close();
                server.close();
            }
        });

        await step('after one visit the page starts without a network, from its service worker', async () => {
            const server = await serveSite(siteDir, { way: 'static' });
            const browser = await launchBrowser();
            const { page } = browser;
            try {
                await firstVisit(page, server);
                server.close();  // no server any more
                await browser.context.setOffline(true);
                await page.reload();
                await waitFor(page, 'the title screen offline', () => titleShown(page), 10000);
                const fromWorker = await page.evaluate(() => HanveloPage.firstFrame);
                console.log(`     offline start from the service worker: first frame after ${fromWorker.toFixed(0)} ms`);
                await page.screenshot({ path: join(shotsDir, 'offline.png') });
            } finally {
                await browser.close();
                server.close();
            }
        });

        await step('a new deployment replaces the one the service worker kept, in one step', async () => {
            const second = redeploy(siteDir, 'worker deployment');
            scratch.push(second);
            const server = await serveSite(siteDir);
            const browser = await launchBrowser();
            const { page } = browser;
            try {
                await firstVisit(page, server);
                server.setRoot(second);
                await page.reload();  // the worker's copy first, then the new deployment
                await waitFor(page, 'the new deployment', async () =>
                    (await stampOf(page).catch(() => '')) === 'worker deployment' && (await titleShown(page)), 15000);
                const caches = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('hanvelo')));
                check(caches.length === 1, `caches: ${caches.join(', ')}`);
                // And offline again: the new deployment's files are the ones kept.
                server.close();
                await browser.context.setOffline(true);
                await page.reload();
                await waitFor(page, 'the new deployment offline', async () =>
                    (await stampOf(page).catch(() => '')) === 'worker deployment' && (await titleShown(page)), 10000);
            } finally {
                await browser.close();
                server.close();
            }
        });
    } finally {
        for (const dir of scratch) rmSync(dir, { recursive: true, force: true });
    }
}
