#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>

#include "platform/graphics/graphics.h"
#include "platform/host/wait_run.h"
#include "platform/web/web_detail.h"

using web_detail::PointerInput;
using web_detail::PointerKind;

// The page side (web/hanvelo_page.js): a global HanveloPage with the canvas, the pointer
// events gathered since the last call, the audio context, the print and the end page.
// clang-format off
EM_JS(void, page_open, (), { HanveloPage.open(); });
EM_JS(void, page_present, (const uint8_t* rgba, int first, int end), {
    HanveloPage.present(HEAPU8.subarray(rgba + first * 2560, rgba + end * 2560), first, end);
});
EM_JS(void, page_pointer, (int shown, int x, int y), { HanveloPage.pointer(shown, x, y); });
EM_JS(int, page_take_pointer_events, (double* out, int max), {
    return HanveloPage.takePointerEvents(HEAPF64.subarray(out >> 3, (out >> 3) + max * 6));
});
EM_JS(int, page_events_pending, (), { return HanveloPage.eventsPending(); });
EM_ASYNC_JS(void, page_sleep, (double ms), { await HanveloPage.sleep(ms); });
EM_JS(double, page_audio_now, (), { return HanveloPage.audioNow(); });
EM_JS(void, page_tone, (int hz, double at, double programMs), {
    HanveloPage.tone(hz, at, programMs);
});
EM_JS(void, page_print, (), { HanveloPage.print(); });
EM_JS(double, page_seconds_since_midnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(int, page_frame_free, (), { return HanveloPage.frameFree(); });
EM_JS(void, page_presented, (double programMs, int version), {
    HanveloPage.presented(programMs, version);
});
// clang-format on

namespace {
constexpr int kIdlePollBurst = 20;        // polls that saw nothing new before polls sleep
constexpr double kIdleSleepMs = 4;        // longest sleep of one idle poll ...
constexpr double kLongIdleMs = 200;       // ... until polls have seen nothing new this long,
constexpr double kLongIdleSleepMs = 33;   // ... then this (input ends a sleep at once anyway)
constexpr double kYieldEveryMs = 8;       // a busy program still lets the page run this often
constexpr double kFrameMs = 1000.0 / 60;  // a display frame
constexpr double kToneMarginSeconds = 0.03;
constexpr int kMaxEventsPerTake = 256;

unsigned modifierBits(const EmscriptenKeyboardEvent& e) {
    return (e.shiftKey ? web_detail::kShift : 0) | (e.ctrlKey ? web_detail::kCtrl : 0) |
           (e.altKey ? web_detail::kAlt : 0) | (e.metaKey ? web_detail::kMeta : 0);
}

PointerKind kindOf(double code) {
    return code == 1 ? PointerKind::Pen : code == 2 ? PointerKind::Touch : PointerKind::Mouse;
}
}  // namespace

struct WebHost::Impl {
    double startMs = emscripten_get_now();
    double midnightOffset = page_seconds_since_midnight();

    // Picture.
    bool videoUp = false;
    web_detail::RowPainter painter;
    uint32_t presentedVersion = 0;
    bool presentedOnce = false;
    double lastPresentMs = -1e9;
    bool pointerShown = false;
    int drawnX = -1, drawnY = -1;
    bool drawnShown = false;

    // Polling and waits.
    double lastYieldMs = 0;
    bool changed = false;
    uint32_t versionAtPoll = 0;
    int idlePolls = 0;
    double idleSinceMs = 0;  // when the polls last saw something new
    WaitRun waits;

    // Input.
    std::deque<uint8_t> keys;
    PointerInput pointer;
    int px = kScreenWidth / 2, py = kScreenHeight / 2;  // where the program reads the pointer
    double events[kMaxEventsPerTake * 6];

    // Speaker.
    web_detail::ToneSchedule tones{kToneMarginSeconds};

    std::string console;

    double nowMsExact() const { return emscripten_get_now() - startMs; }
    uint64_t nowUs() const { return static_cast<uint64_t>(nowMsExact() * 1000.0); }

    uint64_t eventTimeUs() const { return waits.eventTimeUs(nowUs()); }

    bool dirty() const {
        if (!videoUp) return false;
        return !presentedOnce || frameVersion() != presentedVersion || pointerShown != drawnShown ||
               (pointerShown && (px != drawnX || py != drawnY));
    }

    // A present is due when the picture changed and the display has shown the last one (the
    // page wakes the host at its next frame); so the canvas changes at most once a display
    // frame, and at once when a frame is free.
    double presentDueInMs() const {
        if (!dirty()) return 1e9;
        if (page_frame_free() != 0) return 0;
        return std::max(0.0, lastPresentMs + 2 * kFrameMs - nowMsExact());  // no frame came
    }

    void present() {
        const uint32_t version = frameVersion();
        if (!presentedOnce || version != presentedVersion) {
            for (const auto& [first, end] : painter.paint(frameBuffer()))
                page_present(painter.pixels(), first, end);
        }
        if (pointerShown != drawnShown || px != drawnX || py != drawnY)
            page_pointer(pointerShown ? 1 : 0, px, py);
        drawnShown = pointerShown;
        drawnX = px;
        drawnY = py;
        presentedVersion = version;
        presentedOnce = true;
        lastPresentMs = nowMsExact();
        page_presented(lastPresentMs, static_cast<int>(version));
    }

    void maybePresent(bool force) {
        if (!dirty()) return;
        if (!force && presentDueInMs() > 0) return;
        present();
    }

    // Takes the pointer events the page gathered.
    void takeEvents() {
        for (;;) {
            const int n = page_take_pointer_events(events, kMaxEventsPerTake);
            for (int i = 0; i < n; ++i) {
                const double* e = events + i * 6;
                const int id = static_cast<int>(e[1]);
                const PointerKind kind = kindOf(e[2]);
                const int button = static_cast<int>(e[3]);
                switch (static_cast<int>(e[0])) {
                    case 0:
                        pointer.down(id, kind, button, e[4], e[5]);
                        break;
                    case 1:
                        pointer.move(id, kind, e[4], e[5]);
                        break;
                    case 2:
                        pointer.up(id, kind, button, e[4], e[5]);
                        break;
                    case 3:
                        pointer.cancel(id);
                        break;
                    default:
                        pointer.releaseAll();
                        break;
                }
            }
            if (pointer.takeChanged()) {
                changed = true;
                px = static_cast<int>(std::floor(pointer.x()));
                py = static_cast<int>(std::floor(pointer.y()));
            }
            if (n < kMaxEventsPerTake) break;
        }
    }

    // Lets the page run for up to ms (0: just once round its event loop); input ends the
    // sleep early.
    void sleep(double ms) {
        page_sleep(ms);
        lastYieldMs = nowMsExact();
        takeEvents();
    }

    // Sleeps up to maxMs, but wakes for a present that falls due.
    void sleepUntilDue(double maxMs) { sleep(std::min(maxMs, presentDueInMs())); }

    void service() {
        if (nowMsExact() - lastYieldMs >= kYieldEveryMs) sleep(0);
        takeEvents();
        maybePresent(false);
    }

    // One poll of the program. After a burst of polls that saw nothing new, each poll sleeps a
    // few ms (waking on input), so a polling screen does not keep a core busy.
    void poll() {
        if (idlePolls > kIdlePollBurst && page_events_pending() == 0)
            sleepUntilDue(nowMsExact() - idleSinceMs >= kLongIdleMs ? kLongIdleSleepMs
                                                                    : kIdleSleepMs);
        else
            service();
        takeEvents();
        const uint32_t version = frameVersion();
        const bool active = changed || version != versionAtPoll;
        changed = false;
        versionAtPoll = version;
        idlePolls = active ? 0 : idlePolls + 1;
        if (active) idleSinceMs = nowMsExact();
        maybePresent(false);
    }

    void key(const EmscriptenKeyboardEvent& e) {
        changed = true;
        const unsigned mods = modifierBits(e);
        if (web_detail::hostKey(e.key, mods) == web_detail::HostKey::PrintScreen) {
            if (!e.repeat) page_print();
            return;
        }
        for (char c : web_detail::dosKeyBytes(e.key, mods)) keys.push_back(static_cast<uint8_t>(c));
    }
};

namespace {
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* d = static_cast<WebHost::Impl*>(user);
    if (!d->videoUp) return EM_FALSE;
    d->key(*e);
    return web_detail::pageKeepsKey(e->key, modifierBits(*e)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
    auto* d = static_cast<WebHost::Impl*>(user);
    d->pointer.releaseAll();  // a button held when the page lost focus is never released
    return EM_FALSE;
}
}  // namespace

WebHost::WebHost() : impl_(std::make_unique<Impl>()) {}

WebHost::~WebHost() {
    closeDisplay();
}

uint64_t WebHost::nowMs() {
    impl_->service();
    return impl_->nowUs() / 1000;
}

void WebHost::waitMs(int ms) {
    Impl& d = *impl_;
    if (ms <= 0) {
        d.service();
        return;
    }
    d.idlePolls = 0;  // a screen that waits is not busy-polling
    d.idleSinceMs = d.nowMsExact();
    const uint64_t now = d.nowUs();
    const uint64_t length = static_cast<uint64_t>(ms) * 1000;
    const uint64_t deadline = d.waits.deadlineUs(now, length);
    d.takeEvents();
    d.maybePresent(ms > kFrameMs);  // what was drawn is seen before a long wait
    for (uint64_t t = d.nowUs(); t < deadline; t = d.nowUs()) {
        d.sleepUntilDue(static_cast<double>(deadline - t) / 1000.0);
        d.maybePresent(false);
    }
    if (d.nowMsExact() - d.lastYieldMs >= kYieldEveryMs) d.sleep(0);
    d.waits.ended(deadline, d.nowUs());
}

uint32_t WebHost::biosTicks() {
    impl_->poll();
    return biosTicksAt(impl_->midnightOffset + impl_->nowMsExact() / 1000.0);
}

int64_t WebHost::timeOfDaySeconds() {
    impl_->service();
    return static_cast<int64_t>(std::time(nullptr));
}

bool WebHost::keyWaiting() {
    impl_->poll();
    return !impl_->keys.empty();
}

int WebHost::readKeyByte() {
    Impl& d = *impl_;
    d.takeEvents();
    if (d.keys.empty()) {
        d.maybePresent(true);  // the learner sees everything before the program waits
        while (d.keys.empty()) {
            if (!d.videoUp) return 27;  // no page, no keyboard: Esc, the request to leave
            d.sleepUntilDue(100);
            d.maybePresent(false);
        }
    }
    const int byte = d.keys.front();
    d.keys.pop_front();
    return byte;
}

int WebHost::mouseReset(int& buttons) {
    Impl& d = *impl_;
    d.service();
    buttons = 3;
    d.pointerShown = false;
    return kMouseDriverPresent;
}

void WebHost::mousePointerOn() {
    impl_->pointerShown = true;
    impl_->service();
}

void WebHost::mousePointerOff() {
    impl_->pointerShown = false;
    impl_->service();
}

void WebHost::mouseQuery(int& buttons, int& x, int& y) {
    Impl& d = *impl_;
    d.poll();
    buttons = d.pointer.queryButtons() & (kMouseLeft | kMouseRight | 4);
    x = d.px;
    y = d.py;
}

void WebHost::mouseMoveTo(int x, int y) {
    Impl& d = *impl_;
    // The page cannot move the desktop pointer; the next pointer event takes over again.
    d.px = std::clamp(x, 0, kScreenWidth - 1);
    d.py = std::clamp(y, 0, kScreenHeight - 1);
    d.pointer.moveTo(d.px, d.py);
    d.service();
}

void WebHost::mouseRatio(int, int) {
    // The pointer follows the page's pointer one to one; the speed ratio has nothing to scale.
    impl_->service();
}

void WebHost::toneOn(int hz) {
    Impl& d = *impl_;
    const double audioNow = page_audio_now();
    const uint64_t at = d.eventTimeUs();
    hz = std::max(hz, 0);
    if (audioNow >= 0)
        page_tone(hz, d.tones.place(at, audioNow, hz), static_cast<double>(at) / 1000);
    d.service();
}

void WebHost::toneOff() {
    toneOn(0);
}

bool WebHost::openDisplay(std::string&) {
    Impl& d = *impl_;
    if (d.videoUp) return true;
    page_open();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &d, EM_FALSE, onKeyDown);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &d, EM_FALSE, onBlur);
    d.videoUp = true;
    d.painter.repaintAll();
    d.presentedOnce = false;
    d.present();
    return true;
}

void WebHost::closeDisplay() {
    Impl& d = *impl_;
    if (!d.videoUp) return;
    toneOff();
    d.videoUp = false;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    d.keys.clear();
    d.pointer.releaseAll();
}

void WebHost::consoleWrite(std::string_view text) {
    impl_->console.append(text);
}

void WebHost::consoleWaitKey() {
    // Nobody is at a console here: the message shows on the page that follows the program's
    // end, with its button to start again.
}

const std::string& WebHost::consoleText() const {
    return impl_->console;
}
