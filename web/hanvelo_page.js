// The page side of the browser host: loads the module and its data (each checked against the
// SHA-256 of its content that index.html names), lays the 640 x 480 screen out on the device,
// offers the keys the program waits for as buttons when no keyboard is in use, gathers Pointer
// Events for the program, draws the arrow pointer over the picture, plays the speaker on Web
// Audio, saves screen prints, keeps the page for offline use (sw.js), and shows the page that
// follows the program's end. The host in the module (src/platform/web/web_host.cpp) calls the
// functions of HanveloPage.
'use strict';

const HanveloPage = (() => {
    const W = 640, H = 480;
    const FRAME_MS = 1000 / 60;  // a display frame at the commonest rate
    const screen = document.getElementById('screen');
    const screenContext = screen.getContext('2d', { alpha: false, desynchronized: true });
    const pointerCanvas = document.getElementById('pointer');
    const stage = document.getElementById('stage');
    const keysPanel = document.getElementById('keys');
    const toggle = document.getElementById('toggle');
    const status = document.getElementById('status');
    const announce = document.getElementById('announce');
    let sleeper = null;  // ends the module's sleep (see "Waking the module" below)

    // --- What the program waits for, and the keys offered for it. The program says it (the
    // host's input hint, numbered as in the Host interface): nothing but the pointer, Esc, the
    // title's keys, any key, any key or Esc, a line of digits or a line of text. The keys are shown while no keyboard is in use: on a device
    // whose main pointer is coarse until a real key is pressed, or as the toggle button says.
    const Wait = { Pointer: 0, Escape: 1, Title: 2, Next: 3, NextOrEscape: 4, Number: 5, Text: 6 };
    let wait = Wait.Pointer;
    let prompt = '';
    let keyboardSeen = false;
    let keysWanted = null;  // null: as the device suggests; true or false: the toggle's choice
    const coarse = () => window.matchMedia('(pointer: coarse)').matches;
    const keysShown = () => (keysWanted ?? (coarse() && !keyboardSeen)) && wait !== Wait.Pointer;

    // A key as the program gets it from the keyboard: a keydown event of that key value.
    function sendKey(key) {
        startSound();
        document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
    const ESC = ['Escape', 'Esc'];
    const ENTER = ['Enter', '↵'];
    const BACK = ['Backspace', '⌫'];
    function keySets() {
        switch (wait) {
            case Wait.Escape:
                return [[[...ESC, 'Zurück']]];
            case Wait.Title:
                return [[['1', '1', 'Einführung'], ['2', '2', 'Hinweise']],
                        [[...ENTER, 'Lektionen'], [...ESC, 'Ende']]];
            case Wait.Next:
                return [[[...ENTER, 'Weiter']]];
            case Wait.NextOrEscape:
                return [[[...ENTER, 'Weiter'], [...ESC, 'Zurück']]];
            case Wait.Number:
                return [['7', '8', '9'], ['4', '5', '6'], ['1', '2', '3'], [BACK, '0', ENTER],
                        [[...ESC, 'Zurück']]];
            case Wait.Text:
                return [['1', '2', '3', '4', '5', '6', '0'], ['q', 'w', 'e', 'r', 't', 'z', 'u', 'i', 'o', 'p', 'ü'],
                        ['a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l'], ['y', 'x', 'c', 'v', 'b', 'n', 'm', BACK],
                        [[...ESC, 'Zurück'], ENTER]];
            default:
                return [];
        }
    }
    const KEY_NAMES = { Escape: 'Esc', Enter: 'Eingabetaste', Backspace: 'Rücktaste' };
    function buildKeys() {
        keysPanel.replaceChildren();
        for (const row of keySets()) {
            const line = document.createElement('div');
            line.className = 'row';
            for (const entry of row) {
                const [key, face, meaning] = Array.isArray(entry) ? entry : [entry, entry];
                const button = document.createElement('button');
                button.type = 'button';
                button.dataset.key = key;
                button.textContent = face;
                if (meaning) {
                    const small = document.createElement('small');
                    small.textContent = meaning;
                    button.append(small);
                }
                button.setAttribute('aria-label', [KEY_NAMES[key] ?? key, meaning].filter(Boolean).join(': '));
                line.append(button);
            }
            keysPanel.append(line);
        }
        // The screen print (PrintScreen), wherever keys are offered.
        const last = keysPanel.lastElementChild;
        if (last) {
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.key = 'PrintScreen';
            button.textContent = 'PNG';
            button.title = button.ariaLabel = 'Bildschirm als PNG speichern';
            last.append(button);
        }
    }
    keysPanel.addEventListener('click', (e) => {
        const button = e.target.closest('button');
        if (button) sendKey(button.dataset.key);
    });
    // Taps on the keys never leave the focus on them, so that the keyboard (if any) and the
    // screen go on as before.
    keysPanel.addEventListener('pointerdown', (e) => e.preventDefault());
    toggle.addEventListener('click', () => {
        keysWanted = !keysShown();
        showKeys();
    });
    function showKeys() {
        const shown = keysShown();
        keysPanel.classList.toggle('shown', shown);
        toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
        fit();
    }

    // --- Layout: the screen as large as the room left by the keys allows; by the largest whole
    // factor of device pixels, or, below a whole factor, fitted and smoothed.
    let scale = 1;  // CSS pixels per screen pixel
    let pointerState = { shown: false, x: 0, y: 0 };
    let touchLifted = false;
    const picture = new ImageData(W, H);  // the screen as the program drew it
    const GAP = 8;
    const FILL_GAIN = 1.2;  // how much larger than whole factor 1 a filled screen must be
    let fillSize = 0;  // the canvas in device pixels (width << 16 | height) when filled, else 0
    function fit() {
        const dpr = window.devicePixelRatio || 1;
        const roomW = Math.max(window.innerWidth, 1), roomH = Math.max(window.innerHeight, 1);
        const portrait = roomH * 4 > roomW * 3;
        stage.classList.toggle('portrait', portrait);
        let width = roomW, height = roomH;
        if (keysPanel.classList.contains('shown')) {
            // The keys take a band below the screen or a column beside it: at least what they
            // need, more where the screen leaves room.
            const rows = keysPanel.children.length;
            const many = wait === Wait.Text || wait === Wait.Number;
            let band, across;
            if (portrait) {
                band = Math.max(rows * 50, roomH - (roomW * 3) / 4 - GAP);
                height = Math.max(roomH - band - GAP, 1);
                across = Math.min(roomW - 8, many ? 560 : 420);
            } else {
                band = roomH - 8;
                const column = Math.max(many ? 320 : 180, roomW - (roomH * 4) / 3 - GAP);
                width = Math.max(roomW - column - GAP, 1);
                across = Math.min(column, many ? 480 : 360);
            }
            const keyHeight = Math.max(34, Math.min(64, (band - 8 - 6 * (rows - 1)) / Math.max(rows, 1)));
            keysPanel.style.width = `${across}px`;
            keysPanel.style.setProperty('--key-height', `${keyHeight}px`);
        }
        const factor = Math.floor(Math.min((width * dpr) / W, (height * dpr) / H));
        // Whole factor 1 with room for clearly more (a phone): the canvas in device pixels,
        // which the module paints sharp (each device pixel one picture pixel, mixed only where
        // two meet).
        const fillWidth = Math.floor(Math.min(width * dpr, (height * dpr * W) / H));
        const filling = factor === 1 && fillWidth >= W * FILL_GAIN;
        let cssWidth;
        if (filling) {
            cssWidth = fillWidth / dpr;
        } else if (factor >= 1) {
            cssWidth = (W * factor) / dpr;
        } else {
            cssWidth = Math.min(width, (height * W) / H);
        }
        screen.classList.toggle('whole', factor >= 1 && !filling);
        screen.classList.toggle('fill', filling);
        const canvasWidth = filling ? fillWidth : W, canvasHeight = filling ? Math.round((fillWidth * H) / W) : H;
        if (screen.width !== canvasWidth || screen.height !== canvasHeight) {
            screen.width = canvasWidth;  // clears the canvas: painted again
            screen.height = canvasHeight;
            fillSize = filling ? (canvasWidth << 16) | canvasHeight : 0;
            if (!filling) screenContext.putImageData(picture, 0, 0);
            wake();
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
    window.matchMedia('(pointer: coarse)').addEventListener('change', showKeys);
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
    // The program's arrow stands for the system's pointer over the screen; after a finger has
    // lifted there is no pointer to stand for, until the next touch, pen or mouse move.
    function placePointer() {
        const { shown, x, y } = pointerState;
        screen.classList.toggle('arrow', shown);
        pointerCanvas.style.visibility = shown && !touchLifted ? 'visible' : 'hidden';
        pointerCanvas.style.transform = `translate(${x * scale}px, ${y * scale}px)`;
    }

    // --- Waking the module: a sleep ends at its time or at the next input. Input (and the
    // display's next frame) wakes it within the event itself, so that what it draws in answer
    // is shown in the frame the event came for; a timer's end and a mere yield go through a
    // message, so that the browser's clamping of nested timers never stretches a wait.
    const channel = new MessageChannel();
    const woken = [];
    channel.port1.onmessage = () => woken.shift()();
    const wakeSoon = (resolve) => {
        woken.push(resolve);
        channel.port2.postMessage(0);
    };
    // The canvas changes at most once a display frame. After a present the frame counts as
    // taken until the display's next frame, which the page asks for only when the module has
    // another picture waiting (a frame asked for costs the page a main frame), or until a
    // frame's time has passed.
    let frameTaken = false;
    let framePending = false;
    let presentedAt = -Infinity;
    // The display's next frame wakes a sleeping module only when it has a picture waiting for
    // that frame; a screen that shows what it drew sleeps on through the frames.
    let sleeperWantsFrame = false;
    function frameFree() {
        if (!frameTaken || performance.now() - presentedAt >= FRAME_MS) return true;
        if (!framePending) {
            framePending = true;
            requestAnimationFrame(() => {
                framePending = false;
                frameTaken = false;
                if (sleeperWantsFrame) wake();
            });
        }
        return false;
    }
    function wake() {
        if (sleeper) sleeper(true);
    }

    // --- Pointer Events, gathered for the module: type (0 down, 1 move, 2 up, 3 cancel,
    // 4 release all), pointer id, kind (0 mouse, 1 pen, 2 touch), button, x, y in screen pixels.
    const events = [];
    const KINDS = { mouse: 0, pen: 1, touch: 2 };
    let lastInputTime = 0;  // performance.now() of the latest input event, for the latency figure
    let learnerActed = false;
    function push(type, e) {
        const rect = screen.getBoundingClientRect();
        const x = ((e.clientX - rect.left) * W) / rect.width;
        const y = ((e.clientY - rect.top) * H) / rect.height;
        events.push(type, e.pointerId, KINDS[e.pointerType] ?? 0, e.button, x, y);
        lastInputTime = e.timeStamp;
        const lifted = e.pointerType === 'touch' && type >= 2;
        if (lifted !== touchLifted) {
            touchLifted = lifted;
            placePointer();
        }
        wake();
    }
    screen.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        learnerActed = true;
        document.body.classList.remove('keyboard-focus');
        screen.focus({ preventScroll: true });
        screen.setPointerCapture(e.pointerId);  // the stroke goes on when it leaves the canvas
        push(0, e);
        startSound();
    });
    // Moves as they arrive: where the browser fires pointerrawupdate (Chromium, on https and
    // localhost pages) it comes as soon as the move reaches the page, before the pointermove
    // that some browsers hold for their next frame; the pointermove then carries the same move
    // and is not passed on again.
    const moveEvent = 'onpointerrawupdate' in screen && window.isSecureContext ? 'pointerrawupdate' : 'pointermove';
    screen.addEventListener(moveEvent, (e) => {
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
    // No scrolling, zooming, text selection or long-press menu by touch on the screen; the page
    // around it may still be zoomed.
    for (const type of ['touchstart', 'touchmove'])
        screen.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    window.addEventListener('blur', () => {
        events.push(4, 0, 0, 0, 0, 0);
        wake();
    });
    window.addEventListener('keydown', (e) => {
        if (e.isTrusted && e.key === 'Tab') document.body.classList.add('keyboard-focus');
        if (e.isTrusted && !keyboardSeen) {
            keyboardSeen = true;  // a keyboard is in use: its keys need no buttons
            showKeys();
        }
        learnerActed = true;
        lastInputTime = e.timeStamp;
        startSound();  // the module wakes itself once it has the key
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

    // --- Loading. Each file's bytes are read as they arrive (for the progress bar), unpacked
    // unless the server already did (Content-Encoding: gzip), and held to the SHA-256 of its
    // content. Two failures are told apart: a file that cannot be had (no connection, not on
    // the server) and a file that is not what this page was made with (changed or damaged).
    const modules = window.hanveloModules;
    const progress = status.querySelector('progress');
    const arrived = {};
    function showProgress() {
        let got = 0, total = 0;
        for (const [key, file] of Object.entries(modules)) {
            const a = arrived[key] ?? { bytes: 0, total: file.size };
            got += Math.min(a.bytes, a.total);
            total += a.total;
        }
        progress.value = total ? got / total : 0;
    }
    class Unreachable extends Error {}
    class Damaged extends Error {}
    async function fetchChecked(key) {
        const file = modules[key];
        let response;
        try {
            response = await window.hanveloFetches[key];
        } catch (error) {
            throw new Unreachable(file.file);
        }
        if (!response.ok) throw new Unreachable(file.file);
        // Packed bytes are unpacked as they arrive; bytes the server unpacked already are
        // gathered as they are.
        const chunks = [];
        let length = 0;
        let unpacker = null, unpacked = null;
        try {
            const reader = response.body.getReader();
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                if (!length) {
                    const packed = value[0] === 0x1f && value[1] === 0x8b;
                    arrived[key] = { bytes: 0, total: packed ? file.size : file.unpacked };
                    if (packed) {
                        const stream = new DecompressionStream('gzip');
                        unpacker = stream.writable.getWriter();
                        unpacked = new Response(stream.readable).arrayBuffer();
                        unpacked.catch(() => {});  // a damaged stream is reported below
                    }
                }
                if (unpacker) unpacker.write(value).catch(() => {});
                else chunks.push(value);
                length += value.length;
                arrived[key].bytes = length;
                showProgress();
            }
        } catch (error) {
            throw new Unreachable(file.file);  // the connection broke off
        }
        let bytes;
        if (unpacker) {
            try {
                unpacker.close().catch(() => {});
                bytes = new Uint8Array(await unpacked);
            } catch (error) {
                throw new Damaged(file.file);
            }
        } else {
            bytes = new Uint8Array(length);
            let at = 0;
            for (const c of chunks) {
                bytes.set(c, at);
                at += c.length;
            }
        }
        if (file.strokes) bytes = recordByRecord(bytes, file.strokes, file.unpacked);
        if (!bytes) throw new Damaged(file.file);
        performance.mark(`hanvelo ${key} unpacked`);
        if (bytes.length !== file.unpacked || (await digest(bytes)) !== file.sha256) throw new Damaged(file.file);
        performance.mark(`hanvelo ${key} checked`);
        return bytes;
    }
    // The data package's stroke files come field by field (web/tools/make_page.mjs): for each
    // file the first row and the number of rows less one of every band of every record (255,
    // 255: an empty band), the rows of the bands that are not empty, then all x lists, then all
    // y lists of 40 coordinates, each after the first as a zigzag-coded step from the one before
    // (255 for the end and after it). This puts the 592-byte records back together, or gives
    // null where the bytes do not have that form; the SHA-256 check that follows covers the result.
    function recordByRecord(bytes, ranges, length) {
        const RECORD = 592, BITMAP = 512, POINTS = 40, BAND = 64;
        const out = new Uint8Array(length);  // the rows of empty bands stay 0
        let from = 0, to = 0;
        for (const [start, end] of ranges) {
            if (start < to || end > length) return null;
            out.set(bytes.subarray(from, from + start - to), to);
            from += start - to;
            const n = Math.floor((end - start) / RECORD), heads = from;
            let rows = heads + 16 * n;
            if (rows > bytes.length) return null;
            let rowCount = 0;
            for (let i = heads; i < rows; i += 2) if (bytes[i] !== 255) rowCount += bytes[i + 1] + 1;
            const xs = rows + rowCount, ys = xs + n * POINTS;
            if (ys + n * POINTS > bytes.length) return null;
            for (let r = 0; r < n; ++r) {
                const at = start + r * RECORD;
                for (let band = 0; band < 8; ++band) {
                    const first = bytes[heads + r * 16 + band * 2], count = bytes[heads + r * 16 + band * 2 + 1] + 1;
                    if (first === 255) {
                        if (count !== 256) return null;
                        continue;
                    }
                    if (first + count > BAND) return null;
                    out.set(bytes.subarray(rows, rows + count), at + band * BAND + first);
                    rows += count;
                }
                steps(bytes, xs + r * POINTS, out, at + BITMAP);
                steps(bytes, ys + r * POINTS, out, at + BITMAP + POINTS);
            }
            from = ys + n * POINTS;
            to = end;
        }
        if (bytes.length - from !== length - to) return null;
        out.set(bytes.subarray(from), to);
        return out;
    }
    // One list of 40 coordinates from its first value and the zigzag-coded steps after it; the
    // first 255 ends the points. The bytes from there on are taken as they are (255s), so that
    // no byte of the package is left unread by the check.
    function steps(bytes, from, out, to) {
        let k = 0, v = bytes[from];
        while (v !== 255) {
            out[to + k] = v;
            if (++k === 40) return;
            const b = bytes[from + k];
            if (b === 255) break;
            v = (v + ((b >> 1) ^ -(b & 1))) & 255;
        }
        for (; k < 40; ++k) out[to + k] = bytes[from + k];
    }
    function fail(text) {
        status.style.display = 'flex';
        status.querySelector('.text').textContent = text;
        progress.hidden = true;
    }
    function failLoading(error) {
        if (error instanceof Unreachable) {
            fail(`HANVELO konnte nicht geladen werden: Die Datei ${error.message} ist nicht erreichbar ` +
                 '(keine Verbindung zum Server, oder sie fehlt dort). Bitte später noch einmal versuchen.');
        } else if (error instanceof Damaged) {
            fail(`HANVELO kann nicht starten: Die Datei ${error.message} wurde verändert oder ist ` +
                 'beschädigt. Bitte die Seite neu laden; hilft das nicht, ist die Seite auf dem Server beschädigt.');
        } else {
            fail(`HANVELO konnte nicht gestartet werden: ${error}`);
        }
        console.error(error);
    }
    const loadStart = performance.now();
    async function load() {
        let wasm, compiled, data, glue;
        try {
            // The module compiles while the data package still arrives.
            const module = fetchChecked('wasm').then(async (bytes) => {
                wasm = bytes;
                const compiledModule = await WebAssembly.compile(bytes);
                performance.mark('hanvelo compiled');
                return compiledModule;
            });
            [compiled, data, glue] = await Promise.all([module, fetchChecked('data'), fetchChecked('js')]);
        } catch (error) {
            failLoading(error);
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
        script.src = URL.createObjectURL(new Blob([glue], { type: 'text/javascript' }));
        script.onerror = () => fail('HANVELO konnte nicht gestartet werden.');
        document.body.appendChild(script);
    }

    // SHA-256 of a byte array, as hex: the browser's own where the page has it (https and
    // localhost pages), else the one written out below (FIPS 180-4).
    async function digest(bytes) {
        if (!window.crypto?.subtle) return sha256(bytes);
        const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return [...sum].map((v) => v.toString(16).padStart(2, '0')).join('');
    }
    const K256 = new Uint32Array([
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
    ]);
    function sha256(bytes) {
        const n = bytes.length;
        const blocks = Math.ceil((n + 9) / 64);
        // The last two blocks (or the only one) come from a copy that holds the padding.
        const tail = new Uint8Array(128);
        const fromTail = Math.max(0, blocks * 64 - 128);
        tail.set(bytes.subarray(fromTail, n));
        tail[n - fromTail] = 0x80;
        const bits = n * 8;
        const tailView = new DataView(tail.buffer);
        const end = blocks * 64 - fromTail;
        tailView.setUint32(end - 8, Math.floor(bits / 0x100000000));
        tailView.setUint32(end - 4, bits >>> 0);
        const h = new Uint32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
        const w = new Uint32Array(64);
        for (let b = 0; b < blocks; ++b) {
            const at = b * 64;
            const source = at >= fromTail ? tail : bytes;
            const o = at >= fromTail ? at - fromTail : at;
            for (let i = 0; i < 16; ++i) {
                const j = o + i * 4;
                w[i] = (source[j] << 24) | (source[j + 1] << 16) | (source[j + 2] << 8) | source[j + 3];
            }
            for (let i = 16; i < 64; ++i) {
                const a = w[i - 15], c = w[i - 2];
                const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
                const s1 = ((c >>> 17) | (c << 15)) ^ ((c >>> 19) | (c << 13)) ^ (c >>> 10);
                w[i] = w[i - 16] + s0 + w[i - 7] + s1;
            }
            let [A, B, C, D, E, F, G, HH] = h;
            for (let i = 0; i < 64; ++i) {
                const S1 = ((E >>> 6) | (E << 26)) ^ ((E >>> 11) | (E << 21)) ^ ((E >>> 25) | (E << 7));
                const t1 = (HH + S1 + ((E & F) ^ (~E & G)) + K256[i] + w[i]) | 0;
                const S0 = ((A >>> 2) | (A << 30)) ^ ((A >>> 13) | (A << 19)) ^ ((A >>> 22) | (A << 10));
                const t2 = (S0 + ((A & B) ^ (A & C) ^ (B & C))) | 0;
                HH = G;
                G = F;
                F = E;
                E = (D + t1) | 0;
                D = C;
                C = B;
                B = A;
                A = (t1 + t2) | 0;
            }
            h[0] += A; h[1] += B; h[2] += C; h[3] += D; h[4] += E; h[5] += F; h[6] += G; h[7] += HH;
        }
        return [...h].map((v) => v.toString(16).padStart(8, '0')).join('');
    }

    // --- Offline: the service worker keeps this deployment's files. When a new deployment
    // takes over while this page still shows an older one from the worker's cache, and the
    // learner has not begun, the page starts again as the new one.
    function keepOffline() {
        if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
        const fromCache = navigator.serviceWorker.controller !== null;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (fromCache && !learnerActed) location.reload();
        });
        navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline use:', error));
    }

    // --- Screen print: the current screen (without the pointer) as a PNG at 4x, downloaded.
    let printNumber = 0;
    function print() {
        const flat = document.createElement('canvas');
        flat.width = W;
        flat.height = H;
        flat.getContext('2d').putImageData(picture, 0, 0);
        const big = document.createElement('canvas');
        big.width = W * 4;
        big.height = H * 4;
        const c = big.getContext('2d');
        c.imageSmoothingEnabled = false;
        c.drawImage(flat, 0, 0, big.width, big.height);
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
    document.getElementById('restart').addEventListener('click', () => location.reload());

    const page = {
        // Figures and checks read these: when the first picture was shown, the presents, and
        // every tone change as scheduled (audio-clock seconds, hertz, program milliseconds).
        loadStart,
        firstFrame: null,
        frames: [],
        speakerLog: [],
        waits: [],  // the input hints: [wait, prompt]
        lastInputTime: () => lastInputTime,
        moveEvent,
        sha256,
        digest,

        open() {
            status.style.display = 'none';
            screen.focus({ preventScroll: true });
        },
        // The picture as the program drew it (RGBA, 640 x 480), whatever the screen's scale.
        picture,
        present(rgba, first, end) {
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            picture.data.set(pixels, first * W * 4);
            if (!fillSize) screenContext.putImageData(new ImageData(pixels, W, end - first), 0, first);
        },
        // Rows of the filled canvas, painted by the module.
        presentFill(rgba, width, first, end) {
            if (width !== screen.width) return;  // painted for a size the page has left
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            screenContext.putImageData(new ImageData(pixels, width, end - first), 0, first);
        },
        fillSize: () => fillSize,
        pointer(shown, x, y) {
            pointerState = { shown: shown !== 0, x, y };
            placePointer();
        },
        // What the program waits for now, and the screen's prompt for a screen reader.
        inputHint(kind, text) {
            page.waits.push([kind, text]);
            if (page.waits.length > 200) page.waits.splice(0, 100);
            if (kind !== wait) {
                wait = kind;
                buildKeys();
                showKeys();
            }
            if (text !== prompt) {
                prompt = text;
                announce.textContent = text;
            }
        },
        // False from a present until the display's next frame, which wakes the module.
        frameFree: () => (frameFree() ? 1 : 0),
        presented(programMs, version) {
            const now = performance.now();
            frameTaken = true;
            presentedAt = now;
            if (page.firstFrame === null) {
                page.firstFrame = now;
                keepOffline();
            }
            page.frames.push([now, version]);
            if (page.frames.length > 600) page.frames.splice(0, 300);
        },
        takePointerEvents(out) {
            const n = Math.min(events.length, out.length) / 6;
            out.set(events.splice(0, n * 6));
            return n;
        },
        eventsPending: () => events.length / 6,
        // wantsFrame: the module has a picture to show once the display's next frame comes.
        sleep(ms, wantsFrame) {
            return new Promise((resolve) => {
                if (ms <= 0 || events.length) {
                    wakeSoon(resolve);
                    return;
                }
                let timer = 0;
                const done = (now) => {
                    if (sleeper !== done) return;
                    sleeper = null;
                    sleeperWantsFrame = false;
                    clearTimeout(timer);
                    if (now) resolve();
                    else wakeSoon(resolve);
                };
                sleeper = done;
                sleeperWantsFrame = wantsFrame !== 0;
                // A long sleep ends in its timer's task; a short one through a message, as the
                // browser stretches timers set from timers to 4 ms.
                timer = setTimeout(() => done(ms >= 4), ms);
            });
        },
        wake,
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
            stage.style.display = 'none';
            toggle.style.display = 'none';
            // The start-up messages end with a request for a key; the page has its button.
            document.getElementById('message').textContent =
                message.replace(/\n?Press any key to halt:\s*$/, '').trim();
            document.getElementById('ended').style.display = 'flex';
            document.getElementById('restart').focus();
            announce.textContent = 'HANVELO wurde beendet';
            if (audio) audio.close();
            page.exitCode = code;
        },
    };
    load();
    return page;
})();
