// A host for tests and headless rendering: a virtual clock, a script of timed input, a log of
// speaker events and the frame buffer to inspect. A scenario of minutes runs in milliseconds.
//
//   ScriptedHost h;
//   h.at(100).key('1').after(500).click(30, 15);
//   setHost(&h);  ... run a screen ...
//
// Waits advance the clock exactly. Polls (key test, mouse query) advance it by 10 us; when the
// program polls repeatedly and nothing happens, the clock jumps ahead towards the next scripted
// event (at most 5 ms at a time, so tick-driven loops still see every tick). A wait for input
// (waitForInput) runs the clock on to the next scripted key, press or release, or to its
// deadline, whichever is first (moves and calls on the way happen at their times). When the
// script has run out and the program still waits for input, ScriptExhausted is thrown with the
// state and the virtual time, so a test fails instead of hanging.
//
// The program reads the scripted mouse through the press latch the real hosts use
// (press_latch.h): a press and its release at the same moment are a tap it sees, and after a
// release it first reads the pointer with the button still held, for a few polls.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/press_latch.h"

// An input hint the program gave (Host::inputHint), at its virtual time.
struct InputHintEvent {
    uint64_t timeUs;
    InputWait wait;
    std::string prompt;  // code page 437
};

struct ToneEvent {
    uint64_t timeUs;  // virtual time
    int hz;           // 0 = tone off
    double timeMs() const { return static_cast<double>(timeUs) / 1000.0; }
};

// The script ran dry while the program still waited for input (or the time limit passed).
class ScriptExhausted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A scripted window close: the quit handler has run; the scenario ends here.
class WindowClosed : public std::exception {
  public:
    const char* what() const noexcept override { return "window closed"; }
};

class ScriptedHost : public Host {
  public:
    using Point = std::pair<int, int>;

    ScriptedHost();

    // Script building. Times are virtual milliseconds; at() sets the time of the following
    // events, after() moves it on. Events at the same time apply in the order given.
    ScriptedHost& at(uint64_t ms);
    ScriptedHost& after(uint64_t ms);
    uint64_t cursorMs() const { return cursorUs_ / 1000; }
    ScriptedHost& key(int byte);                     // one byte of the DOS key stream
    ScriptedHost& extendedKey(int scanCode);         // 0, then the scan code
    ScriptedHost& type(std::string_view cp437Text);  // every byte, all at the cursor time
    ScriptedHost& moveTo(int x, int y);
    ScriptedHost& press(int buttons = kMouseLeft);
    ScriptedHost& release();
    // Move to (x, y), press, release 30 ms later; the cursor ends 60 ms after the press.
    ScriptedHost& click(int x, int y, int buttons = kMouseLeft);
    // Move to the first point, press, visit every further point stepMs apart, release.
    ScriptedHost& drag(const std::vector<Point>& points, int stepMs = 5, int buttons = kMouseLeft);
    // Runs fn when the virtual clock reaches the cursor time (to look at the screen midway).
    ScriptedHost& call(std::function<void()> fn);
    // The learner closes the window: the quit handler runs, then WindowClosed is thrown.
    ScriptedHost& closeWindow();

    // Settings.
    void setMouseDriverPresent(bool present) { driverPresent_ = present; }
    void setMouseButtons(int count) { buttonCount_ = count; }
    void setDisplayFailure(std::string reason) { displayFailure_ = std::move(reason); }
    void setTimeOfDay(int64_t secondsSinceMidnight) { timeOfDay_ = secondsSinceMidnight; }
    void setTimeLimitMs(uint64_t ms) { limitUs_ = ms * 1000; }

