// The browser host: the program in a web page. The frame buffer goes into the page's canvas
// (only the rows that changed; the page scales it by whole factors, crisp), the arrow pointer
// is drawn over it while the program shows it, Pointer Events of mouse, pen and touch drive the
// mouse driver absolutely (a pen or finger in contact is the left button), key events become
// the DOS key stream, the speaker is a square wave on Web Audio with every tone change placed on
// the audio clock, and clock and waits follow performance.now(). Waits, polls and key reads
// yield to the browser (the module is built with ASYNCIFY), and polls that find nothing new
// sleep (PolledHost), so an idle page does not keep a core busy.
//
// PrintScreen or Ctrl+P (and the page's print button on touch devices) download the current
// screen as a PNG at 4x. Start-up messages are shown on the page that follows the program's end.
//
// Built only by the browser build (emscripten); the page script web/hanvelo_page.js provides
// the JavaScript side it calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/polled_host.h"

class WebHost : public PolledHost {
  public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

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

    // The text written to the console since the start (code page 437), for the page that
    // follows the program's end.
    const std::string& consoleText() const;

    struct Impl;

  private:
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
