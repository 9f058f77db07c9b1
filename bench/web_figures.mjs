// Figures of the web page in headless Chromium on this machine:
//   sizes      the page's files as served, and gzip-compressed; the practice sheets beside them
//   load       navigation start to the first presented frame: localhost (a new visit, and a
//              repeat visit from the service worker), and on Fast 3G (1.6 Mbit/s down, 562 ms
//              latency: a first visit, and a repeat visit)
//   idle       main-thread busy time (CDP Performance.getMetrics) as a share of one core while
//              each screen waits for the learner, the peer's quiz page beside them
//   ink        a pointer move while drawing to the frame that shows the ink, beside the peer (a
//              minimal Hanzi Writer quiz page, hanzi-writer pinned as a development package),
//              pages alternating in one browser, on desktop (mouse) and on a Pixel 7 (touch); and
//              beside them the floor of the set-up (a page that paints one pixel in its
//              pointermove handler)
//   notes      (with --notes) the title screen's chime and start-up tune as scheduled on the
//              audio clock against the program clock, and as Web Audio renders them
// "The frame that shows it" is the presentation of the change as Chromium's trace reports it
// (a low-latency canvas is shown by the display compositor without waiting for a main frame);
// beside it the first after-paint of a main frame that follows the change (a message posted
// from each requestAnimationFrame runs after that frame's paint), which is how far a page drawn
// through its main frames (the peer's SVG) gets within the page. The change is our page's
// present of a new picture, the floor page's pixel or the peer's SVG update (MutationObserver);
// the move's time is its event's timeStamp.
//
//   node bench/web_figures.mjs SITE_DIR [--notes] [--no-load] [--no-idle] [--no-ink]
//       [--ink desktop,pixel7,ipad] [--rounds N] [--vs OTHER_SITE_DIR] [--idle-ms MS]
// --ink names the profiles of the ink figures (desktop and pixel7 unless told), --rounds how
// many rounds of the three pages (8 unless told).
// --vs measures the load figures of a second build of the page (e.g. one made from another
// revision) in the same run, the two pages' visits alternating. --idle-ms: the length of each
// screen's idle window (8000 ms; the title's at most 7000).
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { devices } from 'playwright-core';
import { launchBrowser } from '../tests/web/browser.mjs';
import { menuRows, toPage } from '../tests/web/harness.mjs';
import { serveSite } from '../tests/web/serve.mjs';

const siteDir = process.argv[2];
const withNotes = process.argv.includes('--notes');
const vsAt = process.argv.indexOf('--vs');
const vsDir = vsAt > 0 ? process.argv[vsAt + 1] : null;
const option = (name, otherwise) => {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : otherwise;
};
const idleMs = Number(option('--idle-ms', '8000'));  // each screen's window
const inkRounds = Number(option('--rounds', '8'));
const inkProfiles = option('--ink', 'desktop,pixel7').split(',');
if (!siteDir) {
    console.error('usage: node bench/web_figures.mjs SITE_DIR [--notes]');
    process.exit(2);
}
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const stats = (values) => {
    const s = [...values].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return { n: s.length, median: at(0.5), p95: at(0.95), max: s[s.length - 1] };
};
const ms = (v) => `${v.toFixed(1)} ms`;
const pct = (v) => `${(v * 100).toFixed(3)} %`;
// What the ink figures read from Chromium's trace.
const TRACE_CATEGORIES = ['cc', 'benchmark', 'input', 'latency', 'blink', 'blink.user_timing', 'viz',
                          'disabled-by-default-devtools.timeline.frame', 'disabled-by-default-display.framedisplayed'];

