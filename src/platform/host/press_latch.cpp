#include "platform/host/press_latch.h"

void PressLatch::change(int buttons, Point at, bool sample) {
    if (!polled_) {
        // Before the program's first query there is no poll to fall between: what the device
        // did then is not the program's business.
        steps_.assign(1, {buttons, at});
        return;
    }
    Step& left = steps_.back();
    left.at = at;
    if (steps_.size() == 1) {
        if (sample) {
            shown_ = 0;
        } else if (shown_ >= 1) {
            // The program has read the live state, and there is nothing new to show about it:
            // the change is live at once.
            left.buttons = buttons;
            shown_ = 0;
            return;
        }
    }
    steps_.push_back({buttons, live_});
    while (steps_.size() > kMaxWaiting) {
        steps_.pop_front();
        shown_ = 0;
    }
}

void PressLatch::press(int bits, Point raw) {
    if ((held() | bits) == held()) return;
    live_ = raw;
    change(held() | bits, raw, false);
}

void PressLatch::release(int bits, Point raw) {
    if ((held() & bits) == 0) return;
    live_ = raw;
    change(held() & ~bits, raw, true);
}

void PressLatch::place(Point p) {
    live_ = p;
}

void PressLatch::clear() {
    steps_.assign(1, {0, live_});
    shown_ = kHoldQueries;
}

int PressLatch::query() {
    if (steps_.size() > 1 && shown_ >= kHoldQueries) {
        steps_.pop_front();
        shown_ = 0;
    }
    ++shown_;
    polled_ = true;
    return buttons();
}
