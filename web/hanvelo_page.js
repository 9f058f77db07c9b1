// The page side of the browser host: loads the module and its data (checked against the hashes
// in index.html), lays the 640 x 480 screen out in whole-factor scales, gathers Pointer Events
// for the program, draws the arrow pointer over the picture, plays the speaker on Web Audio,
// saves screen prints, and shows the page that follows the program's end. The host in the
// module (src/platform/web/web_host.cpp) calls the functions of HanveloPage.
'use strict';

const HanveloPage = (() => {
    const W = 640, H = 480;
    const screen = document.getElementById('screen');
    const screenContext = screen.getContext('2d', { alpha: false });
    const pointerCanvas = document.getElementById('pointer');
    const status = document.getElementById('status');

    // --- Layout: the largest whole factor of device pixels that fits; below that, the whole
    // page with smooth scaling.
    let scale = 1;  // CSS pixels per screen pixel
    let pointerState = { shown: false, x: 0, y: 0 };
    function fit() {
        const dpr = window.devicePixelRatio || 1;
        const coarse = window.matchMedia('(any-pointer: coarse)').matches;
        const width = Math.max(window.innerWidth - (coarse ? 112 : 0), 1);
        const height = Math.max(window.innerHeight, 1);
        const factor = Math.floor(Math.min((width * dpr) / W, (height * dpr) / H));
        let cssWidth;
        if (factor >= 1) {
            cssWidth = (W * factor) / dpr;
            screen.classList.remove('smooth');
        } else {
            cssWidth = Math.min(width, (height * W) / H);
            screen.classList.add('smooth');
        }
        scale = cssWidth / W;
        screen.style.width = `${cssWidth}px`;
        screen.style.height = `${(cssWidth * H) / W}px`;
        pointerCanvas.style.width = `${pointerCanvas.width * scale}px`;
        pointerCanvas.style.height = `${pointerCanvas.height * scale}px`;
        placePointer();
    }
    let resolutionQuery = null;
    function watchResolution() {
        if (resolutionQuery) resolutionQuery.removeEventListener('change', onResolution);
        resolutionQuery = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        resolutionQuery.addEventListener('change', onResolution);
    }
    function onResolution() {
        watchResolution();
        fit();
    }
    window.addEventListener('resize', fit);
    watchResolution();
    fit();

    // --- The arrow pointer: 'X' black, '.' white; hot spot at the top left.
    const ARROW = [
        'X', 'XX', 'X.X', 'X..X', 'X...X', 'X....X', 'X.....X', 'X......X', 'X.......X',
        'X........X', 'X.........X', 'X......XXXXX', 'X...X..X', 'X..XX..X', 'X.X  X..X',
        'XX   X..X', 'X     X..X', '      X..X', '       XX',
    ];
    {
        const c = pointerCanvas.getContext('2d');
        ARROW.forEach((row, y) => {
            [...row].forEach((p, x) => {
                if (p !== 'X' && p !== '.') return;
                c.fillStyle = p === 'X' ? '#000' : '#fff';
                c.fillRect(x, y, 1, 1);
            });
        });
    }
    function placePointer() {
        const { shown, x, y } = pointerState;
        pointerCanvas.style.visibility = shown ? 'visible' : 'hidden';
        pointerCanvas.style.transform = `translate(${x * scale}px, ${y * scale}px)`;
    }

    // --- Waking the module: a sleep ends at its time or at the next input; every wake-up goes
    // through a message, so that the browser's clamping of nested timers never stretches a wait.
    const channel = new MessageChannel();
    const woken = [];
    channel.port1.onmessage = () => woken.shift()();
    const wakeSoon = (resolve) => {
        woken.push(resolve);
        channel.port2.postMessage(0);
    };
    let sleeper = null;
    let frameFree = true;
    function wake() {
        if (sleeper) sleeper();
    }

    // --- Pointer Events, gathered for the module: type (0 down, 1 move, 2 up, 3 cancel,
    // 4 release all), pointer id, kind (0 mouse, 1 pen, 2 touch), button, x, y in screen pixels.
    const events = [];
    const KINDS = { mouse: 0, pen: 1, touch: 2 };
    let lastInputTime = 0;  // performance.now() of the latest input event, for the latency figure
    function push(type, e) {
        const rect = screen.getBoundingClientRect();
        const x = ((e.clientX - rect.left) * W) / rect.width;
        const y = ((e.clientY - rect.top) * H) / rect.height;
        events.push(type, e.pointerId, KINDS[e.pointerType] ?? 0, e.button, x, y);
        lastInputTime = e.timeStamp;
        wake();
    }
    screen.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        screen.focus({ preventScroll: true });
        screen.setPointerCapture(e.pointerId);  // the stroke goes on when it leaves the canvas
        push(0, e);
        startSound();
    });
    screen.addEventListener('pointermove', (e) => {
        e.preventDefault();
        // Pens and touch screens report more often than the page gets events: take them all.
        const all = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        for (const c of all.length ? all : [e]) push(1, c);
    });
    screen.addEventListener('pointerup', (e) => {
        e.preventDefault();
        push(2, e);
    });
    screen.addEventListener('pointercancel', (e) => push(3, e));
    screen.addEventListener('contextmenu', (e) => e.preventDefault());
    // No scrolling, zooming, text selection or long-press menu by touch on the screen (the page
    // around it takes no gestures either: touch-action in index.html); the page's own buttons
    // still take taps.
    for (const type of ['touchstart', 'touchmove'])
        screen.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    document.addEventListener('gesturestart', (e) => e.preventDefault());
    window.addEventListener('blur', () => {
        events.push(4, 0, 0, 0, 0, 0);
        wake();
    });
    window.addEventListener('keydown', (e) => {
        lastInputTime = e.timeStamp;
        startSound();
        wake();
    }, true);

    // --- Speaker: one square-wave oscillator, its frequency and loudness changed at the
    // audio-clock times the module computes. Browsers start sound only after a gesture.
    let audio = null, oscillator = null, loudness = null;
    const VOLUME = 0.08;
    function startSound() {
        try {
            if (!audio) {
                audio = new AudioContext({ latencyHint: 'interactive' });
                oscillator = audio.createOscillator();
                oscillator.type = 'square';
                loudness = audio.createGain();
                loudness.gain.value = 0;
                oscillator.connect(loudness).connect(audio.destination);
                oscillator.start();
            }
            if (audio.state === 'suspended') audio.resume();
        } catch (error) {
            audio = null;  // no sound here: the program runs silent
        }
    }

    // --- Loading: module and data package are fetched with their hashes and unpacked here.
    const hashes = JSON.parse(document.getElementById('hanvelo-files').textContent);
    async function fetchUnpacked(name) {
        const response = await fetch(name, { integrity: hashes[name] });
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        const unpacked = response.body.pipeThrough(new DecompressionStream('gzip'));
        return new Uint8Array(await new Response(unpacked).arrayBuffer());
    }
    function fail(text) {
        status.style.display = 'flex';
        status.textContent = text;
    }
    const loadStart = performance.now();
    async function load() {
        let wasm, compiled, data;
        try {
            // The module compiles while the data package still arrives.
            const module = fetchUnpacked('hanvelo.wasm.gz').then((bytes) => {
                wasm = bytes;
                return WebAssembly.compile(bytes);
            });
            [compiled, data] = await Promise.all([module, fetchUnpacked('hanvelo.data.gz')]);
        } catch (error) {
            fail('HANVELO konnte nicht geladen werden: Die Dateien der Seite fehlen, sind beschädigt ' +
                 'oder wurden verändert.');
            console.error(error);
            return;
        }
        window.Module = {
            arguments: new URLSearchParams(location.search).has('N') ? ['N'] : [],
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance),
                    (error) => fail(`HANVELO konnte nicht gestartet werden: ${error}`));
                return {};
            },
            getPreloadedPackage: () => data.buffer,
            preRun: [() => window.Module.FS.writeFile('/hanvelo.wasm', wasm)],
            onAbort: (what) => fail(`HANVELO wurde mit einem Fehler beendet: ${what}`),
        };
        const script = document.createElement('script');
        script.src = 'hanvelo.js';
        script.integrity = hashes['hanvelo.js'];
        script.onerror = () => fail('HANVELO konnte nicht geladen werden: hanvelo.js fehlt oder wurde verändert.');
        document.body.appendChild(script);
    }

    // --- Screen print: the current screen (without the pointer) as a PNG at 4x, downloaded.
    let printNumber = 0;
    function print() {
        const big = document.createElement('canvas');
        big.width = W * 4;
        big.height = H * 4;
        const c = big.getContext('2d');
        c.imageSmoothingEnabled = false;
        c.drawImage(screen, 0, 0, big.width, big.height);
        const name = `hanvelo-${String(++printNumber).padStart(4, '0')}.png`;
        big.toBlob((blob) => {
            if (!blob) return;
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }, 'image/png');
    }
    document.getElementById('print').addEventListener('click', print);
    document.getElementById('restart').addEventListener('click', () => location.reload());

    const page = {
        // Figures and checks read these: when the first picture was shown, the presents, and
        // every tone change as scheduled (audio-clock seconds, hertz, program milliseconds).
        loadStart,
        firstFrame: null,
        frames: [],
        shown: [],  // the display frames after presents: [time, version]
        speakerLog: [],
        lastInputTime: () => lastInputTime,

        open() {
            status.style.display = 'none';
            screen.focus({ preventScroll: true });
        },
        present(rgba, first, end) {
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            screenContext.putImageData(new ImageData(pixels, W, end - first), 0, first);
        },
        pointer(shown, x, y) {
            pointerState = { shown: shown !== 0, x, y };
            placePointer();
        },
        // False from a present until the display's next frame, which wakes the module.
        frameFree: () => (frameFree ? 1 : 0),
        presented(programMs, version) {
            const now = performance.now();
            frameFree = false;
            requestAnimationFrame(() => {
                frameFree = true;
                page.shown.push([performance.now(), version]);
                if (page.shown.length > 600) page.shown.splice(0, 300);
                wake();
            });
            if (page.firstFrame === null) page.firstFrame = now;
            page.frames.push([now, version]);
            if (page.frames.length > 600) page.frames.splice(0, 300);
        },
        takePointerEvents(out) {
            const n = Math.min(events.length, out.length) / 6;
            out.set(events.splice(0, n * 6));
            return n;
        },
        eventsPending: () => events.length / 6,
        sleep(ms) {
            return new Promise((resolve) => {
                if (ms <= 0 || events.length) {
                    wakeSoon(resolve);
                    return;
                }
                let timer = 0;
                const done = () => {
                    if (sleeper === done) sleeper = null;
                    clearTimeout(timer);
                    wakeSoon(resolve);
                };
                sleeper = done;
                timer = setTimeout(done, ms);
            });
        },
        audioNow: () => (audio && audio.state === 'running' ? audio.currentTime : -1),
        tone(hz, at, programMs) {
            if (!audio) return;
            if (hz > 0) oscillator.frequency.setValueAtTime(hz, at);
            loudness.gain.setValueAtTime(hz > 0 ? VOLUME : 0, at);
            page.speakerLog.push([at, hz, programMs]);
            if (page.speakerLog.length > 10000) page.speakerLog.splice(0, 5000);
        },
        print,
        ended(code, message) {
            document.getElementById('stage').style.display = 'none';
            // The start-up messages end with a request for a key; the page has its button.
            document.getElementById('message').textContent =
                message.replace(/\n?Press any key to halt:\s*$/, '').trim();
            document.getElementById('ended').style.display = 'flex';
            document.getElementById('restart').focus();
            if (audio) audio.close();
            page.exitCode = code;
        },
    };
    load();
    return page;
})();