const FAST_3G = { offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// --- The peer: a minimal Hanzi Writer quiz page on the same character (一), 300 px square.
const peerDir = mkdtempSync(join(tmpdir(), 'hanvelo-peer-'));
writeFileSync(join(peerDir, 'hanzi-writer.min.js'), readFileSync(join(root, 'node_modules/hanzi-writer/dist/hanzi-writer.min.js')));
writeFileSync(join(peerDir, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>body { margin: 0; background: #fff; } #target { width: 300px; height: 300px; margin: 20px; touch-action: none; }</style>
</head><body><div id="target"></div>
<script src="hanzi-writer.min.js"></script>
<script>
  const data = ${readFileSync(join(root, 'node_modules/hanzi-writer-data/一.json'), 'utf8')};
  const writer = HanziWriter.create('target', '一', { width: 300, height: 300, showCharacter: false,
      showOutline: true, charDataLoader: (c, done) => done(data) });
  writer.quiz();
  window.peerChanges = [];
  new MutationObserver(() => peerChanges.push(performance.now()))
      .observe(document.getElementById('target'), { subtree: true, childList: true, attributes: true });
</script></body></html>`);
// The floor of the set-up: a page that paints one pixel of a low-latency canvas in its
// pointermove handler, and nothing else.
writeFileSync(join(peerDir, 'floor.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>body { margin: 0; } canvas { width: 300px; height: 300px; margin: 20px; display: block; touch-action: none; }</style>
</head><body><canvas id="c" width="300" height="300"></canvas>
<script>
  const canvas = document.getElementById('c');
  const c = canvas.getContext('2d', { alpha: false, desynchronized: true });
  c.fillStyle = '#fff';
  c.fillRect(0, 0, 300, 300);
  c.fillStyle = '#000';
  window.floorChanges = [];
  canvas.addEventListener('pointermove', (e) => {
      const r = canvas.getBoundingClientRect();
      c.fillRect(e.clientX - r.left, e.clientY - r.top, 1, 1);
      floorChanges.push(performance.now());
  });
</script></body></html>`);

// Every page: the frames as shown, and the move events.
const instrument = () => {
    window.bench = { frames: [], moves: [] };
    const loop = () => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.bench.frames.push(performance.now());
        channel.port2.postMessage(0);
        loop();
    });
    loop();
    window.addEventListener('pointermove', (e) => window.bench.moves.push(e.timeStamp), true);
};

const ours = await serveSite(siteDir);
const peer = await serveSite(peerDir);
const other = vsDir ? await serveSite(vsDir) : null;
try {
    console.log('== sizes (bytes: as served / gzip -9)');
    let served = 0, compressed = 0;
    for (const name of readdirSync(siteDir).sort()) {
        const path = join(siteDir, name);
        if (statSync(path).isDirectory()) {
            const files = readdirSync(path);
            const bytes = files.reduce((n, f) => n + statSync(join(path, f)).size, 0);
            console.log(`  ${(name + '/').padEnd(30)} ${String(bytes).padStart(9)}  (${files.length} files, not kept offline)`);
            continue;
        }
        const bytes = readFileSync(path);
        const gz = name.endsWith('.gz') || name.endsWith('.png') ? bytes.length : gzipSync(bytes, { level: 9 }).length;
        served += bytes.length;
        compressed += gz;
        console.log(`  ${name.padEnd(30)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}`);
    }
    console.log(`  ${'the page (all but sheets/)'.padEnd(30)} ${String(served).padStart(9)} ${String(compressed).padStart(9)}`);

    if (!process.argv.includes('--no-load')) await loadFigures();
    if (!process.argv.includes('--no-idle')) await idleFigures();
    if (!process.argv.includes('--no-ink')) {
        const device = (name) => {
            const { defaultBrowserType, userAgent, ...profile } = devices[name];
            return profile;
        };
        const profiles = {
            desktop: ['desktop (mouse)', { viewport: { width: 1000, height: 700 } }, 'mouse'],
            pixel7: ['Pixel 7 (touch)', device('Pixel 7'), 'touch'],
            ipad: ['iPad Mini (touch)', device('iPad Mini'), 'touch'],
        };
        for (const name of inkProfiles) await inkFigures(...profiles[name]);
    }
    if (withNotes) await noteFigures();
} finally {
    ours.close();
    peer.close();
    other?.close();
    rmSync(peerDir, { recursive: true, force: true });
}

async function firstFrame(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => HanveloPage.firstFrame !== null, null, { timeout: 30000 });
    return page.evaluate(() => HanveloPage.firstFrame);  // since navigation start
}

