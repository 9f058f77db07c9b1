#include "platform/sdl_host.h"

#include <SDL2/SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/alsa_quiet.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/message_window.h"
#include "platform/pointer_filter.h"
#include "platform/sdl_detail.h"

using sdl_detail::FramePainter;
using sdl_detail::HostKey;
using sdl_detail::MickeyAxis;
using sdl_detail::ToneRenderer;

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kAmplitude = 6000;          // about a fifth of full scale: audible, not loud
constexpr int kToneMarginMs = 30;         // how far ahead of the device a tone change is placed
constexpr int kIdlePollBurst = 20;        // polls that changed nothing before polls start to sleep
constexpr uint64_t kIdleSleepUs = 5000;   // longest sleep of one idle poll
constexpr uint64_t kChainSlackUs = 2000;  // a wait this soon after the last one continues it
constexpr uint64_t kMaxLagUs = 50000;     // ... unless it is this far behind its deadline
constexpr uint64_t kPumpEveryUs = 500;    // event pumping from clock and speaker calls
constexpr int kMaxX = kScreenWidth - 1;
constexpr int kMaxY = kScreenHeight - 1;

std::string envString(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
    std::string home = envString("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            home = pw->pw_dir;
    }
    return home;
}

// Where screen prints go: HANVELO_PRINT_DIR when set, else the XDG pictures folder when it
// exists, else the home folder.
std::string printFolder() {
    std::string dir = envString("HANVELO_PRINT_DIR");
    if (!dir.empty()) return dir;
    const std::string home = homeFolder();
    std::string config = envString("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::stringstream content;
        content << file.rdbuf();
        dir = sdl_detail::picturesDirFromUserDirs(content.str(), home);
        if (isDirectory(dir)) return dir;
    }
    return home;
}

int buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kMouseLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseRight;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

void audioCallback(void* userdata, Uint8* stream, int len) {
    static_cast<ToneRenderer*>(userdata)->render(reinterpret_cast<int16_t*>(stream),
                                                 static_cast<std::size_t>(len) / 2);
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
}  // namespace

struct SdlHost::Impl {
    Clock::time_point start = Clock::now();
    double midnightOffset = secondsSinceMidnight();

    // Window.
    bool videoUp = false;
    bool quitting = false;
    SDL_Window* window = nullptr;
    const uint8_t* iconPixels = nullptr;  // square RGBA picture for the window's icon
    int iconSize = 0;
    // The picture is painted by the host into the window's own surface (no GPU renderer: the
    // picture is small, and a GL stack would cost more memory than the whole program).
    SDL_Surface* surface = nullptr;  // the window's surface, as last seen
    int surfaceW = 0, surfaceH = 0;
    SDL_Surface* canvas = nullptr;  // 32-bit painting area when the window's surface is not
    FramePainter painter;
    uint32_t palette[16] = {};
    uint32_t black = 0, white = 0;
    uint64_t frameIntervalUs = 16667;
    uint64_t lastPresentUs = 0;
    uint32_t presentedVersion = 0;
    bool redraw = false;  // the picture must go out again (pointer moved, window exposed)
    uint64_t presents = 0;
    std::function<void(uint64_t)> presentObserver;
    std::FILE* presentLog = nullptr;

    // Polling and waits.
    uint64_t lastPumpUs = 0;
    bool changed = false;  // an input event arrived since the last poll
    uint32_t versionAtPoll = 0;
    int idlePolls = 0;
    bool haveDeadline = false;
    uint64_t lastDeadlineUs = 0;
    uint64_t lastReturnUs = 0;  // when the last wait returned

    // Keyboard.
    std::deque<uint8_t> keys;

    // Mouse.
    bool absolute = false;
    bool captured = false;
    bool pointerShown = false;
    MickeyAxis px{kScreenWidth / 2, 0}, py{kScreenHeight / 2, 0};
    int ratioH = 8, ratioV = 16;
    pointer_filter::Point desktop;  // absolute mode: the desktop pointer, in screen pixels
    pointer_filter::PointerFilter filter;
    int held = 0;            // buttons down now
    int unreported = 0;      // pressed since the last query
    int pendingRelease = 0;  // released before any query saw the press: reported once more
    int swallowed = 0;       // the click that captured the pointer, not passed on

