// The web page in headless Chromium, driven like a learner: the title screen's pixels; Enter, 1,
// Enter to the lesson menu; the first exercise, where the first character is traced stroke by
// stroke with pen and with touch input (each accepted stroke painted as the model stroke), a
// reversed stroke rejected with the warning tone, and the finished character's chime; the
// speaker's tones as scheduled on the audio clock against their lengths in the program; the
// screen print as a 4x PNG download; Esc back to the title and out, to the page that says the
// program has ended. Screenshots go to SHOTS_DIR.
//
//   node browser_test.mjs SITE_DIR DATA_DIR SHOTS_DIR
// Chromium: HANVELO_CHROMIUM, else chromium or chromium-browser on the PATH (tests/web/browser.mjs).
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { launchBrowser } from './browser.mjs';
import { deploymentTests } from './deployment.mjs';
import { check, countColour as countOf, firstCharacter, pixel as pixelOf, stepper, toneLengths,
         tones as tonesOf, toPage as toPageOf, waitFor as waitOn } from './harness.mjs';
import { serveSite } from './serve.mjs';
import { touchWalks } from './touch_walk.mjs';

const [siteDir, dataDir, shotsDir] = process.argv.slice(2);
if (!shotsDir) {
    console.error('usage: node browser_test.mjs SITE_DIR DATA_DIR SHOTS_DIR');
    process.exit(2);
}
mkdirSync(shotsDir, { recursive: true });

const started = Date.now();
const first = firstCharacter(dataDir);
const { strokeCount, strokePoints, strokeCells } = first;

const server = await serveSite(siteDir);
const browser = await launchBrowser({ acceptDownloads: true, viewport: { width: 800, height: 600 }, hasTouch: true });
const { context, page } = browser;
const problems = [];
page.on('pageerror', (e) => problems.push(e.message));

const cdp = await context.newCDPSession(page);
// The browser's own warnings about the page's loading (an unused preload, a failed file).
await cdp.send('Log.enable');
cdp.on('Log.entryAdded', ({ entry }) => {
    if (/preload|failed to load|integrity/i.test(entry.text)) problems.push(`browser: ${entry.text}`);
});
const run = stepper(shotsDir, () => page);
const step = run.step;
const pixel = (x, y) => pixelOf(page, x, y);
const countColour = (...a) => countOf(page, ...a);
const waitFor = (what, predicate, timeoutMs) => waitOn(page, what, predicate, timeoutMs);
const toPage = (x, y) => toPageOf(page, x, y);
const tones = () => tonesOf(page);
// A stroke through the browser's own input pipeline: the pen as a mouse-like pointer of type
// "pen", touch as touch points. Contact and release are held a moment, as a hand does (the
// program looks at the buttons between its polls).
async function drawStroke(points, kind) {
    const hold = () => page.waitForTimeout(60);
    const at = await Promise.all(points.map(([x, y]) => toPage(x, y)));
    if (kind === 'touch') {
        const touch = (type, [x, y]) =>
            cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
        await touch('touchStart', at[0]);
        await hold();
        for (const p of at.slice(1)) await touch('touchMove', p);
        await hold();
        await touch('touchEnd', at[at.length - 1]);
        return;
    }
    const mouse = (type, [x, y], extra = {}) => cdp.send('Input.dispatchMouseEvent',
        { type, x, y, pointerType: kind, button: 'left', ...extra });
    await mouse('mouseMoved', at[0], { button: 'none' });
    await hold();
    await mouse('mousePressed', at[0], { buttons: 1, clickCount: 1 });
    await hold();
    for (const p of at.slice(1)) await mouse('mouseMoved', p, { buttons: 1 });
    await hold();
    await mouse('mouseReleased', at[at.length - 1], { buttons: 0, clickCount: 1 });
}
// The first menu button below "Ende": the top left of the first grey box from row 40 down.
const firstMenuButton = () => page.evaluate(() => {
    const d = HanveloPage.picture.data;
    for (let y = 40; y < 240; ++y) {
        for (let x = 0; x < 60; ++x) {
            const i = (y * 640 + x) * 4;
            if (d[i] === 170 && d[i + 1] === 170 && d[i + 2] === 170) return [x, y];
        }
    }
    return [-1, -1];
});
const inkOnCanvas = () => countColour(206, 71, 354, 219, '#000000');