async function loadFigures() {
    console.log('== load: navigation start to the first frame');
    const sites = [['', ours], ...(other ? [[` (${vsDir})`, other]] : [])];
    for (const [label, conditions] of [['localhost', null], ['Fast 3G', FAST_3G]]) {
        const first = sites.map(() => []), repeat = sites.map(() => []);
        for (let run = 0; run < 3; ++run) {
            for (const [s, [, site]] of sites.entries()) {
                const browser = await launchBrowser();
                try {
                    const cdp = await browser.context.newCDPSession(browser.page);
                    if (conditions) {
                        await cdp.send('Network.enable');
                        await cdp.send('Network.emulateNetworkConditions', conditions);
                    }
                    first[s].push(await firstFrame(browser.page, `${site.url}?N`));
                    await browser.page.evaluate(() => navigator.serviceWorker.ready);
                    await browser.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
                    for (let again = 0; again < 3; ++again) repeat[s].push(await firstFrame(browser.page, `${site.url}?N`));
                } finally {
                    await browser.close();
                }
            }
        }
        for (const [s, [which]] of sites.entries()) {
            const f = stats(first[s]), r = stats(repeat[s]);
            console.log(`  ${label.padEnd(10)} first visit: median ${ms(f.median)}, worst ${ms(f.max)} (${f.n}); ` +
                        `repeat visit (service worker): median ${ms(r.median)}, worst ${ms(r.max)} (${r.n})${which}`);
        }
    }
}

async function idleFigures() {
    console.log(`== idle: CPU of the page while a screen waits (main thread, share of one core, ${idleMs / 1000} s each; the title 7 s)`);
    const browser = await launchBrowser({ viewport: { width: 800, height: 600 } });
    const { page, context } = browser;
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
        // The screen settles first (its drawing, the page's keys and announcement, a garbage
        // collection after them), then 8 s of waiting are measured.
        // Wake-ups: the module's sleeps that ended (each one an Asyncify round trip).
        const sleeps = () => page.evaluate(() => window.benchSleeps ?? 0);
        const share = async (label, settleMs = 3000, lengthMs = idleMs) => {
            await page.waitForTimeout(settleMs);
            const b0 = await busy(), s0 = await sleeps(), t0 = Date.now();
            await page.waitForTimeout(lengthMs);
            const seconds = (Date.now() - t0) / 1000;
            const v = ((await busy()) - b0) / seconds;
            const wakes = ((await sleeps()) - s0) / seconds;
            console.log(`  ${label.padEnd(44)} ${pct(v)}  (${wakes.toFixed(1)} wake-ups/s)`);
        };
        const click = async (x, y) => {
            const [px, py] = await toPage(page, x, y);
            await page.mouse.click(px, py);
        };
        let menu = null;
        const openRow = async (k) => {
            menu = menu ?? await menuRows(page);
            await click(menu.x + 8, menu.y + menu.pitch * (k - 4) + 8);
        };
        await firstFrame(page, `${ours.url}?N`);
        await page.evaluate(() => {
            const sleep = HanveloPage.sleep;
            HanveloPage.sleep = (...args) => {
                window.benchSleeps = (window.benchSleeps ?? 0) + 1;
                return sleep(...args);
            };
        });
        await page.keyboard.press('Shift');  // a gesture the program does not read: sound may start
        await page.waitForFunction(() => HanveloPage.speakerLog.some((e) => e[1] === 1024), null, { timeout: 30000 });
        // After the chime the title waits 10 s before it draws again: 1 s to settle, 7 s measured.
        await share('title screen, after its chime (7 s of its waiting)', 1000, Math.min(idleMs, 7000));
        await page.keyboard.press('1');
        await share('introduction, page 1 waiting for a tap or key');
        await page.keyboard.press('Enter');
        await share('introduction, page 2 waiting for a tap or key');
        await page.keyboard.press('Enter');
        await share('introduction, page 3 (its warning blinks)');
        await page.keyboard.press('Escape');
        await page.waitForTimeout(500);
        await page.keyboard.press('Enter');
        await share('lesson number prompt (the line input)');
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        await share('exercise menu');
        for (const [row, label] of [[4, 'guided tracing'], [7, 'pronunciation'], [9, 'meaning']]) {
            await openRow(row);
            await share(label);
            await click(20, 15);  // the exercise's end button: back to the menu
            await page.waitForTimeout(500);
        }
        await openRow(14);
        await share('practice sheets, a page waiting');
        await page.keyboard.press('Escape');
        await page.goto(peer.url);
        await page.waitForSelector('#target svg');
        await share('the peer: Hanzi Writer quiz, waiting');
    } finally {
        await browser.close();
    }
}

