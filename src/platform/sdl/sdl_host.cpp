#include "platform/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "platform/graphics/graphics.h"
#include "platform/sdl/sdl_console.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_print.h"
#include "platform/sdl/sdl_speaker.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr uint64_t kPumpEveryUs = 500;       // event pumping from clock and speaker calls
constexpr uint64_t kTitleShownUs = 3000000;  // how long the title tells of a screen print
// The longest wait on the window's events: an ending signal the handler noted (SIGHUP, SIGQUIT)
// does not end SDL's wait, so a wait for input looks at it at least this often.
constexpr uint64_t kLongestEventWaitUs = 100000;

std::string envString(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Seconds since local midnight, with the fraction.
double secondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&t, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// SIGHUP (the terminal the program runs from closed) and SIGQUIT end the program as closing
// its window does, as SIGINT and SIGTERM do through SDL: the handler only notes the signal, and
// the host quits at its next look at the window's events, between two steps of the program. A
// screen print under way is finished first.
volatile std::sig_atomic_t endingSignal = 0;

void noteEndingSignal(int signal) {
    endingSignal = signal;
}

constexpr int kEndingSignals[] = {SIGHUP, SIGQUIT};

// HANVELO_PRESENT_LOG: every present as a line "wall-clock-us frame-version", for measuring
// the program from outside (start to first frame).
class PresentLog : public SdlProbe {
  public:
    explicit PresentLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}
    ~PresentLog() override {
        if (file_ != nullptr) std::fclose(file_);
    }
    PresentLog(const PresentLog&) = delete;
    PresentLog& operator=(const PresentLog&) = delete;
    void presented(uint64_t, uint32_t version) override {
        if (file_ == nullptr) return;
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(file_, "%lld %u\n", static_cast<long long>(wall.count()), version);
        std::fflush(file_);
    }

  private:
    std::FILE* file_;
};
}  // namespace

struct SdlHost::Impl {
    SdlHost* owner = nullptr;
    Clock::time_point start = Clock::now();
    bool videoUp = false;
    bool quitting = false;

    SdlPresenter presenter;
    SdlInput input;
    SdlSpeaker speaker;
    SdlConsole console;
    ScreenPrinter printer;
    SdlProbe* probe = nullptr;
    std::unique_ptr<PresentLog> presentLog;
    const uint8_t* iconPixels = nullptr;  // square RGBA picture for the window's icon
    int iconSize = 0;
    bool pointerShown = false;
    uint64_t titleResetUs = 0;  // when the title goes back to "HANVELO" (0: it is)

    uint64_t lastPumpUs = 0;
    struct sigaction signalsBefore[std::size(kEndingSignals)] = {};  // while the window is open

    uint64_t nowUs() const {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    }

    uint64_t presentDueInUs() const { return videoUp ? presenter.dueInUs(nowUs()) : UINT64_MAX; }

    void pump(bool always) {
        if (!videoUp || quitting) return;
        const uint64_t now = nowUs();
        if (!always && now - lastPumpUs < kPumpEveryUs) return;
        lastPumpUs = now;
        SDL_PumpEvents();
        drain();
    }

    // Handles every event already queued, without asking the window system again.
    void drain() {
        if (endingSignal != 0 && videoUp && !quitting) quit();
        SDL_Event e;
        while (videoUp && !quitting &&
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(e);
    }

    void maybePresent(bool force) {
        if (titleResetUs != 0 && nowUs() >= titleResetUs) {
            presenter.setTitle("HANVELO");
            titleResetUs = 0;
        }
        if (!videoUp || !presenter.dirty()) return;
        if (!force && presentDueInUs() > 0) return;
        present();
    }

    void present() {
        const uint64_t now = nowUs();
        presenter.present(now, pointerShown, input.x(), input.y());
        if (probe != nullptr) probe->presented(now, presenter.presentedVersion());
        if (presentLog) presentLog->presented(now, presenter.presentedVersion());
    }

    // Sleeps up to maxUs, waking for an input event (handled here) or when a present is due.
    // True when it waited on the window's event queue (and so gathered its events).
    bool sleepOnEvents(uint64_t maxUs) {
        const uint64_t cap = std::min({maxUs, presentDueInUs(), kLongestEventWaitUs});
        if (videoUp && !quitting && cap >= 2000) {
            SDL_Event e;
            lastPumpUs = nowUs();
            if (SDL_WaitEventTimeout(&e, static_cast<int>((cap - 1000) / 1000)) != 0) handle(e);
            drain();
            return true;
        }
        if (cap > 0) std::this_thread::sleep_for(std::chrono::microseconds(cap));
        return false;
    }

    void capture() {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
            input.setCaptured(true);
        } else {
            input.setAbsolute(true);  // no relative mode here: follow the desktop pointer instead
        }
    }