    // Speaker.
    SDL_AudioDeviceID audio = 0;
    std::unique_ptr<ToneRenderer> tones;

    // Console.
    std::string consolePending;  // not yet on standard error
    std::string message;         // since the last wait for a key, for the message box

    // Screen print.
    int nextPrintNumber = 1;

    uint64_t nowUs() const {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    }

    // True when a wait or tone change at time now follows the last wait closely enough to
    // continue from its deadline. Time the host itself spent after the deadline (presenting a
    // frame) does not break the run, so a run of 1 ms waits lasts its sum.
    bool continuesRun(uint64_t now) const {
        return haveDeadline && now >= lastReturnUs && now - lastReturnUs <= kChainSlackUs &&
               now >= lastDeadlineUs && now - lastDeadlineUs <= kMaxLagUs;
    }

    // The time a program event happened at: the last wait's deadline when the call follows it
    // closely, so tone changes between waits are exactly as far apart as the waits are long.
    uint64_t eventTimeUs() const {
        const uint64_t now = nowUs();
        return continuesRun(now) ? lastDeadlineUs : now;
    }

    bool dirty() const { return videoUp && (redraw || frameVersion() != presentedVersion); }

    uint64_t presentDueInUs() const {
        if (!dirty()) return UINT64_MAX;
        const uint64_t due = lastPresentUs + frameIntervalUs;
        const uint64_t now = nowUs();
        return now >= due ? 0 : due - now;
    }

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
        SDL_Event e;
        while (videoUp && !quitting &&
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(e);
    }

    void maybePresent(bool force) {
        if (!dirty()) return;
        if (!force && presentDueInUs() > 0) return;
        present();
    }

    void service() {
        pump(false);
        maybePresent(false);
    }

    // Sleeps up to maxUs, waking for an input event (handled here) or when a present is due.
    // True when it waited on the window's event queue (and so gathered its events).
    bool sleepOnEvents(uint64_t maxUs) {
        const uint64_t cap = std::min(maxUs, presentDueInUs());
        if (videoUp && !quitting && cap >= 2000) {
            SDL_Event e;
            lastPumpUs = nowUs();
            if (SDL_WaitEventTimeout(&e, static_cast<int>((cap - 1000) / 1000)) != 0) {
                handle(e);
                drain();
            }
            return true;
        }
        if (cap > 0) std::this_thread::sleep_for(std::chrono::microseconds(cap));
        return false;
    }

    // One poll of the program (key test, mouse query, tick count). After a burst of polls that
    // saw nothing new, each poll sleeps on the event queue for a few ms, so a polling screen
    // does not keep a core busy.
    void poll() {
        // An idle poll's sleep gathers the window's events itself first.
        if (idlePolls <= kIdlePollBurst || !sleepOnEvents(kIdleSleepUs)) pump(true);
        const uint32_t version = frameVersion();
        const bool active = changed || version != versionAtPoll;
        changed = false;
        versionAtPoll = version;
        idlePolls = active ? 0 : idlePolls + 1;
        maybePresent(false);
    }

