// The real host: an SDL window that shows the frame buffer scaled up (sdl_present), the arrow
// pointer drawn over it while the program shows it, the mouse in relative mode or following the
// desktop pointer with HANVELO_MOUSE=absolute, pen and touch, the keyboard as the DOS key stream
// (sdl_input), the speaker as a square wave on the audio device (sdl_speaker), deadline waits
// and idle polling (PolledHost), the screen print (sdl_print) and the start-up messages on standard
// error and in a message box when not started from a terminal (sdl_console).
//
// Constructing it is cheap; SDL starts in openDisplay(). Closing the window runs the quit
// handler and ends the process with exit code 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/pointer_filter.h"
#include "platform/host/polled_host.h"

// What measurement programs see of the window host, and the input they put on the window's
// event queue as if it came from the devices (safe from any thread while the display is open).
class SdlProbe {
  public:
    virtual ~SdlProbe() = default;
    // A picture went to the screen at program time timeUs, showing frame version.
    virtual void presented(uint64_t timeUs, uint32_t version) = 0;
    // The speaker was told to sound hz (0: silence) from program time timeUs on: the host's own
    // schedule of the tone, whatever the audio device made of it.
    virtual void toned(uint64_t /*timeUs*/, int /*hz*/) {}

    static void typeText(const char* utf8);
    static void movePointer(int xrel, int yrel);  // relative motion in mickeys
    static void pressLeftButton(bool down);
    // A finger on a touch screen: down, moving or up at (x, y), each 0 ... 1 across the window.
    enum class Touch { Down, Move, Up };
    static void touch(Touch phase, float x, float y);
};

class SdlHost : public PolledHost {
  public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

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
    void inputHint(InputWait wait, std::string_view prompt) override;

    // The window's icon: a size x size RGBA picture that stays valid while the host lives.
    void setWindowIcon(const uint8_t* rgba, int size);

    // Measurement: the program clock in microseconds; the probe that sees every present
    // (null for none; it must outlive the display); the pointer conditioning to use.
    uint64_t nowUs();
    void setProbe(SdlProbe* probe);
    void setPointerFilter(const pointer_filter::Settings& settings);
    // True while the window holds the pointer in relative mode.
    bool pointerCaptured() const;

    struct Impl;

  private:
    void tone(int hz);  // the speaker's tone from the program's event time on
    uint64_t clockUs() const override;
    void takeInput(bool now) override;
    void sleepUpTo(uint64_t maxUs) override;
    void presentIfDue(bool force) override;
    uint64_t frameIntervalUs() const override;
    bool takeInputSeen() override;
    bool displayOpen() const override;
    bool keyQueued() const override;
    int takeKey() override;
    bool inputUnread() const override;

    std::unique_ptr<Impl> impl_;
};