try {
    await step('the page loads and shows the title screen', async () => {
        await page.goto(server.url);
        await waitFor('the first frame', () => page.evaluate(() => HanveloPage.firstFrame !== null), 10000);
        // The progress bar followed the files to their end; it is hidden with the status.
        const progress = await page.evaluate(() => document.querySelector('#status progress').value);
        check(progress === 1, `progress bar at ${progress}`);
        check(!(await page.isVisible('#status')), 'the loading status still shows');
        await page.waitForTimeout(1500);  // the first strokes of 中 are being written
        check((await pixel(2, 2)) === '#FF5555', `frame at (2, 2) is ${await pixel(2, 2)}`);
        check((await pixel(637, 477)) === '#FF5555', 'frame at (637, 477)');
        check((await pixel(20, 250)) === '#FFFFFF', 'page at (20, 250)');
        check((await pixel(449, 60)) === '#AAAAAA', 'guide line of the third canvas');
        check((await countColour(200, 174, 440, 206, '#000000')) > 200, 'no title at y 174');
        check((await countColour(40, 285, 440, 297, '#000000')) > 200, 'no menu line at y 285');
        check((await countColour(89, 18, 238, 167, '#000000')) > 0, 'nothing written on the first canvas');
        await page.screenshot({ path: join(shotsDir, 'title.png') });
    });

    await step('the screen is scaled by whole factors of device pixels, or fitted when smaller', async () => {
        // Without the page's keys (this browser has touch: they are there until a key is
        // pressed or the toggle hides them).
        if (await page.isVisible('#keys')) await page.click('#toggle');
        // Whole factors of device pixels; at factor 1 with room for clearly more (a fifth), the
        // canvas in device pixels, filled sharp; below factor 1, fitted and smoothed.
        const cases = [
            { width: 800, height: 600, dpr: 1, css: 800, how: 'fill', canvas: 800 },
            { width: 700, height: 600, dpr: 1, css: 640, how: 'whole', canvas: 640 },
            { width: 1400, height: 1000, dpr: 1, css: 1280, how: 'whole', canvas: 640 },
            { width: 800, height: 600, dpr: 2, css: 640, how: 'whole', canvas: 640 },
            { width: 800, height: 600, dpr: 1.5, css: 800, how: 'fill', canvas: 1200 },
            { width: 500, height: 400, dpr: 1, css: 500, how: 'smooth', canvas: 640 },
        ];
        for (const c of cases) {
            await cdp.send('Emulation.setDeviceMetricsOverride',
                           { width: c.width, height: c.height, deviceScaleFactor: c.dpr, mobile: false });
            // The emulation announces neither the new size nor the new pixel ratio to the page,
            // as a browser window does: say it.
            await page.evaluate(() => window.dispatchEvent(new Event('resize')));
            await page.waitForTimeout(100);
            const got = await page.evaluate(() => {
                const s = document.getElementById('screen');
                const how = s.classList.contains('fill') ? 'fill' : s.classList.contains('whole') ? 'whole' : 'smooth';
                return { css: s.getBoundingClientRect().width, how, canvas: s.width,
                         rendering: getComputedStyle(s).imageRendering };
            });
            const label = `${c.width} x ${c.height} at ${c.dpr}`;
            check(Math.abs(got.css - c.css) < 0.02,  // layout rounds to 1/64 px
                  `${label}: ${got.css} CSS px wide, expected ${c.css}`);
            check(got.how === c.how && got.canvas === c.canvas && (got.rendering === 'pixelated') === (c.how === 'whole'),
                  `${label}: ${JSON.stringify(got)}, expected ${c.how} on a canvas ${c.canvas} wide`);
            // The filled canvas shows the picture: the title's red frame at its corner, white inside.
            if (c.how === 'fill') {
                await page.waitForTimeout(200);
                const [corner, inside] = await page.evaluate(() => {
                    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 40, 40).data;
                    return [[d[0], d[1], d[2]].join(), [d[(30 * 40 + 30) * 4], d[(30 * 40 + 30) * 4 + 1]].join()];
                });
                check(corner === '255,85,85' && inside === '255,255', `${label}: filled canvas ${corner} / ${inside}`);
            }
        }
        await cdp.send('Emulation.clearDeviceMetricsOverride');
        await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    });

    await step('Enter, 1, Enter reach the lesson menu', async () => {
        await page.keyboard.press('Enter');
        await page.waitForTimeout(300);
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        await waitFor('the lesson menu', async () => (await firstMenuButton())[0] >= 0);
        await page.waitForTimeout(300);
        await page.screenshot({ path: join(shotsDir, 'menu.png') });
        // The menu shows the program's arrow: the system's pointer is hidden over the screen.
        await page.mouse.move(400, 300);
        await page.waitForTimeout(100);
        const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
        const arrow = await page.evaluate(() => getComputedStyle(document.getElementById('pointer')).visibility);
        check(cursor === 'none' && arrow === 'visible', `cursor ${cursor}, arrow ${arrow}`);
    });

    await step('the first character traced with the pen: accepted, painted, the chime', async () => {
        const [bx, by] = await firstMenuButton();
        await drawStroke([[bx + 8, by + 8]], 'mouse');
        await waitFor('the empty canvas', async () => (await pixel(205, 70)) === '#000000' &&
                                                      (await inkOnCanvas()) === 0);
        const from = (await tones()).length;
        for (let k = 0; k < strokeCount; ++k) {
            const before = await inkOnCanvas();
            await drawStroke(strokePoints(k), 'pen');
            await waitFor(`stroke ${k + 1} painted`, async () =>
                (await inkOnCanvas()) >= before + 2 * strokeCells(k));
        }
        await waitFor('the chime', async () => toneLengths(await tones(), from).length >= 3);
        if (strokeCount === 1)
            check((await inkOnCanvas()) >= 4 * strokeCells(0), 'the stroke is not painted in full');
        const chime = toneLengths(await tones(), from);
        const heard = chime.map(([hz, ms]) => `${hz} Hz ${ms.toFixed(2)} ms`).join(', ');
        check(chime.length === 3, `tones after the last stroke: ${heard}`);
        [523, 880, 1024].forEach((hz, i) => {
            check(chime[i][0] === hz && Math.abs(chime[i][1] - 40) <= 1, `chime: ${heard}`);
        });
        await page.waitForTimeout(200);
        check((await countColour(206, 71, 354, 219, '#AAAAAA')) === 0, 'guide lines left on the canvas');
        await page.screenshot({ path: join(shotsDir, 'traced.png') });
    });

    await step('again: a reversed stroke is rejected with the warning tone', async () => {
        await drawStroke([[450, 14]], 'mouse');  // "Wiederholung"
        await waitFor('the empty canvas', async () => (await inkOnCanvas()) === 0 &&
                                                      (await countColour(206, 71, 354, 219, '#AAAAAA')) > 0);
        const from = (await tones()).length;
        await drawStroke(strokePoints(0).reverse(), 'pen');
        await waitFor('the warning tone', async () => toneLengths(await tones(), from).length > 0);
        // The reason stands in a yellow notice for a moment; then the canvas is as before.
        await waitFor('the notice', async () => (await countColour(206, 71, 354, 219, '#FFFF55')) > 100);
        await waitFor('the notice gone', async () => (await countColour(206, 71, 354, 219, '#FFFF55')) === 0, 3000);
        check((await inkOnCanvas()) === 0, 'the canvas has ink after a wrong stroke');
        const [[hz, ms]] = toneLengths(await tones(), from);
        check(hz === 512 && Math.abs(ms - 250) <= 1, `warning tone ${hz} Hz for ${ms.toFixed(2)} ms`);
    });

    await step('a move reaches the program once, as it arrives, and its ink shows within the move\'s own task', async () => {
        const moveEvent = await page.evaluate(() => HanveloPage.moveEvent);
        check(moveEvent === 'pointerrawupdate', `moves taken from ${moveEvent}`);
        // The moves the program takes, and the picture's version when a move comes and when the
        // task it came in has ended (a message posted from the move runs after that task).
        await page.evaluate(() => {
            const take = HanveloPage.takePointerEvents;
            window.inkCheck = { taken: 0, moves: [] };
            HanveloPage.takePointerEvents = (out) => {
                const n = take(out);
                for (let i = 0; i < n; ++i) if (out[i * 6] === 1) ++inkCheck.taken;
                return n;
            };
            const version = () => HanveloPage.frames.at(-1)?.[1];
            window.addEventListener('pointerrawupdate', () => {
                const move = { before: version(), after: null };
                inkCheck.moves.push(move);
                const channel = new MessageChannel();
                channel.port1.onmessage = () => { move.after = version(); };
                channel.port2.postMessage(0);
            }, true);
        });
        const from = await tones().then((t) => t.length);
        // The reversed first stroke, one cell a move, at a hand's pace: rejected as before.
        const at = await Promise.all(strokePoints(0).reverse().slice(0, 21).map(([x, y]) => toPage(x, y)));
        const pen = (type, [x, y], extra) => cdp.send('Input.dispatchMouseEvent',
            { type, x, y, pointerType: 'pen', button: 'left', ...extra });
        await pen('mouseMoved', at[0], { button: 'none' });
        await page.waitForTimeout(60);
        await pen('mousePressed', at[0], { buttons: 1, clickCount: 1 });
        await page.waitForTimeout(60);
        await page.evaluate(() => { inkCheck.taken = 0; inkCheck.moves = []; });
        for (const p of at.slice(1)) {
            await pen('mouseMoved', p, { buttons: 1 });
            await page.waitForTimeout(40);
        }
        const { taken, moves } = await page.evaluate(() => inkCheck);
        await pen('mouseReleased', at[at.length - 1], { buttons: 0, clickCount: 1 });
        check(moves.length === 20 && taken === 20, `${moves.length} raw moves, ${taken} moves taken by the program (20 sent)`);
        // Each move passes into a new cell; the pointer conditioning may hold one where the hand
        // turns back.
        const inTask = moves.filter((m) => m.after !== m.before).length;
        check(inTask >= 18, `only ${inTask} of 20 moves had their ink presented within their own task`);
        await waitFor('the warning tone', async () => toneLengths(await tones(), from).length > 0);
        await waitFor('the notice gone', async () => (await countColour(206, 71, 354, 219, '#FFFF55')) === 0, 3000);
        check((await inkOnCanvas()) === 0, 'the canvas has ink after a wrong stroke');
    });

    await step('the first stroke traced by touch: accepted and painted', async () => {
        await drawStroke(strokePoints(0), 'touch');
        await waitFor('the stroke painted', async () => (await inkOnCanvas()) >= 4 * strokeCells(0));
    });

    await step('Ctrl+P and the print key download the screen as a 4x PNG', async () => {
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+p')]);
        check(download.suggestedFilename() === 'hanvelo-0001.png', download.suggestedFilename());
        const png = readFileSync(await download.path());
        check(png.subarray(1, 4).toString() === 'PNG', 'not a PNG');
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        check(w === 2560 && h === 1920, `print is ${w} x ${h}`);
        // With a keyboard in use the page offers no keys; its toggle brings them, the print
        // among them: the next number.
        check(!(await page.isVisible('#keys')), 'keys offered beside a keyboard in use');
        await page.tap('#toggle');
        const key = '#keys button[data-key="PrintScreen"]';
        check(await page.isVisible(key), 'no print key');
        const [again] = await Promise.all([page.waitForEvent('download'), page.tap(key)]);
        await page.tap('#toggle');
        check(again.suggestedFilename() === 'hanvelo-0002.png', again.suggestedFilename());
    });

    await step('the browser\'s keys stay the browser\'s: Tab leaves the screen with a focus mark outside it', async () => {
        await page.focus('#screen');
        await page.keyboard.press('Tab');
        check(await page.evaluate(() => document.activeElement?.id !== 'screen'), 'Tab stayed on the screen');
        await page.keyboard.press('Shift+Tab');
        check(await page.evaluate(() => document.activeElement?.id === 'screen'), 'Shift+Tab did not come back');
        // The mark lies around the screen, not on its pixels.
        const mark = await page.evaluate(() => getComputedStyle(document.getElementById('frame')).boxShadow);
        const outline = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
        check(mark !== 'none' && outline === 'none', `focus mark ${mark}, outline ${outline}`);
        await page.screenshot({ path: join(shotsDir, 'focus.png') });
    });

    await step('Esc back to the title and out: the end page', async () => {
        for (let i = 0; i < 4; ++i) {
            await page.keyboard.press('Escape');
            await page.waitForTimeout(400);
        }
        await waitFor('the end page', () => page.isVisible('#ended'));
        check((await page.textContent('#ended h1')) === 'HANVELO wurde beendet', 'end page heading');
        check((await page.evaluate(() => HanveloPage.exitCode)) === 0, 'exit code');
        check(await page.isVisible('#restart'), 'no button to start again');
        await page.screenshot({ path: join(shotsDir, 'ended.png') });
        await Promise.all([page.waitForNavigation(), page.tap('#restart')]);
        await waitFor('the title screen again', async () =>
            (await page.evaluate(() => HanveloPage.firstFrame !== null)) && (await pixel(2, 2)) === '#FF5555');
    });

    await step('the introduction\'s warning blinks while the page sleeps, and a click ends its wait at once', async () => {
        // Page 3's warning is red for its first second and then for 60 of every 72 clock ticks,
        // gone for the other 12 (0.66 s); the program sleeps from one change to the next.
        await page.keyboard.press('1');
        await page.waitForTimeout(800);
        await page.keyboard.press('Enter');
        await page.waitForTimeout(800);
        await page.evaluate(() => {
            window.warning = [];
            const red = () => {
                const d = HanveloPage.picture.data;
                for (let y = 432; y <= 460; ++y) {
                    for (let x = 10; x < 630; ++x) {
                        const i = (y * 640 + x) * 4;
                        if (d[i] === 255 && d[i + 1] === 85 && d[i + 2] === 85) return true;
                    }
                }
                return false;
            };
            let last = null;
            window.warningTimer = setInterval(() => {
                const now = red();
                if (now !== last) window.warning.push([performance.now(), now]);
                last = now;
            }, 10);
        });
        await page.keyboard.press('Enter');
        await waitFor('the red warning', () => page.evaluate(() => window.warning.some(([, r]) => r)));
        await waitFor('the warning to blink', () => page.evaluate(() => window.warning.filter(([, r]) => r).length >= 2), 6000);
        const changes = await page.evaluate(() => window.warning.slice(window.warning.findIndex(([, r]) => r)));
        check(changes.length >= 3, `changes ${JSON.stringify(changes)}`);
        const [[shown], [gone], [back]] = changes;
        check(gone - shown >= 980, `red for ${gone - shown} ms only at first`);
        check(back - gone >= 600 && back - gone <= 720, `gone for ${back - gone} ms`);
        // A click in the middle of a wait: page 4 (its first panel's top edge at y 105) follows.
        await page.waitForTimeout(300);
        const [x, y] = await toPage(300, 300);
        const clickAt = Date.now();
        await page.mouse.click(x, y);
        await waitFor('page 4', async () => (await countColour(21, 105, 84, 105, '#000000')) === 64, 3000);
        const after = Date.now() - clickAt;
        await page.evaluate(() => clearInterval(window.warningTimer));
        check(after < 1000, `page 4 after ${after} ms`);
        await page.keyboard.press('Escape');
        await waitFor('the title screen', async () => (await pixel(2, 2)) === '#FF5555');
    });
    await step('F5, F3, F6 and Tab reach the browser; the keys the program reads do not', async () => {
        // Headless Chromium has no reload or find of its own to watch: what shows is whether the
        // page took the key from the browser (its default action prevented) or left it.
        await page.focus('#screen');
        await page.evaluate(() => {
            window.keptKeys = {};
            window.addEventListener('keydown', (e) => { window.keptKeys[e.key] = e.defaultPrevented; });
        });
        for (const key of ['F5', 'F3', 'F6', 'F2', 'Tab']) {
            await page.keyboard.press(key);
            await page.waitForTimeout(100);
            if (key === 'F2') {  // the notes: four pages, then the title again
                for (let i = 0; i < 4; ++i) await page.keyboard.press('Enter');
            }
            await page.focus('#screen');
        }
        const kept = await page.evaluate(() => window.keptKeys);
        check(kept.F5 === false && kept.F3 === false && kept.F6 === false && kept.Tab === false,
              `left to the browser: ${JSON.stringify(kept)}`);
        check(kept.F2 === true && kept.Enter === true, `kept by the page: ${JSON.stringify(kept)}`);
    });
    // A copy of the page with one file changed by `alter` (which gets the site folder), served
    // on its own; returns the page's end state after loading it.
    async function loadAltered(alter) {
        const dir = mkdtempSync(join(tmpdir(), 'hanvelo-site-'));
        cpSync(siteDir, dir, { recursive: true });
        alter(dir);
        const altered = await serveSite(dir);
        const other = await context.newPage();
        try {
            await other.goto(altered.url);
            await other.waitForFunction(() => HanveloPage.exitCode !== undefined ||
                                              getComputedStyle(document.getElementById('status')).display !== 'none' &&
                                              document.getElementById('status').textContent.includes('nicht'),
                                        null, { timeout: 10000 });
            return await other.evaluate(() => ({
                exitCode: HanveloPage.exitCode, firstFrame: HanveloPage.firstFrame,
                status: document.getElementById('status').textContent,
                message: document.getElementById('message').textContent,
            }));
        } finally {
            await other.close();
            altered.close();
            rmSync(dir, { recursive: true, force: true });
        }
    }
    const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

    const named = (dir, pattern) => readdirSync(dir).find((name) => pattern.test(name));
    await step('a data package that does not match its hash in the page is not run: changed or damaged', async () => {
        const state = await loadAltered((dir) => {
            const name = named(dir, /^hanvelo\.\w+\.data\.gz$/);
            const data = gunzipSync(readFileSync(join(dir, name)));
            data[data.length - 1] ^= 1;
            writeFileSync(join(dir, name), gzipSync(data));
        });
        check(state.firstFrame === null && state.exitCode === undefined, 'the program started');
        check(/^HANVELO kann nicht starten: Die Datei hanvelo\.\w+\.data\.gz wurde verändert oder ist beschädigt/
                  .test(state.status), `status: ${state.status}`);
    });

    await step('a file missing on the server: could not be loaded', async () => {
        const state = await loadAltered((dir) => rmSync(join(dir, named(dir, /^hanvelo\.\w+\.wasm\.gz$/))));
        check(state.firstFrame === null && state.exitCode === undefined, 'the program started');
        check(/^HANVELO konnte nicht geladen werden: Die Datei hanvelo\.\w+\.wasm\.gz ist nicht erreichbar/
                  .test(state.status), `status: ${state.status}`);
    });

    await step('a module altered with the page\'s hashes made anew fails the program\'s own check', async () => {
        const state = await loadAltered((dir) => {
            // A byte of the module's last custom section: the module stays valid and runs.
            const name = named(dir, /^hanvelo\.\w+\.wasm\.gz$/);
            const wasm = gunzipSync(readFileSync(join(dir, name)));
            const before = sha256(wasm);
            wasm[wasm.lastIndexOf('hanvelo_sum')] ^= 0x20;
            writeFileSync(join(dir, name), gzipSync(wasm));
            const html = readFileSync(join(dir, 'index.html'), 'utf8');
            writeFileSync(join(dir, 'index.html'), html.replace(before, sha256(wasm)));
        });
        check(state.exitCode === 1, `exit code ${state.exitCode}`);
        check(state.message.includes('Program file is damaged or has been altered. Please reinstall HANVELO.'),
              `message: ${state.message}`);
        check(!state.message.includes('Press any key'), 'the page asks for a key it does not wait for');
    });

    if (problems.length && !run.failed) {
        run.failed = true;
        console.log(`FAIL errors on the page: ${problems.join('; ')}`);
    }
} finally {
    await browser.close();
    server.close();
}
if (!run.failed) await touchWalks({ siteDir, dataDir, shotsDir, run });
if (!run.failed) await deploymentTests({ siteDir, shotsDir, run });
const failed = run.failed;
console.log(`${failed ? 'FAILED' : 'passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