    // The window's surface, with the painter set up for its size and pixel format; null when
    // there is none.
    SDL_Surface* paintTarget() {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s == nullptr) return nullptr;
        if (s != surface || s->w != surfaceW || s->h != surfaceH) {
            surface = s;
            surfaceW = s->w;
            surfaceH = s->h;
            painter.resize(s->w, s->h);
            if (canvas != nullptr) SDL_FreeSurface(canvas);
            canvas = nullptr;
            if (s->format->BytesPerPixel != 4)
                canvas =
                    SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
            const SDL_PixelFormat* f = canvas != nullptr ? canvas->format : s->format;
            for (int i = 0; i < 16; ++i)
                palette[i] = SDL_MapRGB(f, kPalette[i].r, kPalette[i].g, kPalette[i].b);
            black = SDL_MapRGB(f, 0, 0, 0);
            white = SDL_MapRGB(f, 255, 255, 255);
        }
        if (s->format->BytesPerPixel != 4 && canvas == nullptr) return nullptr;
        return canvas != nullptr ? canvas : s;
    }

    void present() {
        const uint32_t version = frameVersion();
        SDL_Surface* target = paintTarget();
        if (target != nullptr) {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            const auto runs =
                painter.paint(frameBuffer(), palette, black, white, pointerShown, pointerX(),
                              pointerY(), static_cast<uint8_t*>(target->pixels), target->pitch);
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            std::vector<SDL_Rect> rects;
            for (const auto& [first, end] : runs)
                rects.push_back({0, first, surfaceW, end - first});
            if (target == canvas)
                for (SDL_Rect r : rects) SDL_BlitSurface(canvas, &r, surface, &r);
            if (!rects.empty())
                SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        }
        const uint64_t now = nowUs();
        lastPresentUs = now;
        presentedVersion = version;
        redraw = false;
        ++presents;
        if (presentObserver) presentObserver(now);
        if (presentLog != nullptr) {
            const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(presentLog, "%lld %u\n", static_cast<long long>(wall.count()), version);
            std::fflush(presentLog);
        }
    }

    void capture() {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
            captured = true;
        } else {
            absolute = true;  // no relative mode here: follow the desktop pointer instead
        }
    }

    void release() {
        if (!captured) return;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        captured = false;
    }

    // Absolute mode: the pointer is where the desktop pointer is on the picture.
    void followDesktopPointer(int windowX, int windowY) {
        const sdl_detail::Letterbox& box = painter.box();
        desktop = {sdl_detail::windowToLogical(windowX, box.x, box.w, kScreenWidth),
                   sdl_detail::windowToLogical(windowY, box.y, box.h, kScreenHeight)};
    }

    // Where the device puts the pointer, before conditioning.
    pointer_filter::Point rawPointer() const {
        if (absolute) return desktop;
        return {px.exact(ratioH), py.exact(ratioV)};
    }

    // The pointer as the program reads it and sees it drawn.
    int pointerX() const {
        return std::clamp(static_cast<int>(std::floor(filter.position().x)), 0, kMaxX);
    }
    int pointerY() const {
        return std::clamp(static_cast<int>(std::floor(filter.position().y)), 0, kMaxY);
    }

    // The program puts the pointer at (x, y).
    void placePointer(int x, int y) {
        px = {std::clamp(x, 0, kMaxX), 0};
        py = {std::clamp(y, 0, kMaxY), 0};
        desktop = {static_cast<double>(px.position), static_cast<double>(py.position)};
        filter.place(desktop);
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw = true;
    }

    void warn() {
        if (tones) tones->overlay(nowUs(), 250, 512);
    }

    void printScreen() {
        std::string path;
        const int number = sdl_detail::createPrintFile(printFolder(), nextPrintNumber, path);
        if (number < 0) {
            warn();
            return;
        }
        if (!writeFramePng(path, 4)) {
            ::unlink(path.c_str());  // the empty or partial file we created, nothing else
            warn();
            return;
        }
        nextPrintNumber = number + 1;
    }

    [[noreturn]] void quit(SdlHost& self) {
        quitting = true;
        if (QuitHandler handler = quitHandler(); handler != nullptr) handler();
        self.closeDisplay();
        std::fflush(stdout);
        std::exit(0);
    }

    SdlHost* owner = nullptr;

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit(*owner);
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    painter.repaintAll();
                    redraw = true;
                }
                break;
            case SDL_KEYDOWN: {
                changed = true;
                const SDL_Keycode key = e.key.keysym.sym;
                const uint16_t mods = e.key.keysym.mod;
                switch (sdl_detail::hostKey(key, mods)) {
                    case HostKey::ToggleFullScreen:
                        if (e.key.repeat == 0) toggleFullScreen();
                        return;
                    case HostKey::ReleasePointer:
                        release();
                        return;
                    case HostKey::PrintScreen:
                        if (e.key.repeat == 0) printScreen();
                        return;
                    case HostKey::None:
                        break;
                }
                for (char c : sdl_detail::dosKeyBytes(key, mods))
                    keys.push_back(static_cast<uint8_t>(c));
                break;
            }
            case SDL_TEXTINPUT: {
                changed = true;
                // With Ctrl held the key is a command (Ctrl+P prints), not text.
                const SDL_Keymod mods = SDL_GetModState();
                if ((mods & KMOD_CTRL) != 0 && (mods & KMOD_ALT) == 0) break;
                for (char c : sdl_detail::dosTextBytes(e.text.text))
                    keys.push_back(static_cast<uint8_t>(c));
                break;
            }
            case SDL_MOUSEMOTION:
                changed = true;
                if (absolute) {
                    followDesktopPointer(e.motion.x, e.motion.y);
                } else if (captured) {
                    px.move(e.motion.xrel, ratioH, kMaxX);
                    py.move(e.motion.yrel, ratioV, kMaxY);
                }
                filter.move(rawPointer());
                if (pointerShown) redraw = true;
                break;
            case SDL_MOUSEBUTTONDOWN: {
                changed = true;
                const int bit = buttonBit(e.button.button);
                if (!absolute && !captured) {
                    capture();  // a click into the window takes the pointer back
                    swallowed |= bit;
                    break;
                }
                if (absolute) followDesktopPointer(e.button.x, e.button.y);
                filter.press(rawPointer());
                held |= bit;
                unreported |= bit;
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                changed = true;
                const int bit = buttonBit(e.button.button);
                if ((swallowed & bit) != 0) {
                    swallowed &= ~bit;
                    break;
                }
                held &= ~bit;
                filter.release(rawPointer());
                // A click shorter than the gap between two polls still shows as one press.
                if ((unreported & bit) != 0) pendingRelease |= bit;
                break;
            }
            default:
                break;
        }
    }

    bool openWindow(std::string& reason) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the plain window surface
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");    // motion deltas are raw mickeys
        // Only drivers that show a window on a screen, unless SDL_VIDEODRIVER names one: SDL
        // would otherwise fall back to its invisible off-screen driver and run unseen.
        if (envString("SDL_VIDEODRIVER").empty()) {
            std::string real;
            for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
                const std::string name = SDL_GetVideoDriver(i);
                if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
                real += (real.empty() ? "" : ",") + name;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, real.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = std::string("no display found (") + SDL_GetError() + ")";
            return false;
        }
        int scale = 1;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            constexpr int kDecoration = 48;  // title bar and frame of the window manager
            scale = std::max(
                1, std::min(usable.w / kScreenWidth, (usable.h - kDecoration) / kScreenHeight));
        }
        window =
            SDL_CreateWindow("HANVELO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (window == nullptr) {
            reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
        setIcon();
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) == 0 &&
            mode.refresh_rate > 0) {
            frameIntervalUs =
                1000000 / static_cast<uint64_t>(std::clamp(mode.refresh_rate, 30, 240));
        }
        SDL_ShowCursor(SDL_DISABLE);  // the pointer is ours, drawn while the program shows it
        absolute = envString("HANVELO_MOUSE") == "absolute";
        if (!absolute) capture();
        SDL_StartTextInput();
        videoUp = true;
        const std::string logPath = envString("HANVELO_PRESENT_LOG");
        if (!logPath.empty()) presentLog = std::fopen(logPath.c_str(), "w");
        present();
        return true;
    }

    void setIcon() {
        if (iconPixels == nullptr) return;
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(iconPixels), iconSize, iconSize,
                                               32, iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    // Without a sound device the program runs silent, saying so in one line.
    void openAudio() {
        const AlsaMessagesQuiet quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "HANVELO: no sound (%s); running without it\n", SDL_GetError());
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        // 10 ms: well inside the margin, and a whole number of milliseconds, so that SDL's disk
        // driver (used to record the sound in tests) plays at the true rate.
        want.samples = 480;
        want.callback = audioCallback;
        // The tone renderer exists before the device calls back; SDL converts to what the device
        // plays, so the rate and the buffer stay as asked.
        auto speaker = std::make_unique<ToneRenderer>(want.freq, kAmplitude, kToneMarginMs);
        want.userdata = speaker.get();
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio == 0) {
            std::fprintf(stderr, "HANVELO: no sound (%s); running without it\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        tones = std::move(speaker);
        SDL_PauseAudioDevice(audio, 0);
    }

    void closeAudio() {
        if (audio != 0) {
            SDL_CloseAudioDevice(audio);
            audio = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        tones.reset();
    }

    void destroyWindow() {
        if (canvas != nullptr) SDL_FreeSurface(canvas);
        if (window != nullptr) SDL_DestroyWindow(window);
        canvas = nullptr;
        surface = nullptr;
        surfaceW = surfaceH = 0;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Not started from a terminal: nobody would see the console, so the message shows in a box
    // as well; where the desktop's box cannot open, in a plain window of our own. Without any
    // display the message stands on standard error only.
    void showMessageBox() {
        if (message.empty()) return;
        const std::string shown = message;
        message.clear();
        if (::isatty(STDIN_FILENO) != 0) return;
        if (envString("DISPLAY").empty() && envString("WAYLAND_DISPLAY").empty()) return;
        const std::string text = cp437::toUtf8(shown);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HANVELO", text.c_str(),
                                     videoUp ? window : nullptr) == 0) {
            return;
        }
        showMessageWindow(shown);
    }

    void flushConsole() {
        if (consolePending.empty()) return;
        const std::string text = cp437::toUtf8(consolePending);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        consolePending.clear();
    }
};

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
}

