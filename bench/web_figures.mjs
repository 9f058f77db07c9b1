// Figures of the web page in headless Chromium on this machine (localhost):
//   sizes      the page's files as served, and gzip-compressed
//   load       navigation start to the first presented frame (median and worst of several loads)
//   cpu        main-thread busy time of the page while the lesson menu polls, while the title
//              screen waits and while it draws, as a share of one core (CDP Performance.getMetrics)
//   latency    a pointer move over the lesson menu to the present that shows the pointer there
//              (event timestamp to the canvas update, performance.now()), and to the start of
//              the display frame after that present (requestAnimationFrame)
//   notes      the tone changes of the title screen's chime and its start-up tune as scheduled
//              on the audio clock, against their distances on the program clock; and the
//              schedule rendered by Web Audio, note and gap lengths measured on the samples
//
//   node bench/web_figures.mjs SITE_DIR
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../tests/web/browser.mjs';
import { serveSite } from '../tests/web/serve.mjs';

const siteDir = process.argv[2];
if (!siteDir) {
    console.error('usage: node bench/web_figures.mjs SITE_DIR');
    process.exit(2);
}
const server = await serveSite(siteDir);
const stats = (values) => {
    const s = [...values].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return { n: s.length, median: at(0.5), p95: at(0.95), max: s[s.length - 1],
             mean: s.reduce((a, b) => a + b, 0) / s.length };
};
const ms = (v) => `${v.toFixed(2)} ms`;

console.log('== sizes (bytes: as served / gzip -9)');
let served = 0, compressed = 0;
for (const name of readdirSync(siteDir).sort()) {
    const bytes = readFileSync(join(siteDir, name));
    const gz = name.endsWith('.gz') ? bytes.length : gzipSync(bytes, { level: 9 }).length;
    served += bytes.length;
    compressed += gz;
    console.log(`  ${name.padEnd(18)} ${String(bytes.length).padStart(8)} ${String(gz).padStart(8)}`);
}
console.log(`  ${'all'.padEnd(18)} ${String(served).padStart(8)} ${String(compressed).padStart(8)}`);

const { context, page, close } = await launchBrowser({ viewport: { width: 800, height: 600 } });
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const busySeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
async function cpuShare(seconds) {
    const b0 = await busySeconds(), t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    return ((await busySeconds()) - b0) / ((Date.now() - t0) / 1000);
}

