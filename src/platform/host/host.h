// The one door to the machine: clock and waits, the keyboard as the DOS byte stream, the mouse
// driver's functions, the speaker, the display and the console. Everything that reaches the
// hardware goes through the current Host; the program installs one (SdlHost for the real
// window, ScriptedHost for tests and headless rendering) before it starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Button bits of mouse-driver function 3.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
// Installed flag returned by mouse-driver function 0 when a driver is present.
constexpr int kMouseDriverPresent = 0xFFFF;

// What the program reads from the keyboard at the moment, so that a host without a keyboard in
// use can offer it (on-screen keys, the system's text input). The browser page knows them by
// their numbers.
enum class InputWait : uint8_t {
    Pointer,       // nothing from the keyboard: the pointer does everything, if anything
    Escape,        // Esc leaves the screen; the pointer does the rest
    TitleKeys,     // the title screen's keys: 1 (or F1), 2 (or F2), Enter and Esc
    Next,          // any key goes on
    NextOrEscape,  // any key goes on, Esc leaves
    Number,        // a line of digits, ended by Enter (or left with Esc)
    Text,          // a line of text, ended by Enter (or left with Esc)
};

class Host {
  public:
    virtual ~Host() = default;

    // Clock. nowMs() is the program clock in milliseconds since the host started.
    virtual uint64_t nowMs() = 0;
    // Blocks for ms milliseconds (deadline based: a wait that follows the previous one closely
    // continues from the previous deadline). A wait of 0 or less returns at once.
    virtual void waitMs(int ms) = 0;
    // The BIOS clock-tick count: 18.2 ticks a second, counted from midnight.
    virtual uint32_t biosTicks() = 0;
    // Time of day in seconds (for seeding the random generator).
    virtual int64_t timeOfDaySeconds() = 0;
    // The program clock (nowMs()) at which biosTicks() will have counted `ahead` ticks more than
    // now: the first millisecond that reads the new count. The default is never early and at
    // most a tick late (it does not know where in the current tick the clock is).
    virtual uint64_t tickTimeMs(uint32_t ahead);

    // Sleeps until input comes (a key, or a mouse button pressed or released) or the program
    // clock reaches deadlineMs, whichever is first; returns at once when a key or a button
    // change is waiting unread or the deadline has passed. What was drawn is shown first. For a
    // screen that waits only for the learner or for its next moment, between its polls: it
    // polls again after each return (a host may also return early). The default returns at
    // once, leaving the screen to poll.
    virtual void waitForInput(uint64_t deadlineMs) { static_cast<void>(deadlineMs); }

    // Keyboard: the console's key-waiting test and read-without-echo. Ordinary keys arrive as
    // their code page 437 byte, extended keys as 0 followed by the PC scan code.
    virtual bool keyWaiting() = 0;
    virtual int readKeyByte() = 0;  // waits for a byte, 0 ... 255

    // Mouse driver.
    virtual int mouseReset(int& buttons) = 0;                   // function 0
    virtual void mousePointerOn() = 0;                          // function 1
    virtual void mousePointerOff() = 0;                         // function 2
    virtual void mouseQuery(int& buttons, int& x, int& y) = 0;  // function 3
    virtual void mouseMoveTo(int x, int y) = 0;                 // function 4
    virtual void mouseRatio(int horizontal, int vertical) = 0;  // function 0x0F

    // Speaker: a tone sounds until it is stopped or replaced.
    virtual void toneOn(int hz) = 0;
    virtual void toneOff() = 0;

    // Display (used by initgraph/closegraph). openDisplay returns false with a reason.
    virtual bool openDisplay(std::string& reason) = 0;
    virtual void closeDisplay() = 0;

    // What the program reads from the keyboard from now on, and the screen's prompt in words
    // (code page 437), e.g. for a screen reader. A host with no use for it leaves it.
    virtual void inputHint(InputWait wait, std::string_view prompt) {
        static_cast<void>(wait);
        static_cast<void>(prompt);
    }

    // Console text for the start-up messages, and the wait for a key there.
    virtual void consoleWrite(std::string_view text) = 0;
    virtual void consoleWaitKey() = 0;
};

// The host in use. setHost does not take ownership.
Host& host();
void setHost(Host* host);

// Called by a host when the learner closes the window: the program's own shutdown (files
// closed, graphics closed, mickey ratio reset). The host then ends the process with exit
// code 0.
using QuitHandler = void (*)();
void setQuitHandler(QuitHandler handler);
QuitHandler quitHandler();
