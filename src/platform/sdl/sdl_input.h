// The window host's input: the keyboard as the DOS key stream, and the pointer and its buttons
// as the mouse driver reports them. The mouse moves the pointer in mickeys while the window
// holds it captured (relative mode), or follows the desktop pointer (absolute mode); a finger
// on a touch screen or a pen drives it absolutely, never through the capture: touching is the
// left button going down at that point, lifting it going up. The mouse and a pen may take
// turns; a second finger is ignored while one draws. Between all of them and the position the
// program reads stands the pointer conditioning.
//
// It is fed SDL events and calls nothing of SDL, so that it can be tested with events made up
// on the spot; what the window must do (capture the pointer, print the screen, ...) comes back
// as a request.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <deque>

#include "platform/host/pointer_filter.h"
#include "platform/host/press_latch.h"
#include "platform/host/scaling.h"
#include "platform/sdl/mickeys.h"

// Where the picture lies in the window, in window pixels.
struct Viewport {
    frame_paint::Letterbox box;
    int width = 0, height = 0;  // of the whole window
};

class SdlInput {
  public:
    enum class Request { None, CapturePointer, ReleasePointer, ToggleFullScreen, PrintScreen };

    SdlInput() { filter_.place(raw_); }

    // Handles one event; events that are not input change nothing.
    Request handle(const SDL_Event& e, const Viewport& view);

    // Absolute: the mouse follows the desktop pointer. Captured: the window holds the pointer
    // and reports motion in mickeys. With neither, a click into the window asks to capture.
    void setAbsolute(bool absolute) { absolute_ = absolute; }
    bool absolute() const { return absolute_; }
    void setCaptured(bool captured) { captured_ = captured; }
    bool captured() const { return captured_; }

    // True when an input event arrived since the last call.
    bool takeChanged();
    // True when the pointer moved since the last call.
    bool takeMoved();

    bool keyWaiting() const { return !keys_.empty(); }
    int readKey();  // the next byte; only while keyWaiting()

    // The mouse driver's functions.
    void reset();               // function 0: centred (unless absolute), default speed
    void moveTo(int x, int y);  // function 4
    void setRatio(int horizontal, int vertical);  // function 0x0F: mickeys per 8 pixels
    // Function 3: the buttons, through the press latch (a tap between two queries is seen,
    // and a stroke's last raw position with the button held before its release).
    int queryButtons();
    // True while a button change waits for the program's queries.
    bool buttonsUnread() const { return latch_.waiting(); }
    // The pointer as the program reads it (with the buttons of the last query) and sees it
    // drawn.
    int x() const;
    int y() const;

    void setFilter(const pointer_filter::Settings& settings);
    // The window closed: no keys waiting, no button held.
    void clear();

  private:
    // The pointer's device position, as it is; an absolute source (desktop pointer, pen,
    // finger) sets the mickey count too.
    void moveRaw(pointer_filter::Point raw, bool absoluteSource);
    void press(int bit);
    void release(int bit);
    pointer_filter::Point windowPoint(double x, double y, const Viewport& view) const;

    std::deque<uint8_t> keys_;
    bool changed_ = false, moved_ = false;
    bool absolute_ = false, captured_ = false;
    sdl_detail::MickeyAxis px_{320, 0}, py_{240, 0};
    int ratioH_ = 8, ratioV_ = 16;
    pointer_filter::Point raw_{320, 240};
    pointer_filter::PointerFilter filter_;
    PressLatch latch_{raw_};
    int swallowed_ = 0;     // the click that captured the pointer, not passed on
    uint16_t keyMods_ = 0;  // the modifiers at the last key press or release
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the finger that draws
};
