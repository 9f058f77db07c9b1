#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "platform/host/frame_painter.h"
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
EM_JS(void, page_present_fill, (const uint8_t* rgba, int width, int first, int end), {
    HanveloPage.presentFill(HEAPU8.subarray(rgba + first * width * 4, rgba + end * width * 4), width,
                            first, end);
});
EM_JS(int, page_fill_size, (), { return HanveloPage.fillSize(); });
EM_JS(void, page_pointer, (int shown, int x, int y), { HanveloPage.pointer(shown, x, y); });
EM_JS(int, page_take_pointer_events, (double* out, int max), {
    return HanveloPage.takePointerEvents(HEAPF64.subarray(out >> 3, (out >> 3) + max * 6));
});
EM_ASYNC_JS(void, page_sleep, (double ms, int wantsFrame), {
    await HanveloPage.sleep(ms, wantsFrame);
});
EM_JS(double, page_audio_now, (), { return HanveloPage.audioNow(); });
EM_JS(void, page_tone, (int hz, double at, double programMs), {
    HanveloPage.tone(hz, at, programMs);
});
EM_JS(void, page_print, (), { HanveloPage.print(); });
EM_JS(void, page_input_hint, (int wait, const char* prompt), {
    HanveloPage.inputHint(wait, UTF8ToString(prompt));
});
EM_JS(double, page_seconds_since_midnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(int, page_frame_free, (), { return HanveloPage.frameFree(); });
EM_JS(void, page_wake, (), { HanveloPage.wake(); });
EM_JS(void, page_presented, (double programMs, int version), {
    HanveloPage.presented(programMs, version);
});
// clang-format on

namespace {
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

    // Picture.
    bool videoUp = false;
    web_detail::RowPainter painter;  // the picture itself, one canvas pixel a screen pixel
    // The canvas when the screen fills the page by other than a whole factor: device pixels,
    // painted sharp (width and height 0: the canvas is the picture itself).
    frame_paint::FramePainter fill;
    std::vector<uint8_t> fillPixels;
    int fillWidth = 0, fillHeight = 0;
    uint32_t presentedVersion = 0;
    bool presentedOnce = false;
    double lastPresentMs = -1e9;
    bool pointerShown = false;
    int drawnX = -1, drawnY = -1;
    bool drawnShown = false;

    double lastYieldMs = 0;
    bool changed = false;    // input came since the last poll
    bool answerDue = false;  // input came since the last present of a new picture
    // The browser sends the canvas to the display when the page's task ends: after presenting
    // an answer to input the program lets the page run at its next poll, instead of polling on
    // for a while first.
    bool yieldDue = false;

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

    bool dirty() const {
        if (!videoUp) return false;
        return page_fill_size() != (fillWidth << 16 | fillHeight) || !presentedOnce ||
               frameVersion() != presentedVersion || pointerShown != drawnShown ||
               (pointerShown && (px != drawnX || py != drawnY));
    }

    // A present is due when the picture changed and the display has shown the last one (the
    // page wakes the host at its next frame); so the canvas changes at most once a display
    // frame, and at once when a frame is free. A picture the program drew in answer to input (the
    // ink under the pen) is presented at once, whether or not the frame is taken: the canvas is
    // a low-latency one, which the browser shows without waiting for the page's next frame.
    double presentDueInMs() const {
        if (!dirty()) return 1e9;
        if (page_frame_free() != 0 || (answerDue && frameVersion() != presentedVersion)) return 0;
        return std::max(0.0, lastPresentMs + 2 * kFrameMs - nowMsExact());  // no frame came
    }

    // Follows the canvas size the page lays out: a new size is painted in full.
    void followFillSize() {
        const int size = page_fill_size();
        const int width = size >> 16, height = size & 0xFFFF;
        if (width == fillWidth && height == fillHeight) return;
        fillWidth = width;
        fillHeight = height;
        if (width == 0) {
            fillPixels.clear();
            return;
        }
        frame_paint::PaintColours colours;
        for (int i = 0; i < 16; ++i) {
            const Rgb& c = kPalette[i];
            colours.palette[i] = 0xFF000000u | static_cast<uint32_t>(c.b) << 16 |
                                 static_cast<uint32_t>(c.g) << 8 | c.r;  // RGBA in memory
        }
        fill.setFill(true);
        fill.setColours(colours);
        fill.resize(width, height);
        fillPixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }

    void present() {
        const uint32_t version = frameVersion();
        followFillSize();
        if (!presentedOnce || version != presentedVersion) {
            for (const auto& [first, end] : painter.paint(frameBuffer()))
                page_present(painter.pixels(), first, end);
            yieldDue = answerDue;
            answerDue = false;
        }
        if (fillWidth > 0) {
            // The page draws its own arrow over the canvas: none in the painted picture.
            const frame_paint::WindowPixels out{fillPixels.data(), fillWidth * 4};
            for (const auto& [first, end] : fill.paint(frameBuffer(), {}, out))
                page_present_fill(fillPixels.data(), fillWidth, first, end);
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
                answerDue = true;
                px = static_cast<int>(std::floor(pointer.x()));
                py = static_cast<int>(std::floor(pointer.y()));
            }
            if (n < kMaxEventsPerTake) break;
        }
    }

    // Lets the page run for up to ms (0: just once round its event loop); input ends the
    // sleep early.
    void sleep(double ms) {
        yieldDue = false;
        page_sleep(ms, dirty() ? 1 : 0);
        lastYieldMs = nowMsExact();
        takeEvents();
    }

    // Sleeps up to maxMs, but wakes for a present that falls due.
    void sleepUntilDue(double maxMs) { sleep(std::min(maxMs, presentDueInMs())); }

    // Takes the input that came, first letting the page run when it has not for
    // kYieldEveryMs (a program that never waits must not stall the page), or, in a poll, when
    // an answer to input waits to be shown.
    void takeInput(bool poll) {
        if (nowMsExact() - lastYieldMs >= kYieldEveryMs || (poll && yieldDue)) sleep(0);
        takeEvents();
    }

    void key(const EmscriptenKeyboardEvent& e) {
        changed = true;
        answerDue = true;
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
    page_wake();  // the program goes on as soon as this event is handled
    return web_detail::pageKeepsKey(e->key, modifierBits(*e)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
    auto* d = static_cast<WebHost::Impl*>(user);
    d->pointer.releaseAll();  // a button held when the page lost focus is never released
    return EM_FALSE;
}
}  // namespace

// An idle poll sleeps until input comes (a poll of the tick count until the next tick): the page
// wakes the program on the input event itself (and when the canvas changes size or a frame is
// shown), so nothing is polled on a timer while a screen waits for the learner. The program
// times nothing by its polls; its deadlines are its waits. A minute is only the longest sleep.
WebHost::WebHost()
    : PolledHost(page_seconds_since_midnight(), IdlePolls::Settings{.sleepUs = 60000000}),
      impl_(std::make_unique<Impl>()) {}

WebHost::~WebHost() {
    closeDisplay();
}

uint64_t WebHost::clockUs() const {
    return impl_->nowUs();
}

void WebHost::takeInput(bool now) {
    impl_->takeInput(now);
}

void WebHost::sleepUpTo(uint64_t maxUs) {
    // The page's timers count whole milliseconds and never end early: a sleep rounded up ends
    // at or just after a wait's deadline, instead of just before it and then again and again in
    // short sleeps up to it (the run of waits keeps its length from deadline to deadline).
    impl_->sleepUntilDue(std::ceil(static_cast<double>(maxUs) / 1000.0));
}

void WebHost::presentIfDue(bool force) {
    impl_->maybePresent(force);
}

uint64_t WebHost::frameIntervalUs() const {
    return static_cast<uint64_t>(kFrameMs * 1000);
}

bool WebHost::takeInputSeen() {
    const bool changed = impl_->changed;
    impl_->changed = false;
    return changed;
}

bool WebHost::displayOpen() const {
    return impl_->videoUp;
}

bool WebHost::keyQueued() const {
    return !impl_->keys.empty();
}

bool WebHost::inputUnread() const {
    return !impl_->keys.empty() || impl_->pointer.buttonsUnread();
}

int WebHost::takeKey() {
    const int byte = impl_->keys.front();
    impl_->keys.pop_front();
    return byte;
}

int WebHost::mouseReset(int& buttons) {
    Impl& d = *impl_;
    service();
    buttons = 3;
    d.pointerShown = false;
    return kMouseDriverPresent;
}

void WebHost::mousePointerOn() {
    impl_->pointerShown = true;
    service();
}

void WebHost::mousePointerOff() {
    impl_->pointerShown = false;
    service();
}

void WebHost::mouseQuery(int& buttons, int& x, int& y) {
    Impl& d = *impl_;
    poll();
    buttons = d.pointer.queryButtons() & (kMouseLeft | kMouseRight | 4);
    d.px = static_cast<int>(std::floor(d.pointer.x()));
    d.py = static_cast<int>(std::floor(d.pointer.y()));
    x = d.px;
    y = d.py;
}

void WebHost::mouseMoveTo(int x, int y) {
    Impl& d = *impl_;
    // The page cannot move the desktop pointer; the next pointer event takes over again.
    d.px = std::clamp(x, 0, kScreenWidth - 1);
    d.py = std::clamp(y, 0, kScreenHeight - 1);
    d.pointer.moveTo(d.px, d.py);
    service();
}

void WebHost::mouseRatio(int, int) {
    // The pointer follows the page's pointer one to one; the speed ratio has nothing to scale.
    service();
}

void WebHost::toneOn(int hz) {
    Impl& d = *impl_;
    const double audioNow = page_audio_now();
    const uint64_t at = eventTimeUs();
    hz = std::max(hz, 0);
    if (audioNow >= 0)
        page_tone(hz, d.tones.place(at, audioNow, hz), static_cast<double>(at) / 1000);
    activity();
    service();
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

void WebHost::inputHint(InputWait wait, std::string_view prompt) {
    // The page offers the keys for it on touch screens and names the prompt to screen readers.
    page_input_hint(static_cast<int>(wait), cp437::toUtf8(prompt).c_str());
}

void WebHost::consoleWaitKey() {
    // Nobody is at a console here: the message shows on the page that follows the program's
    // end, with its button to start again.
}

const std::string& WebHost::consoleText() const {
    return impl_->console;
}