    // Inspection.
    uint64_t nowUs() const { return nowUs_; }
    const std::vector<ToneEvent>& speakerLog() const { return speakerLog_; }
    void clearSpeakerLog() { speakerLog_.clear(); }
    const std::string& consoleText() const { return console_; }
    int consoleKeyWaits() const { return consoleKeyWaits_; }
    const std::vector<InputHintEvent>& inputHints() const { return inputHints_; }
    // The deadline of every wait for input the program began (UINT64_MAX: none), in ms.
    const std::vector<uint64_t>& inputWaitDeadlines() const { return inputWaitDeadlines_; }
    // The hint in force (Pointer before the first).
    InputWait inputWait() const {
        return inputHints_.empty() ? InputWait::Pointer : inputHints_.back().wait;
    }
    bool pointerVisible() const { return pointerVisible_; }
    Point pointer() const { return {x_, y_}; }
    int heldButtons() const { return buttons_; }
    Point mickeyRatio() const { return {ratioH_, ratioV_}; }
    bool displayOpen() const { return displayOpen_; }
    bool scriptDone() const { return events_.empty(); }
    std::size_t keysQueued() const { return keys_.size(); }

    // Host.
    uint64_t nowMs() override { return nowUs_ / 1000; }
    void waitMs(int ms) override;
    uint32_t biosTicks() override;
    uint64_t tickTimeMs(uint32_t ahead) override;
    void waitForInput(uint64_t deadlineMs) override;
    int64_t timeOfDaySeconds() override {
        return timeOfDay_ + static_cast<int64_t>(nowUs_ / 1000000);
    }
    bool keyWaiting() override;
    int readKeyByte() override;
    int mouseReset(int& buttons) override;
    void mousePointerOn() override { pointerVisible_ = true; }
    void mousePointerOff() override { pointerVisible_ = false; }
    void mouseQuery(int& buttons, int& x, int& y) override;
    void mouseMoveTo(int x, int y) override;
    void mouseRatio(int horizontal, int vertical) override {
        ratioH_ = horizontal;
        ratioV_ = vertical;
    }
    void toneOn(int hz) override { speakerLog_.push_back({nowUs_, hz}); }
    void toneOff() override { speakerLog_.push_back({nowUs_, 0}); }
    bool openDisplay(std::string& reason) override;
    void closeDisplay() override { displayOpen_ = false; }
    void consoleWrite(std::string_view text) override { console_.append(text); }
    void consoleWaitKey() override { ++consoleKeyWaits_; }
    void inputHint(InputWait wait, std::string_view prompt) override {
        inputHints_.push_back({nowUs_, wait, std::string(prompt)});
    }

  private:
    enum class Kind { Key, Move, Press, Release, Call, Close };
    struct Event {
        uint64_t timeUs;
        Kind kind;
        int a = 0, b = 0;
        std::function<void()> fn;
    };

    static Event makeEvent(Kind kind, int a = 0, int b = 0) {
        Event e;
        e.timeUs = 0;
        e.kind = kind;
        e.a = a;
        e.b = b;
        return e;
    }
    ScriptedHost& add(Event e);
    bool applyDue();  // applies every event due at the current time; true when any applied
    void poll();
    void checkLimit();
    [[noreturn]] void exhausted(const char* waitingFor);

    std::vector<Event> events_;  // sorted by time, stable
    std::vector<int> keys_;      // bytes that have arrived and wait to be read
    uint64_t cursorUs_ = 0;
    uint64_t nowUs_ = 0;
    uint64_t limitUs_ = 3600ull * 1000 * 1000;  // one virtual hour
    int idlePolls_ = 0;
    int x_ = 320, y_ = 240, buttons_ = 0;  // the scripted mouse
    PressLatch latch_{{320, 240}};         // what the program reads of it
    bool pointerVisible_ = false;
    int ratioH_ = 8, ratioV_ = 16;
    bool driverPresent_ = true;
    int buttonCount_ = 2;
    std::string displayFailure_;
    bool displayOpen_ = false;
    int64_t timeOfDay_ = 10 * 3600;  // 10:00
    std::vector<ToneEvent> speakerLog_;
    std::string console_;
    int consoleKeyWaits_ = 0;
    std::vector<InputHintEvent> inputHints_;
    std::vector<uint64_t> inputWaitDeadlines_;
};
