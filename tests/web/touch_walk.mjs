// The whole tutor with only a finger, on phone and tablet profiles (touch only, no key event
// ever): the title's keys, the introduction and back, the lesson number on the page's keys,
// the first character traced by touch, the pronunciation answered wrong and right on the
// page's keys, the meaning exercise, the practice sheets, back to the title, the end and a new
// start. Screenshots of every screen go to SHOTS_DIR/<profile>-<screen>.png.
import { join } from 'node:path';
import { devices } from 'playwright-core';
import { launchBrowser } from './browser.mjs';
import { check, countColour, firstCharacter, menuRows, pixel, toneLengths, tones, toPage, waitFor } from './harness.mjs';
import { serveSite } from './serve.mjs';

// The program's input hints, numbered as the page knows them.
const Wait = { Pointer: 0, Escape: 1, Title: 2, Next: 3, NextOrEscape: 4, Number: 5, Text: 6 };
export const PROFILES = ['Pixel 7', 'Pixel 7 landscape', 'iPad Mini'];

export async function touchWalks({ siteDir, dataDir, shotsDir, run, profiles = PROFILES }) {
    const server = await serveSite(siteDir);
    const character = firstCharacter(dataDir);
    try {
        for (const profile of profiles) {
            if (run.failed) break;
            await touchWalk({ server, character, shotsDir, run, profile });
        }
    } finally {
        server.close();
    }
}

