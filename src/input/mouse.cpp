/*
 * Turns the host's raw mouse state into pointer, position and click services. Nothing is queued
 * here: each query asks the host anew, and a click is a button found down and then followed until
 * its release. The only state kept is the show counter, which lets calls of mouseShow and
 * mouseHide nest.
 */
#include "input/mouse.h"

#include "input/keys.h"
#include "input/tones.h"
#include "platform/host/host.h"

namespace {
int16_t showCounter = 0;

int buttons() {
    int b = 0, x = 0, y = 0;
    host().mouseQuery(b, x, y);
    return b;
}

// Returns at once if the button is up, otherwise blocks until it is released, so one press counts
// once. The 25 ms pause keeps a brief bounce from counting as another click.
bool clickedOn(int bit) {
    if ((buttons() & bit) == 0) return false;
    while ((buttons() & bit) != 0) {
    }
    delayMs(25);
    return true;
}
}  // namespace

bool checkMouseDriver() {
    int count = 0;
    if (host().mouseReset(count) != kMouseDriverPresent) {
        host().consoleWrite(
            "\nMOUSE DRIVER NOT DETECTED!\n\n"
            "Please check for MOUSE.COM in the AUTOEXEC.BAT file or for MOUSE.SYS\n"
            "in the CONFIG.SYS file. Even if present, it is possible that the driver\n"
            "is not referencing the proper COM port.\n\n"
            "Although Windows programs may run perfectly well without a mouse driver,\n"
            "this is because Windows uses its own internal mouse driver and does not\n"
            "need a properly configured MOUSE.COM or MOUSE.SYS.\n\n"
            "                               Press any key to continue...");
        host().consoleWaitKey();
        return false;
    }
    // Compared as unsigned 16-bit, a count of -1 becomes 65535 and passes.
    if (static_cast<uint16_t>(count) < 2) {
        host().consoleWrite("Program requires two-button mouse");
        return false;
    }
    return true;
}

void mouseShow() {
    // Only the steps from 0 to 1 and from 1 to 0 reach the host. After one mouseHide too many the
    // counter is -1, and the next mouseShow only brings it back to 0.
    if (showCounter == 0) host().mousePointerOn();
    ++showCounter;
}

void mouseHide() {
    if (showCounter == 1) host().mousePointerOff();
    --showCounter;
}

int16_t mouseShowCounter() {
    return showCounter;
}

void resetMouseServices() {
    showCounter = 0;
}

bool mouseLeftDown() {
    return (buttons() & kMouseLeft) != 0;
}
bool mouseRightDown() {
    return (buttons() & kMouseRight) != 0;
}
bool mouseAnyDown() {
    return mouseLeftDown() || mouseRightDown();
}

void mouseGetPosition(int16_t& x, int16_t& y) {
    int b = 0, px = 0, py = 0;
    host().mouseQuery(b, px, py);
    x = static_cast<int16_t>(px);
    y = static_cast<int16_t>(py);
}

void mouseSetPosition(int16_t x, int16_t y) {
    host().mouseMoveTo(x, y);
}

bool mouseInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t x = 0, y = 0;
    mouseGetPosition(x, y);
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool mouseLeftClicked() {
    return clickedOn(kMouseLeft);
}
bool mouseRightClicked() {
    return clickedOn(kMouseRight);
}
bool mouseClicked() {
    return mouseLeftClicked() || mouseRightClicked();
}

int waitClickOrKey() {
    for (;;) {
        if (mouseClicked()) return 1;
        if (keyWaiting()) {
            // Takes all pending bytes, so both bytes of an extended key go at once: F1 returns 59
            // and leaves nothing for the next wait.
            int last = 0;
            while (keyWaiting()) last = readKeyByte();
            return last & 0xFF;
        }
        host().waitForInput(UINT64_MAX);  // nothing to do until the learner acts
    }
}

void setMickeyRatio(int horizontal, int vertical) {
    host().mouseRatio(horizontal, vertical);
}

void setMouseSensitivity(int s) {
    // A larger ratio means a slower pointer. Below 5 each step changes it by 2, from there on by
    // 1: s = 1, 4, 5, 9 give 16, 10, 8, 4. It stays positive up to s = 12.
    const int r = s >= 5 ? 13 - s : 18 - 2 * s;
    setMickeyRatio(r, r);
}
