// Debian's Chromium, headless, for the web page's tests and measurements: found as
// HANVELO_CHROMIUM, else chromium or chromium-browser on the PATH; a fresh profile that is
// removed again; no network of its own (updates, sync, QUIC); sound allowed without a gesture.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

function findChromium() {
    if (process.env.HANVELO_CHROMIUM) return process.env.HANVELO_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {}
    }
    throw new Error('no chromium on the PATH (set HANVELO_CHROMIUM)');
}

// Returns { context, page, close }; options go to the browser context (viewport, hasTouch, ...).
export async function launchBrowser(options = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'hanvelo-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--autoplay-policy=no-user-gesture-required'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root: no sandbox
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(), args, headless: true, ...options,
    });
    const page = context.pages()[0] ?? (await context.newPage());
    return {
        context, page,
        close: async () => {
            await context.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
