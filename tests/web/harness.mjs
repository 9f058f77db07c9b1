// The pieces the web page's tests share: a run of named steps in which the first failure ends
// the run (with a screenshot), the screen's pixels as the program drew them, and the strokes of
// the data set's first character as screen points.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

export function check(condition, message) {
    if (!condition) throw new Error(message);
}

// Steps in order; after the first failure the rest are skipped. shot(): the page to capture
// (a later part of the run may set run.shot to its own).
export function stepper(shotsDir, shot) {
    const run = {
        failed: false,
        shot,
        async step(name, body) {
            if (run.failed) return;
            const t = Date.now();
            try {
                await body();
                console.log(`ok   ${name} (${Date.now() - t} ms)`);
            } catch (error) {
                run.failed = true;
                console.log(`FAIL ${name}: ${error.message}`);
                await run.shot()?.screenshot({ path: join(shotsDir, 'failure.png') }).catch(() => {});
            }
        },
    };
    return run;
}

export async function waitFor(page, what, predicate, timeoutMs = 5000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        if (await predicate()) return;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await page.waitForTimeout(50);
    }
}

// Screen pixel (x, y) as '#RRGGBB', and the number of pixels of a colour in a rectangle
// (corners inclusive), from the picture the program drew (the pointer lies over it apart).
export const pixel = (page, x, y) => page.evaluate(([x, y]) => {
    const d = HanveloPage.picture.data, i = (y * 640 + x) * 4;
    return '#' + [d[i], d[i + 1], d[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase();
}, [x, y]);
export const countColour = (page, x1, y1, x2, y2, hex) => page.evaluate(([x1, y1, x2, y2, hex]) => {
    const d = HanveloPage.picture.data;
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    let n = 0;
    for (let y = y1; y <= y2; ++y) {
        for (let x = x1; x <= x2; ++x) {
            const i = (y * 640 + x) * 4;
            if (d[i] === r && d[i + 1] === g && d[i + 2] === b) ++n;
        }
    }
    return n;
}, [x1, y1, x2, y2, hex]);

// Page coordinates (CSS pixels) of the middle of screen pixel (x, y).
export async function toPage(page, x, y) {
    const r = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return { left: b.left, top: b.top, scale: b.width / 640 };
    });
    return [r.left + (x + 0.5) * r.scale, r.top + (y + 0.5) * r.scale];
}

// The tones as scheduled on the audio clock, and their lengths (ms) from index `from`, as [hz, ms].
export const tones = (page) => page.evaluate(() => HanveloPage.speakerLog.slice());
export function toneLengths(log, from) {
    const out = [];
    for (let i = from; i + 1 < log.length; ++i)
        if (log[i][1] > 0) out.push([log[i][1], (log[i + 1][0] - log[i][0]) * 1000]);
    return out;
}

// The first character of the data set (record 0, traditional form): its reading as typed (the
// first, without its tone mark) and its strokes as points on the exercise canvas at (cx, cy),
// two pixels a cell with a margin of 6 cells.
export function firstCharacter(dataDir) {
    const dat = readFileSync(join(dataDir, 'TESSAVIR.DAT'));
    const chr = readFileSync(join(dataDir, 'TESSAVIR.CHR'));
    const strokeOffset = dat.readUInt32LE(131);
    const strokeCount = dat[139];
    const mandarin = dat.subarray(0, 25).toString('latin1').replace(/\0.*$/s, '');
    const reading = mandarin.split(' ')[0].replace(/[v\-/\\]$/, '');
    function strokePoints(k, cx = 205, cy = 70) {
        const base = strokeOffset + 592 * k;
        const corners = [];
        for (let i = 0; i < 40 && chr[base + 512 + i] < 128; ++i)
            corners.push([cx + 2 * (chr[base + 512 + i] + 6), cy + 2 * (chr[base + 552 + i] + 6)]);
        const points = [corners[0]];
        for (let i = 1; i < corners.length; ++i) {
            const [px, py] = corners[i - 1], [x, y] = corners[i];
            const steps = Math.max(1, Math.floor(Math.max(Math.abs(x - px), Math.abs(y - py)) / 2));
            for (let s = 1; s <= steps; ++s)
                points.push([px + Math.round(((x - px) * s) / steps), py + Math.round(((y - py) * s) / steps)]);
        }
        return points;
    }
    function strokeCells(k) {
        let n = 0;
        for (const byte of chr.subarray(strokeOffset + 592 * k, strokeOffset + 592 * k + 512))
            for (let v = byte; v; v >>= 1) n += v & 1;
        return n;
    }
    return { reading, strokeCount, strokePoints, strokeCells };
}

// The exercise menu's rows: the first two buttons below "Ende" are rows 4 and 5; their boxes'
// grey tops give the row pitch. Returns { x, y, pitch } (row k's box at x, y + pitch * (k - 4))
// or null while no menu is drawn.
export const menuRows = (page) => page.evaluate(() => {
    const d = HanveloPage.picture.data;
    const grey = (x, y) => d[(y * 640 + x) * 4] === 170 && d[(y * 640 + x) * 4 + 1] === 170;
    for (let y = 40; y < 240; ++y) {
        for (let x = 0; x < 60; ++x) {
            if (!grey(x, y)) continue;
            let next = y + 1;
            while (next < 300 && grey(x, next)) ++next;
            while (next < 300 && !grey(x, next)) ++next;
            return next < 300 ? { x, y, pitch: next - y } : null;
        }
    }
    return null;
});
