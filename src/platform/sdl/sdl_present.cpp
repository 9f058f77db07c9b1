#include "platform/sdl/sdl_present.h"

#include <SDL2/SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {
bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v != nullptr && std::string(v) == value;
}
}  // namespace

bool SdlPresenter::open(std::string& reason, const uint8_t* iconRgba, int iconSize) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the plain window surface
    // Only drivers that show a window on a screen, unless SDL_VIDEODRIVER names one: SDL
    // would otherwise fall back to its invisible off-screen driver and run unseen. Wayland only
    // in a Wayland session (WAYLAND_DISPLAY set): tried without one, its library prints
    // complaints of its own before the program can say that there is no display.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named == nullptr || *named == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool waylandSession = wayland != nullptr && *wayland != '\0';
        std::string real;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string name = SDL_GetVideoDriver(i);
            if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
            if (name == "wayland" && !waylandSession) continue;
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
    window_ = SDL_CreateWindow("HANVELO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    if (iconRgba != nullptr) {
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(iconRgba), iconSize, iconSize,
                                               32, iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon != nullptr) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0 &&
        mode.refresh_rate > 0) {
        frameIntervalUs_ = 1000000 / static_cast<uint64_t>(std::clamp(mode.refresh_rate, 30, 240));
    }
    painter_.setFill(envIs("HANVELO_SCALE", "fill"));
    SDL_ShowCursor(SDL_DISABLE);  // the pointer is ours, drawn while the program shows it
    redraw_ = true;
    return true;
}

void SdlPresenter::close() {
    if (window_ == nullptr) return;
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    SDL_DestroyWindow(window_);
    canvas_ = nullptr;
    surface_ = nullptr;
    surfaceW_ = surfaceH_ = 0;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPresenter::dirty() const {
    return window_ != nullptr && (redraw_ || frameVersion() != presentedVersion_);
}

uint64_t SdlPresenter::dueInUs(uint64_t nowUs) const {
    if (!dirty()) return UINT64_MAX;
    const uint64_t due = lastPresentUs_ + frameIntervalUs_;
    return nowUs >= due ? 0 : due - nowUs;
}

// The window's surface, with the painter set up for its size and pixel format; null when
// there is none.
SDL_Surface* SdlPresenter::paintTarget() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return nullptr;
    if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
        surface_ = s;
        surfaceW_ = s->w;
        surfaceH_ = s->h;
        painter_.resize(s->w, s->h);
        if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
        canvas_ = nullptr;
        if (s->format->BytesPerPixel != 4)
            canvas_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
        const SDL_PixelFormat* f = canvas_ != nullptr ? canvas_->format : s->format;
        frame_paint::PaintColours colours;
        for (int i = 0; i < 16; ++i)
            colours.palette[i] = SDL_MapRGB(f, kPalette[i].r, kPalette[i].g, kPalette[i].b);
        colours.black = SDL_MapRGB(f, 0, 0, 0);
        colours.white = SDL_MapRGB(f, 255, 255, 255);
        painter_.setColours(colours);
    }
    if (s->format->BytesPerPixel != 4 && canvas_ == nullptr) return nullptr;
    return canvas_ != nullptr ? canvas_ : s;
}

void SdlPresenter::present(uint64_t nowUs, bool pointerShown, int pointerX, int pointerY) {
    const uint32_t version = frameVersion();
    if (SDL_Surface* target = paintTarget(); target != nullptr) {
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        const auto runs = painter_.paint(frameBuffer(), {pointerShown, pointerX, pointerY},
                                         {static_cast<uint8_t*>(target->pixels), target->pitch});
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        std::vector<SDL_Rect> rects;
        for (const auto& [first, end] : runs) rects.push_back({0, first, surfaceW_, end - first});
        if (target == canvas_)
            for (SDL_Rect r : rects) SDL_BlitSurface(canvas_, &r, surface_, &r);
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
    lastPresentUs_ = nowUs;
    presentedVersion_ = version;
    redraw_ = false;
}

void SdlPresenter::handleWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        e.event == SDL_WINDOWEVENT_RESTORED) {
        painter_.repaintAll();
        redraw_ = true;
    }
}

void SdlPresenter::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
}

void SdlPresenter::setTitle(const std::string& utf8) {
    if (window_ == nullptr) return;
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        SDL_SetWindowTitle(window_, utf8.c_str());
        return;
    }
    // X11 hands a title with letters beyond ASCII to the desktop only under a UTF-8 character
    // type, and the program runs in the C locale: the title is set under one, and the locale
    // put back at once.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetWindowTitle(window_, utf8.c_str());
    std::setlocale(LC_CTYPE, saved.c_str());
}

Viewport SdlPresenter::viewport() const {
    return {painter_.box(), surfaceW_, surfaceH_};
}