async function touchWalk({ server, character, shotsDir, run, profile }) {
    const { defaultBrowserType, userAgent, ...device } = devices[profile];
    const browser = await launchBrowser({ ...device });
    const { context, page } = browser;
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    // Counts every key event the browser itself delivers (none must come).
    await page.addInitScript(() => {
        window.realKeys = 0;
        window.addEventListener('keydown', (e) => { if (e.isTrusted) ++window.realKeys; }, true);
    });
    const cdp = await context.newCDPSession(page);
    run.shot = () => page;
    const tag = profile.toLowerCase().replace(/\s+/g, '-');
    const shot = (name) => page.screenshot({ path: join(shotsDir, `${tag}-${name}.png`) });
    const step = (name, body) => run.step(`${profile}: ${name}`, body);
    const hint = () => page.evaluate(() => HanveloPage.waits.at(-1)?.[0] ?? 0);
    const waitHint = (kind, what) => waitFor(page, what, async () => (await hint()) === kind, 8000);
    const key = async (k) => {
        const button = `#keys button[data-key="${k}"]`;
        check(await page.isVisible(button), `no key ${k} on the page`);
        await page.tap(button);
        await page.waitForTimeout(40);
    };
    const typeOnKeys = async (text) => {
        for (const c of text) await key(c);
    };
    const touch = (type, [x, y]) =>
        cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // A finger on the screen: down, along the points, up; contact and release held a moment.
    async function stroke(points) {
        const at = await Promise.all(points.map(([x, y]) => toPage(page, x, y)));
        await touch('touchStart', at[0]);
        await page.waitForTimeout(60);
        for (const p of at.slice(1)) await touch('touchMove', p);
        await page.waitForTimeout(60);
        await touch('touchEnd', at.at(-1));
    }
    const tap = (x, y) => stroke([[x, y]]);
    const ink = () => countColour(page, 206, 71, 354, 219, '#000000');
    let menu = null;
    const findMenu = async () => (menu = await menuRows(page)) !== null;
    const tapMenuRow = (k) => tap(menu.x + 8, menu.y + menu.pitch * (k - 4) + 8);
    const toneCount = async () => (await tones(page)).length;
    const heardSince = async (from) => toneLengths(await tones(page), from).map(([hz]) => hz);
    const chime = (heard) => heard.join(',').includes('523,880,1024');

    try {
        await step('the title offers its keys beside a screen that fits', async () => {
            await page.goto(server.url);
            await waitFor(page, 'the first frame', () => page.evaluate(() => HanveloPage.firstFrame !== null), 10000);
            await waitHint(Wait.Title, 'the title\'s keys');
            for (const k of ['1', '2', 'Enter', 'Escape']) check(await page.isVisible(`#keys button[data-key="${k}"]`), `no key ${k}`);
            const text = await page.textContent('#keys');
            for (const word of ['Einführung', 'Hinweise', 'Lektionen', 'Ende']) check(text.includes(word), `no "${word}"`);
            const layout = await page.evaluate(() => {
                const box = (id) => document.getElementById(id).getBoundingClientRect();
                return { screen: box('screen'), keys: box('keys'), w: innerWidth, h: innerHeight };
            });
            const { screen: s, keys: k } = layout;
            const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= layout.w + 0.5 && r.bottom <= layout.h + 0.5;
            check(inside(s) && inside(k), `screen or keys outside the viewport: ${JSON.stringify(layout)}`);
            const apart = s.right <= k.left + 0.5 || s.bottom <= k.top + 0.5;
            check(apart, `the keys lie over the screen: ${JSON.stringify(layout)}`);
            console.log(`     ${profile}: screen ${s.width.toFixed(1)} x ${s.height.toFixed(1)} CSS px, ` +
                        `writing square ${(151 * s.width / 640).toFixed(1)} CSS px`);
            await page.waitForTimeout(1200);
            await shot('title');
        });

        await step('1 opens the introduction, a tap turns its page, Esc leads back', async () => {
            await key('1');
            await waitHint(Wait.NextOrEscape, 'the introduction');
            await page.waitForTimeout(500);
            await shot('introduction');
            // The first page's heading is gone when the next page is drawn.
            const heading = () => countColour(page, 200, 5, 440, 25, '#000000');
            const before = await heading();
            await tap(320, 300);
            await waitFor(page, 'the next page', async () => (await heading()) !== before);
            await page.waitForTimeout(500);
            await shot('introduction-2');
            await key('Escape');
            await waitHint(Wait.Title, 'the title again');
        });

        await step('Enter, then the lesson number on the page\'s digits', async () => {
            await key('Enter');
            await waitHint(Wait.Number, 'the lesson number');
            await page.waitForTimeout(300);
            await shot('lesson-number');
            // The screen and its prompt, for a screen reader.
            const said = await page.textContent('#announce');
            check(/^Wahl der Lektion: Zahl von 1 bis \d+ eingeben$/.test(said), `announced: ${said}`);
            const digits = await page.$$eval('#keys button', (b) => b.map((x) => x.dataset.key).join(' '));
            check(/0/.test(digits) && digits.includes('Backspace') && digits.includes('Escape'), `keys: ${digits}`);
            await typeOnKeys('2');
            await key('Backspace');  // typed wrong, taken back
            await typeOnKeys('1');
            await key('Enter');
            await waitHint(Wait.Escape, 'the exercise menu');
            await waitFor(page, 'the menu drawn', findMenu);
            await page.waitForTimeout(300);
            await shot('menu');
            check((await page.evaluate(() => HanveloPage.waits.at(-1)[1])).startsWith('Lektion 1:'), 'not lesson 1');
        });

        await step('guided tracing: the first character traced with a finger', async () => {
            await tapMenuRow(4);
            await waitFor(page, 'the empty canvas', async () => (await pixel(page, 205, 70)) === '#000000' && (await ink()) === 0);
            const from = await toneCount();
            for (let k = 0; k < character.strokeCount; ++k) {
                const before = await ink();
                await stroke(character.strokePoints(k));
                await waitFor(page, `stroke ${k + 1} painted`, async () => (await ink()) >= before + 2 * character.strokeCells(k));
            }
            await waitFor(page, 'the chime', async () => chime(await heardSince(from)));
            await page.waitForTimeout(300);
            // The finger has lifted: no arrow stands where it was.
            const arrow = await page.evaluate(() => getComputedStyle(document.getElementById('pointer')).visibility);
            check(arrow === 'hidden', `the arrow is ${arrow} after the finger lifted`);
            await shot('guided');
            await tap(20, 15);  // ENDE
            await waitFor(page, 'the menu again', findMenu);
        });

        await step('pronunciation on the page\'s letters: a wrong answer, then the right one', async () => {
            await tapMenuRow(7);
            await waitHint(Wait.Text, 'the reading asked');
            await page.waitForTimeout(600);
            await shot('pronunciation');
            let from = await toneCount();
            await typeOnKeys('xq');
            await key('Enter');
            await waitFor(page, 'the warning tone', async () => (await heardSince(from)).includes(512));
            check((await countColour(page, 200, 400, 375, 430, '#FF5555')) > 50, 'no "NOCHMAL VERSUCHEN"');
            await shot('pronunciation-wrong');
            await page.waitForTimeout(1300);
            check(await hint() === Wait.Text, 'not asked again');
            from = await toneCount();
            await typeOnKeys(character.reading);
            await key('Enter');
            await waitFor(page, 'the chime', async () => chime(await heardSince(from)));
            await waitHint(Wait.NextOrEscape, 'any key goes on');
            await page.waitForTimeout(300);
            await shot('pronunciation-right');
            await key('Escape');
            await waitHint(Wait.Escape, 'the menu again');
            await waitFor(page, 'the menu drawn', findMenu);
        });

        await step('meaning: the boxes tapped until the right one chimes, a wrong one warns', async () => {
            await tapMenuRow(9);
            await waitFor(page, 'the choices', async () => (await pixel(page, 160, 100)) === '#AAAAAA' ||
                                                       (await countColour(page, 150, 90, 170, 110, '#AAAAAA')) > 100);
            await page.waitForTimeout(300);
            await shot('meaning');
            let right = -1, wrong = -1;
            for (let m = 0; m < 6 && (right < 0 || wrong < 0); ++m) {
                const from = await toneCount();
                await tap(150 + 245 * Math.floor(m / 3) + 10, 90 + 120 * (m % 3) + 10);
                await waitFor(page, `an answer to box ${m + 1}`, async () => (await heardSince(from)).length > 0);
                if ((await heardSince(from))[0] === 512) {
                    wrong = m;
                    await page.waitForTimeout(1200);
                } else {
                    await waitFor(page, 'the chime', async () => chime(await heardSince(from)));
                    right = m;
                    await page.waitForTimeout(300);
                    await shot('meaning-right');
                }
            }
            check(right >= 0 && wrong >= 0, `right box ${right}, wrong box ${wrong}`);
            await tap(20, 15);  // ENDE
            await waitFor(page, 'the menu again', findMenu);
        });

        await step('practice sheets: six taps through both pages, back to the menu', async () => {
            await tapMenuRow(14);
            await waitHint(Wait.NextOrEscape, 'the sheets');
            for (let stage = 1; stage <= 6; ++stage) {
                await page.waitForTimeout(700);
                if (stage === 1 || stage === 3) await shot(`sheet-${stage}`);
                await tap(320, 240);
            }
            await waitHint(Wait.Escape, 'the menu again');
            await waitFor(page, 'the menu drawn', findMenu);
        });

        await step('Ende, Esc at the lesson number, Esc on the title: the end; and a new start', async () => {
            await tap(20, 15);  // "Ende"
            await waitHint(Wait.Number, 'the lesson number');
            await key('Escape');
            await waitHint(Wait.Title, 'the title');
            await key('Escape');
            await waitFor(page, 'the end page', () => page.isVisible('#ended'));
            await shot('ended');
            check((await page.evaluate(() => HanveloPage.exitCode)) === 0, 'exit code');
            check((await page.evaluate(() => window.realKeys)) === 0, 'a key event came');
            await Promise.all([page.waitForNavigation(), page.tap('#restart')]);
            await waitFor(page, 'the title again', async () =>
                (await page.evaluate(() => HanveloPage.firstFrame !== null)) && (await hint()) === Wait.Title, 10000);
            check(await page.isVisible('#keys button[data-key="Enter"]'), 'no keys after the new start');
        });

        await step('not one key event from the browser after the new start, no error on the page', async () => {
            check((await page.evaluate(() => window.realKeys)) === 0, 'a key event came');
            check(problems.length === 0, `errors: ${problems.join('; ')}`);
        });
    } finally {
        await browser.close();
    }
}
