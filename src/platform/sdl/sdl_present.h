// The window host's picture: the window itself, and the frame buffer painted into the window's
// surface at the scale the window allows, with the pointer drawn over it while the program
// shows it. Presents are paced to the display's frame rate by the caller, which asks whether
// a present is due.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <string>

#include "platform/host/frame_painter.h"
#include "platform/sdl/sdl_input.h"

class SdlPresenter {
  public:
    SdlPresenter() = default;
    ~SdlPresenter() { close(); }
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Starts SDL's video and opens the window titled "HANVELO"; false with a reason. The
    // icon (square RGBA pixels) may be null.
    bool open(std::string& reason, const uint8_t* iconRgba, int iconSize);
    // Closes the window and SDL's video.
    void close();
    bool isOpen() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }

    uint64_t frameIntervalUs() const { return frameIntervalUs_; }
    // The picture must go out again although the frame did not change (the pointer moved or
    // was shown or hidden).
    void invalidate() { redraw_ = true; }
    bool dirty() const;
    // Microseconds until the next present may go out (0: now); UINT64_MAX when nothing is to
    // be shown.
    uint64_t dueInUs(uint64_t nowUs) const;
    // Paints what changed and shows it; nowUs is the program time of the present.
    void present(uint64_t nowUs, bool pointerShown, int pointerX, int pointerY);
    uint32_t presentedVersion() const { return presentedVersion_; }

    // Exposed, resized or restored: everything is painted again.
    void handleWindowEvent(const SDL_WindowEvent& e);
    void toggleFullScreen();
    void setTitle(const std::string& utf8);
    // Where the picture lies in the window, for the pointer.
    Viewport viewport() const;

  private:
    SDL_Surface* paintTarget();

    SDL_Window* window_ = nullptr;
    // The picture is painted by the host into the window's own surface (no GPU renderer: the
    // picture is small, and a GL stack would cost more memory than the whole program).
    SDL_Surface* surface_ = nullptr;  // the window's surface, as last seen
    int surfaceW_ = 0, surfaceH_ = 0;
    SDL_Surface* canvas_ = nullptr;  // 32-bit painting area when the window's surface is not
    frame_paint::FramePainter painter_;
    uint64_t frameIntervalUs_ = 16667;
    uint64_t lastPresentUs_ = 0;
    uint32_t presentedVersion_ = 0;
    bool redraw_ = false;
};