// Pointer moves while drawing, on our guided tracing canvas, on the peer's quiz and on the floor
// page, the three pages in turn (rounds of 40 moves each). The measures of each move, from its
// event's timeStamp:
//   trace        to the presentation of the change, from Chromium's own trace: the frame whose
//                main-thread work holds the change (ProxyMain::BeginMainFrame names its frame,
//                PipelineReporter ends at that frame's presentation), or, for a low-latency
//                canvas, the display compositor's first frame (Display::FrameDisplayed) after
//                the canvas sent its frame (CanvasResourceDispatcher::DispatchFrame), which needs
//                no main frame
//   page         to the first after-paint of a main frame following the change
//   fromBrowser  as trace, but from the moment the browser's main thread took the event (what
//                the page and the browser take, without the test driver's wait before it)
//   change       to the change itself (handler, program, present)
//   toBrowser, toMain   the waits before the page's handler (EventLatency stages)
async function inkFigures(label, options, kind) {
    const browser = await launchBrowser(options);
    const { context } = browser;
    const who = ['ours', 'peer', 'floor'];
    const runs = Object.fromEntries(who.map((w) => [w, []]));  // per round: the measures' lists
    try {
        for (let round = 0; round < inkRounds; ++round) {
            for (const w of who) {
                const page = await context.newPage();
                await page.addInitScript(instrument);
                try {
                    const cdp = await context.newCDPSession(page);
                    let at;  // page coordinates of the stroke: start and step
                    if (w === 'ours') {
                        await firstFrame(page, `${ours.url}?N`);
                        await page.evaluate(() => HanveloPage.wake());
                        // To the guided tracing by keys the page offers or by keyboard.
                        const key = async (k) => {
                            if (await page.isVisible(`#keys button[data-key="${k}"]`)) await page.tap(`#keys button[data-key="${k}"]`);
                            else await page.keyboard.press(k);
                        };
                        await page.waitForTimeout(300);
                        await key('Enter');
                        await page.waitForTimeout(300);
                        await key('1');
                        await key('Enter');
                        await page.waitForFunction(() => HanveloPage.waits.at(-1)?.[0] === 1);
                        await page.waitForTimeout(300);
                        const menu = await menuRows(page);
                        const [bx, by] = await toPage(page, menu.x + 8, menu.y + 8);
                        await tap(cdp, kind, bx, by);
                        await page.waitForTimeout(800);
                        const [x0, y0] = await toPage(page, 225, 120);
                        const [x1] = await toPage(page, 226, 120);
                        at = { x: x0, y: y0, step: (x1 - x0) * 2.5 };
                    } else {
                        await page.goto(w === 'peer' ? peer.url : `${peer.url}floor.html`);
                        if (w === 'peer') await page.waitForSelector('#target svg');
                        await page.waitForTimeout(500);
                        at = { x: 60, y: 170, step: 5 };
                    }
                    runs[w].push(await drawAndMeasure(page, cdp, kind, at, w));
                } finally {
                    await page.close();
                }
            }
        }
    } finally {
        await browser.close();
    }
    console.log(`== ink: pointer move to the frame that shows the ink, ${label} (${inkRounds} rounds of 40 moves)`);
    const names = { ours: 'HANVELO', peer: 'Hanzi Writer', floor: 'floor page' };
    const pooled = (w, m) => stats(runs[w].flatMap((r) => r[m]));
    const spread = (w, m, q) => {
        const v = runs[w].map((r) => stats(r[m])[q]);
        return `${Math.min(...v).toFixed(1)}-${Math.max(...v).toFixed(1)}`;
    };
    for (const [m, what] of [['trace', 'to the presentation of the ink (trace)'],
                             ['page', 'to the after-paint of the next main frame (a low-latency canvas is shown before it)'],
                             ['fromBrowser', 'from the browser\'s main thread taking it to the presentation of the ink (trace)'],
                             ['change', 'to the change (handler, program, present)'],
                             ['toBrowser', 'waiting before the browser takes it (EventLatency: GenerationToBrowserMain)'],
                             ['toMain', 'waiting for the page\'s main thread (EventLatency: RendererCompositorToMain)']]) {
        console.log(`  ${what}:`);
        for (const w of who) {
            const s = pooled(w, m);
            if (!s.n) continue;
            console.log(`    ${names[w].padEnd(13)} median ${ms(s.median)} (rounds ${spread(w, m, 'median')}), ` +
                        `95 % ${ms(s.p95)} (rounds ${spread(w, m, 'p95')}), worst ${ms(s.max)} (${s.n} moves)`);
        }
        if (m !== 'trace' && m !== 'page' && m !== 'fromBrowser') continue;
        const o = pooled('ours', m), p = pooled('peer', m);
        const ratios = (q) => {
            const v = runs.ours.map((r, i) => stats(r[m])[q] / stats(runs.peer[i][m])[q]);
            return `${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)}`;
        };
        console.log(`    ratio to the peer: median ${(o.median / p.median).toFixed(2)} (rounds ${ratios('median')}), ` +
                    `95 % ${(o.p95 / p.p95).toFixed(2)} (rounds ${ratios('p95')})`);
    }
}