try {
    console.log('== load to first frame');
    const loads = [];
    for (let i = 0; i < 7; ++i) {
        await page.goto(`${server.url}?N`);
        await page.waitForFunction(() => HanveloPage.firstFrame !== null, null, { timeout: 10000 });
        loads.push(await page.evaluate(() => HanveloPage.firstFrame));  // since navigation start
    }
    const load = stats(loads.slice(1));  // the first load warms the browser's caches of itself
    console.log(`  first load ${ms(loads[0])}; then median ${ms(load.median)}, worst ${ms(load.max)} (${load.n} loads)`);

    console.log('== notes: the title screen\'s chime and tune (audio clock against program clock)');
    await page.goto(server.url);
    await page.waitForFunction(() => HanveloPage.firstFrame !== null);
    await page.mouse.click(400, 300);  // a gesture: sound may start (the title takes no clicks)
    const titleCpu = await cpuShare(5);
    await page.waitForFunction(() => HanveloPage.speakerLog.length > 40, null, { timeout: 60000 });
    await page.waitForTimeout(3000);
    const log = await page.evaluate(() => HanveloPage.speakerLog.slice());
    const diffs = [];
    for (let i = 1; i < log.length; ++i) {
        const audio = (log[i][0] - log[i - 1][0]) * 1000, program = log[i][2] - log[i - 1][2];
        if (program < 1000) diffs.push(Math.abs(audio - program));  // not across a new time line
    }
    const d = stats(diffs);
    console.log(`  ${log.length} tone changes; |audio - program| per step: median ${ms(d.median)}, ` +
                `worst ${ms(d.max)}`);
    // The same schedule rendered by Web Audio itself (an OfflineAudioContext at 48 kHz, the
    // page's oscillator and gain), then the lengths of the sounding runs and the gaps measured
    // on the samples, against the lengths the schedule asks for.
    const rendered = await page.evaluate(async (log) => {
        const rate = 48000, first = log[0][0] - 0.05;
        const length = Math.ceil((log[log.length - 1][0] - first + 0.1) * rate);
        const offline = new OfflineAudioContext(1, length, rate);
        const oscillator = offline.createOscillator();
        oscillator.type = 'square';
        const gain = offline.createGain();
        gain.gain.value = 0;
        oscillator.connect(gain).connect(offline.destination);
        oscillator.start();
        for (const [at, hz] of log) {
            if (hz > 0) oscillator.frequency.setValueAtTime(hz, at - first);
            gain.gain.setValueAtTime(hz > 0 ? 0.08 : 0, at - first);
        }
        const samples = (await offline.startRendering()).getChannelData(0);
        const runs = [];  // [sounding, length in samples]
        let sounding = false, start = 0;
        for (let i = 0; i < samples.length; ++i) {
            // Silence is exactly zero; a square wave passes zero only between two samples.
            const now = samples[i] !== 0;
            if (now !== sounding) {
                runs.push([sounding, i - start]);
                sounding = now;
                start = i;
            }
        }
        return runs.slice(1).map(([on, n]) => [on, (n / rate) * 1000]);
    }, log);
    const wanted = [];  // the schedule's runs: consecutive tones make one sounding run
    for (let i = 0; i + 1 < log.length; ++i) {
        const on = log[i][1] > 0, ms = (log[i + 1][0] - log[i][0]) * 1000;
        if (wanted.length && wanted[wanted.length - 1][0] === on) wanted[wanted.length - 1][1] += ms;
        else wanted.push([on, ms]);
    }
    const pairs = Math.min(wanted.length, rendered.length);
    const misses = [];
    for (let i = 0; i < pairs; ++i) if (wanted[i][0] === rendered[i][0]) misses.push(Math.abs(wanted[i][1] - rendered[i][1]));
    const r = stats(misses);
    console.log(`  rendered by Web Audio: ${misses.length} of ${wanted.length} runs (notes and gaps) matched; ` +
                `|rendered - scheduled| median ${ms(r.median)}, worst ${ms(r.max)}`);
    const chime = log.findIndex((e, i) => e[1] === 523 && log[i + 1]?.[1] === 880);
    if (chime >= 0)
        console.log(`  chime 523/880/1024 Hz: ${[0, 1, 2].map((k) => ms((log[chime + k + 1][0] - log[chime + k][0]) * 1000)).join(', ')} (notation 40 ms each)`);

    console.log('== CPU of the page (main thread, share of one core)');
    console.log(`  title screen drawing its strokes (first 5 s): ${(titleCpu * 100).toFixed(1)} %`);
    await page.goto(`${server.url}?N`);  // no tunes: after the chime the title screen waits 7 s
    await page.waitForFunction(() => HanveloPage.firstFrame !== null);
    await page.mouse.click(400, 300);
    await page.waitForFunction(() => HanveloPage.speakerLog.some((e) => e[1] === 1024), null, { timeout: 30000 });
    await page.waitForTimeout(500);
    console.log(`  title screen waiting (after its chime): ${(await cpuShare(5) * 100).toFixed(2)} %`);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(3000);  // the lesson menu, polling the mouse
    const menuCpu = await cpuShare(10);
    console.log(`  lesson menu polling, nothing happening: ${(menuCpu * 100).toFixed(2)} %`);

    console.log('== input to frame: pointer moves over the lesson menu');
    const lat = [];
    for (let i = 0; i < 60; ++i) {
        const x = 300 + (i % 2) * 40 + i, y = 300 + (i % 3) * 10;
        await page.mouse.move(x, y);
        const got = await page.waitForFunction(() => {
            const t = HanveloPage.lastInputTime();
            const f = HanveloPage.frames.find((frame) => frame[0] >= t);
            const shown = f && HanveloPage.shown.find((frame) => frame[0] >= f[0]);
            return shown ? [f[0] - t, shown[0] - t] : null;
        }, null, { timeout: 2000 }).catch(async (error) => {
            console.log(await page.evaluate(() => JSON.stringify({ t: HanveloPage.lastInputTime(),
                f: HanveloPage.frames.slice(-2), s: HanveloPage.shown.slice(-2) })));
            throw error;
        });
        lat.push(await got.jsonValue());
        await page.waitForTimeout(30 + (i % 7) * 3);
    }
    const p = stats(lat.map((v) => v[0])), f = stats(lat.map((v) => v[1]));
    console.log(`  event to present (canvas drawn): median ${ms(p.median)}, 95 % ${ms(p.p95)}, worst ${ms(p.max)} (${p.n} moves)`);
    console.log(`  event to the display frame after it: median ${ms(f.median)}, 95 % ${ms(f.p95)}, worst ${ms(f.max)}`);
} finally {
    await close();
    server.close();
}