    void release() {
        if (!input.captured()) return;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        input.setCaptured(false);
    }

    void printScreen() {
        const PrintOutcome outcome = printer.print();
        if (!outcome.saved) speaker.warn(nowUs());
        presenter.setTitle(printFeedbackTitle(outcome));
        titleResetUs = std::max<uint64_t>(nowUs() + kTitleShownUs, 1);
    }

    [[noreturn]] void quit() {
        quitting = true;
        if (QuitHandler handler = quitHandler(); handler != nullptr) handler();
        owner->closeDisplay();
        std::fflush(stdout);
        std::exit(0);
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) quit();
        if (e.type == SDL_WINDOWEVENT) {
            presenter.handleWindowEvent(e.window);
            return;
        }
        switch (input.handle(e, presenter.viewport())) {
            case SdlInput::Request::CapturePointer:
                capture();
                break;
            case SdlInput::Request::ReleasePointer:
                release();
                break;
            case SdlInput::Request::ToggleFullScreen:
                presenter.toggleFullScreen();
                break;
            case SdlInput::Request::PrintScreen:
                printScreen();
                break;
            case SdlInput::Request::None:
                break;
        }
        if (input.takeMoved() && pointerShown) presenter.invalidate();
    }

    // Typed keys arrive as text input, which stays on where it costs nothing. Where the system
    // shows a keyboard of its own while text input is on (a tablet), it is on only while the
    // program reads keys that type.
    InputWait wait = InputWait::Pointer;
    void textInputFollowsHint() {
        if (!videoUp || SDL_HasScreenKeyboardSupport() == SDL_FALSE) return;
        if (wait == InputWait::Pointer || wait == InputWait::Escape) {
            SDL_StopTextInput();
        } else {
            SDL_StartTextInput();
        }
    }

    bool openWindow(std::string& reason) {
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");  // motion deltas are raw mickeys
        // Touch comes as finger events only, never also as a mouse of its own.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (!presenter.open(reason, iconPixels, iconSize)) return false;
        input.setAbsolute(envString("HANVELO_MOUSE") == "absolute");
        if (!input.absolute()) capture();
        SDL_StartTextInput();
        videoUp = true;
        textInputFollowsHint();
        endingSignal = 0;
        struct sigaction ending {};
        ending.sa_handler = noteEndingSignal;
        sigemptyset(&ending.sa_mask);
        for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
            ::sigaction(kEndingSignals[k], &ending, &signalsBefore[k]);
        }
        const std::string logPath = envString("HANVELO_PRESENT_LOG");
        if (!logPath.empty()) presentLog = std::make_unique<PresentLog>(logPath);
        present();
        return true;
    }
};

SdlHost::SdlHost() : PolledHost(secondsSinceMidnight()), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
}

SdlHost::~SdlHost() {
    closeDisplay();
    impl_->console.showMessageBox(nullptr);  // a message the program ended with, not waited on
    impl_->console.endLine();
}

uint64_t SdlHost::nowUs() {
    return impl_->nowUs();
}

uint64_t SdlHost::clockUs() const {
    return impl_->nowUs();
}

void SdlHost::takeInput(bool now) {
    impl_->pump(now);
}

void SdlHost::sleepUpTo(uint64_t maxUs) {
    impl_->sleepOnEvents(maxUs);
    impl_->pump(true);
}

void SdlHost::presentIfDue(bool force) {
    impl_->maybePresent(force);
}

uint64_t SdlHost::frameIntervalUs() const {
    return impl_->presenter.frameIntervalUs();
}

bool SdlHost::takeInputSeen() {
    return impl_->input.takeChanged();
}

bool SdlHost::displayOpen() const {
    return impl_->videoUp;
}

bool SdlHost::keyQueued() const {
    return impl_->input.keyWaiting();
}