async function tap(cdp, kind, x, y) {
    if (kind === 'touch') {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
        await new Promise((r) => setTimeout(r, 60));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
        await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
        await new Promise((r) => setTimeout(r, 60));
        await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
    }
}

async function drawAndMeasure(page, cdp, kind, at, who) {
    const moves = 40;
    const send = (type, x, y) => kind === 'touch'
        ? cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] })
        : cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
    const [down, move, up] = kind === 'touch' ? ['touchStart', 'touchMove', 'touchEnd'] : ['mousePressed', 'mouseMoved', 'mouseReleased'];
    const trace = [];
    cdp.on('Tracing.dataCollected', (d) => trace.push(...d.value));
    const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', { traceConfig: { includedCategories: TRACE_CATEGORIES }, transferMode: 'ReportEvents' });
    // The page clock in the trace's: a mark both know.
    const sync = await page.evaluate(() => performance.mark('hanvelo-bench-sync').startTime);
    if (kind !== 'touch') await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
    await send(down, at.x, at.y);
    await page.waitForTimeout(80);
    const from = await page.evaluate(() => window.bench.moves.length);
    for (let i = 1; i <= moves; ++i) {
        await send(move, at.x + at.step * i, at.y + (i % 3));
        await page.waitForTimeout(28 + (i % 5) * 3);  // a hand's pace, not locked to the frames
    }
    await page.waitForTimeout(100);
    await send(up, at.x + at.step * moves, at.y);
    await page.waitForTimeout(200);
    await cdp.send('Tracing.end');
    await complete;
    const { moveTimes, changeAt, frameAt } = await page.evaluate(([from, who]) => {
        const frames = window.bench.frames, moves = window.bench.moves.slice(from);
        let changes;
        if (who === 'ours') {  // presents of a new picture (the arrow alone is no ink)
            changes = [];
            let version = -1;
            for (const [t, v] of HanveloPage.frames) {
                if (v !== version) changes.push(t);
                version = v;
            }
        } else {
            changes = who === 'peer' ? window.peerChanges : window.floorChanges;
        }
        const changeAt = [], frameAt = [];
        for (const t of moves) {
            const c = changes.find((x) => x >= t);
            changeAt.push(c ?? null);
            frameAt.push(c === undefined ? null : frames.find((x) => x >= c) ?? null);
        }
        return { moveTimes: moves, changeAt, frameAt };
    }, [from, who]);

    // The frames of this page's renderer: main-thread work (begin frame id, end) and presentation.
    const mark = trace.find((e) => e.name === 'hanvelo-bench-sync');
    const offset = mark ? mark.ts / 1000 - sync : null;  // trace ms = page ms + offset
    const pid = mark?.pid;
    const mainFrames = trace.filter((e) => e.pid === pid && e.name === 'ProxyMain::BeginMainFrame' && e.ph === 'X')
        .map((e) => ({ end: (e.ts + e.dur) / 1000, id: e.args?.begin_frame_id }))
        .sort((a, b) => a.end - b.end);
    const presented = new Map();  // frame sequence -> presentation time
    const open = new Map();
    for (const e of trace) {
        if (e.pid !== pid || e.name !== 'PipelineReporter') continue;
        const key = e.id2?.local ?? e.id;
        if (e.ph === 'b') open.set(key, e);
        else if (e.ph === 'e' && open.has(key)) {
            const b = open.get(key);
            open.delete(key);
            const r = b.args?.frame_reporter;
            if (r && /PRESENTED/.test(r.state)) presented.set(r.frame_sequence, e.ts / 1000);
        }
    }
    // A low-latency (desynchronized) canvas sends its frames to the display compositor on its
    // own, without a main frame: its change is shown by the first display draw after its frame.
    const canvasFrames = trace.filter((e) => e.pid === pid && e.name === 'CanvasResourceDispatcher::DispatchFrame')
        .map((e) => (e.ts + e.dur) / 1000).sort((a, b) => a - b);
    const displayed = trace.filter((e) => e.name === 'Display::FrameDisplayed').map((e) => e.ts / 1000).sort((a, b) => a - b);
    const presentation = (c) => {
        let best = null;
        const frame = mainFrames.find((f) => f.end >= c);
        if (frame) {
            for (let id = frame.id; id < frame.id + 10; ++id) {
                if (presented.has(id)) {
                    best = presented.get(id);
                    break;
                }
            }
        }
        const sent = canvasFrames.find((t) => t >= c);
        const shown = sent === undefined ? undefined : displayed.find((t) => t >= sent);
        if (shown !== undefined && (best === null || shown < best)) best = shown;
        return best;
    };
    // Where a move waits before the page's handler runs, from the trace's EventLatency stages:
    // before the browser's main thread takes it (CDP's touch events wait there for the browser's
    // next frame tick), and from the renderer's compositor to its main thread (a move held for
    // the next frame, unless the page asked for low-latency input).
    // Trace ids are used again once an event's latency has ended: each id names the latest.
    const latencies = [], current = new Map(), stageOpen = new Map();  // { begin, browser }
    const out = { page: [], trace: [], fromBrowser: [], change: [], toBrowser: [], toMain: [] };
    for (const e of trace.filter((x) => x.pid === pid).sort((a, b) => a.ts - b.ts)) {
        const key = e.id2?.local ?? e.id;
        if (e.name === 'EventLatency' && e.ph === 'b') {
            const move = /MOVED|DRAGGED/.test(e.args?.event_latency?.event_type);
            const latency = move ? { begin: e.ts / 1000, browser: null } : null;
            if (latency) latencies.push(latency);
            current.set(key, latency);
        }
        const latency = current.get(key);
        const stage = { GenerationToBrowserMain: 'toBrowser', RendererCompositorToMain: 'toMain' }[e.name];
        if (!latency || !stage) continue;
        if (e.ph === 'b') stageOpen.set(`${key} ${e.name}`, e.ts);
        else if (e.ph === 'e' && stageOpen.has(`${key} ${e.name}`)) {
            out[stage].push((e.ts - stageOpen.get(`${key} ${e.name}`)) / 1000);
            if (stage === 'toBrowser') latency.browser = e.ts / 1000;
        }
    }
    // A move's EventLatency begins at the move's timeStamp: the nearest within a millisecond.
    const byBegin = latencies.filter((l) => l.browser !== null);
    const browserTook = (t) => {  // the page's clock counts tenths of a millisecond
        let best = null;
        for (const l of byBegin) if (Math.abs(l.begin - offset - t) < (best ? Math.abs(best.begin - offset - t) : 1)) best = l;
        return best?.browser ?? null;
    };
    moveTimes.forEach((t, i) => {
        const c = changeAt[i], f = frameAt[i];
        if (c === null || c - t > 200) return;
        out.change.push(c - t);
        if (f !== null && f - t < 200) out.page.push(f - t);
        if (offset !== null) {
            const p = presentation(c + offset);
            if (p !== null && p - offset - t < 200) {
                out.trace.push(p - offset - t);
                const b = browserTook(t);
                if (b !== null) out.fromBrowser.push(p - b);
            }
        }
    });
    return out;
}

async function noteFigures() {
    console.log('== notes: the title screen\'s chime and tune (audio clock against program clock)');
    const browser = await launchBrowser({ viewport: { width: 800, height: 600 } });
    const { page } = browser;
    try {
        await firstFrame(page, ours.url);
        await page.keyboard.press('Shift');  // a gesture the program does not read: sound may start
        await page.waitForFunction(() => HanveloPage.speakerLog.length > 40, null, { timeout: 60000 });
        await page.waitForTimeout(3000);
        const log = await page.evaluate(() => HanveloPage.speakerLog.slice());
        const diffs = [];
        for (let i = 1; i < log.length; ++i) {
            const audio = (log[i][0] - log[i - 1][0]) * 1000, program = log[i][2] - log[i - 1][2];
            if (program < 1000) diffs.push(Math.abs(audio - program));  // not across a new time line
        }
        const d = stats(diffs);
        console.log(`  ${log.length} tone changes; |audio - program| per step: median ${ms(d.median)}, worst ${ms(d.max)}`);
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
    } finally {
        await browser.close();
    }
}