SdlHost::~SdlHost() {
    closeDisplay();
    impl_->showMessageBox();  // a message the program ended with, without waiting for a key
}

uint64_t SdlHost::nowUs() {
    return impl_->nowUs();
}

uint64_t SdlHost::nowMs() {
    impl_->service();
    return impl_->nowUs() / 1000;
}

void SdlHost::waitMs(int ms) {
    Impl& d = *impl_;
    if (ms <= 0) {
        d.service();
        return;
    }
    // A screen that waits is not busy-polling: the key tests between its waits (music, title
    // screen pauses) must not start sleeping, or the run of waits drifts.
    d.idlePolls = 0;
    const uint64_t now = d.nowUs();
    const uint64_t length = static_cast<uint64_t>(ms) * 1000;
    const uint64_t deadline = (d.continuesRun(now) ? d.lastDeadlineUs : now) + length;
    d.pump(true);
    d.maybePresent(length > d.frameIntervalUs);  // what was drawn is seen before a long wait
    for (uint64_t t = d.nowUs(); t < deadline; t = d.nowUs()) {
        d.sleepOnEvents(deadline - t);
        d.pump(true);
        d.maybePresent(false);
    }
    d.lastDeadlineUs = deadline;
    d.lastReturnUs = d.nowUs();
    d.haveDeadline = true;
}