int SdlHost::takeKey() {
    return impl_->input.readKey();
}

bool SdlHost::inputUnread() const {
    return impl_->input.keyWaiting() || impl_->input.buttonsUnread();
}

int SdlHost::mouseReset(int& buttons) {
    Impl& d = *impl_;
    service();
    buttons = 3;
    d.pointerShown = false;
    d.presenter.invalidate();
    d.input.reset();
    return kMouseDriverPresent;
}

void SdlHost::mousePointerOn() {
    impl_->pointerShown = true;
    impl_->presenter.invalidate();
    service();
}

void SdlHost::mousePointerOff() {
    impl_->pointerShown = false;
    impl_->presenter.invalidate();
    service();
}

void SdlHost::mouseQuery(int& buttons, int& x, int& y) {
    Impl& d = *impl_;
    poll();
    buttons = d.input.queryButtons();
    // The press latch may have moved on to a state at another place: the pointer follows.
    if (d.input.takeMoved() && d.pointerShown) d.presenter.invalidate();
    x = d.input.x();
    y = d.input.y();
}

void SdlHost::mouseMoveTo(int x, int y) {
    Impl& d = *impl_;
    d.input.moveTo(x, y);
    if (d.pointerShown) d.presenter.invalidate();
    SDL_Window* window = d.presenter.window();
    if (d.input.absolute() && d.videoUp &&
        (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_FOCUS) != 0) {
        // Bring the desktop pointer along, or the next motion would jump back.
        const frame_paint::Letterbox box = d.presenter.viewport().box;
        const int wx = frame_paint::screenToWindow(d.input.x(), box.x, box.w, kScreenWidth);
        const int wy = frame_paint::screenToWindow(d.input.y(), box.y, box.h, kScreenHeight);
        SDL_WarpMouseInWindow(window, wx, wy);
    }
    service();
}

void SdlHost::mouseRatio(int horizontal, int vertical) {
    impl_->input.setRatio(horizontal, vertical);
    service();
}

void SdlHost::toneOn(int hz) {
    tone(hz);
}

void SdlHost::toneOff() {
    tone(0);
}

void SdlHost::tone(int hz) {
    Impl& d = *impl_;
    const uint64_t at = eventTimeUs();
    d.speaker.tone(at, hz);
    if (d.probe != nullptr) d.probe->toned(at, hz);
    activity();
    service();
}

bool SdlHost::openDisplay(std::string& reason) {
    Impl& d = *impl_;
    if (d.videoUp) return true;
    if (!d.openWindow(reason)) return false;
    d.speaker.open();
    return true;
}

void SdlHost::closeDisplay() {
    Impl& d = *impl_;
    d.speaker.close();
    if (d.videoUp) {
        d.videoUp = false;
        SDL_StopTextInput();
        d.release();
        d.presenter.close();
        d.presentLog.reset();
        d.input.clear();
        d.titleResetUs = 0;
        SDL_Quit();
        for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
            ::sigaction(kEndingSignals[k], &d.signalsBefore[k], nullptr);
        }
    }
    d.console.flush();
}

void SdlHost::consoleWrite(std::string_view text) {
    impl_->console.write(text, impl_->videoUp);
}

void SdlHost::consoleWaitKey() {
    impl_->console.waitKey();
}

void SdlHost::inputHint(InputWait wait, std::string_view) {
    impl_->wait = wait;
    impl_->textInputFollowsHint();
}

void SdlHost::setWindowIcon(const uint8_t* rgba, int size) {
    impl_->iconPixels = rgba;
    impl_->iconSize = size;
}

void SdlHost::setProbe(SdlProbe* probe) {
    impl_->probe = probe;
}

void SdlHost::setPointerFilter(const pointer_filter::Settings& settings) {
    impl_->input.setFilter(settings);
}

bool SdlHost::pointerCaptured() const {
    return impl_->input.captured();
}

void SdlProbe::typeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void SdlProbe::movePointer(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
}

void SdlProbe::pressLeftButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

void SdlProbe::touch(Touch phase, float x, float y) {
    SDL_Event e{};
    e.type = phase == Touch::Down   ? SDL_FINGERDOWN
             : phase == Touch::Move ? SDL_FINGERMOTION
                                    : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == Touch::Up ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}
