// The real host: an SDL window that shows the frame buffer scaled up, the arrow pointer drawn
// over it while the program shows it, the mouse in relative mode (or following the desktop
// pointer with HANVELO_MOUSE=absolute), the keyboard as the DOS key stream, the speaker as a
// square wave on the audio device, deadline waits, the screen print (PrintScreen or Ctrl+P: a
// numbered PNG at 4x in HANVELO_PRINT_DIR, the pictures folder or the home folder), and the
// start-up messages on standard error (and in a message box when not started from a
// terminal).
//
// Constructing it is cheap; SDL starts in openDisplay(). Closing the window runs the quit
// handler and ends the process with exit code 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/pointer_filter.h"

class SdlHost : public Host {
  public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    uint64_t nowMs() override;
    void waitMs(int ms) override;
    uint32_t biosTicks() override;
    int64_t timeOfDaySeconds() override;

    bool keyWaiting() override;
    int readKeyByte() override;

    int mouseReset(int& buttons) override;
    void mousePointerOn() override;
    void mousePointerOff() override;
    void mouseQuery(int& buttons, int& x, int& y) override;
    void mouseMoveTo(int x, int y) override;
    void mouseRatio(int horizontal, int vertical) override;

    void toneOn(int hz) override;
    void toneOff() override;

    bool openDisplay(std::string& reason) override;
    void closeDisplay() override;

    void consoleWrite(std::string_view text) override;
    void consoleWaitKey() override;

    // The window's icon: a size x size RGBA picture that stays valid while the host lives.
    void setWindowIcon(const uint8_t* rgba, int size);

    // Measurement: the program clock in microseconds, and a function called after every
    // present with the program-clock time (us) at which the picture went to the screen.
    uint64_t nowUs();
    void setPresentObserver(std::function<void(uint64_t timeUs)> observer);
    uint64_t presentCount() const;
    // Measurement: text as if typed on the keyboard, put on the window's event queue. Safe to
    // call from any thread while the display is open.
    static void pushTypedText(const char* utf8);
    // Measurement: relative pointer motion in mickeys and presses of the left button, put on
    // the window's event queue; and the pointer conditioning to use.
    static void pushPointerMotion(int xrel, int yrel);
    static void pushButton(bool down);
    bool pointerCaptured() const;
    void setPointerFilter(const pointer_filter::Settings& settings);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};