uint32_t SdlHost::biosTicks() {
    impl_->poll();
    constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
    constexpr uint64_t kTicksPerDay = 1573040;  // the BIOS count wraps at midnight
    const double seconds = impl_->midnightOffset + static_cast<double>(impl_->nowUs()) / 1e6;
    return static_cast<uint32_t>(static_cast<uint64_t>(seconds * kTicksPerSecond) % kTicksPerDay);
}

int64_t SdlHost::timeOfDaySeconds() {
    impl_->service();
    return static_cast<int64_t>(std::time(nullptr));
}

bool SdlHost::keyWaiting() {
    impl_->poll();
    return !impl_->keys.empty();
}

int SdlHost::readKeyByte() {
    Impl& d = *impl_;
    d.pump(true);
    if (d.keys.empty()) {
        d.maybePresent(true);  // the learner sees everything before the program waits
        while (d.keys.empty()) {
            if (!d.videoUp) return 27;  // no window, no keyboard: Esc, the request to leave
            d.sleepOnEvents(100000);
            d.pump(true);
            d.maybePresent(false);
        }
    }
    const int byte = d.keys.front();
    d.keys.pop_front();
    return byte;
}

int SdlHost::mouseReset(int& buttons) {
    Impl& d = *impl_;
    d.service();
    buttons = 3;
    d.pointerShown = false;
    d.redraw = true;
    if (!d.absolute) d.placePointer(kScreenWidth / 2, kScreenHeight / 2);
    d.ratioH = 8;
    d.ratioV = 16;
    return kMouseDriverPresent;
}

void SdlHost::mousePointerOn() {
    impl_->pointerShown = true;
    impl_->redraw = true;
    impl_->service();
}

void SdlHost::mousePointerOff() {
    impl_->pointerShown = false;
    impl_->redraw = true;
    impl_->service();
}

void SdlHost::mouseQuery(int& buttons, int& x, int& y) {
    Impl& d = *impl_;
    d.poll();
    buttons = (d.held | d.pendingRelease) & (kMouseLeft | kMouseRight | 4);
    d.unreported = 0;
    d.pendingRelease = 0;
    x = d.pointerX();
    y = d.pointerY();
}

void SdlHost::mouseMoveTo(int x, int y) {
    Impl& d = *impl_;
    d.placePointer(x, y);
    if (d.pointerShown) d.redraw = true;
    if (d.absolute && d.videoUp && (SDL_GetWindowFlags(d.window) & SDL_WINDOW_MOUSE_FOCUS) != 0) {
        // Bring the desktop pointer along, or the next motion would jump back.
        const sdl_detail::Letterbox& box = d.painter.box();
        const int wx = sdl_detail::screenToWindow(d.px.position, box.x, box.w, kScreenWidth);
        const int wy = sdl_detail::screenToWindow(d.py.position, box.y, box.h, kScreenHeight);
        SDL_WarpMouseInWindow(d.window, wx, wy);
    }
    d.service();
}

void SdlHost::mouseRatio(int horizontal, int vertical) {
    Impl& d = *impl_;
    d.ratioH = std::max(horizontal, 1);
    d.ratioV = std::max(vertical, 1);
    d.px.carry = 0;
    d.py.carry = 0;
    d.service();
}

void SdlHost::toneOn(int hz) {
    Impl& d = *impl_;
    if (d.tones) d.tones->schedule(d.eventTimeUs(), std::max(hz, 0));
    d.service();
}

void SdlHost::toneOff() {
    Impl& d = *impl_;
    if (d.tones) d.tones->schedule(d.eventTimeUs(), 0);
    d.service();
}

bool SdlHost::openDisplay(std::string& reason) {
    Impl& d = *impl_;
    if (d.videoUp) return true;
    if (!d.openWindow(reason)) return false;
    d.openAudio();
    return true;
}

void SdlHost::closeDisplay() {
    Impl& d = *impl_;
    d.closeAudio();
    if (d.videoUp) {
        d.videoUp = false;
        SDL_StopTextInput();
        d.release();
        d.destroyWindow();
        if (d.presentLog != nullptr) std::fclose(d.presentLog);
        d.presentLog = nullptr;
        d.keys.clear();
        d.held = d.unreported = d.pendingRelease = d.swallowed = 0;
        SDL_Quit();
    }
    d.flushConsole();
}

void SdlHost::consoleWrite(std::string_view text) {
    Impl& d = *impl_;
    d.consolePending.append(text);
    d.message.append(text);
    if (!d.videoUp) d.flushConsole();  // with a window open, it follows when the window closes
}

void SdlHost::consoleWaitKey() {
    Impl& d = *impl_;
    d.flushConsole();
    if (::isatty(STDIN_FILENO) == 0) {
        d.showMessageBox();  // the box waits for its button; there is no terminal to wait on
        return;
    }
    d.message.clear();
    termios saved{};
    const bool raw = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios keyAtATime = saved;
        keyAtATime.c_lflag &=
            static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));  // Ctrl+C is a key too
        keyAtATime.c_cc[VMIN] = 1;
        keyAtATime.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &keyAtATime);
    }
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

void SdlHost::setWindowIcon(const uint8_t* rgba, int size) {
    impl_->iconPixels = rgba;
    impl_->iconSize = size;
}

void SdlHost::setPresentObserver(std::function<void(uint64_t timeUs)> observer) {
    impl_->presentObserver = std::move(observer);
}

uint64_t SdlHost::presentCount() const {
    return impl_->presents;
}

void SdlHost::setPointerFilter(const pointer_filter::Settings& settings) {
    Impl& d = *impl_;
    const pointer_filter::Point at = d.filter.position();
    d.filter = pointer_filter::PointerFilter(settings);
    d.filter.place(at);
}

bool SdlHost::pointerCaptured() const {
    return impl_->captured;
}

void SdlHost::pushPointerMotion(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
}

void SdlHost::pushButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

void SdlHost::pushTypedText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}
