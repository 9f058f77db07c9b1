/*
 * Plays a timed script of keys, mouse actions, calls and a window close to a program on a virtual
 * clock. The building methods file events at a cursor time that is separate from the clock. The
 * Host methods the program calls move the clock, and applyDue then takes every event that has come
 * due into the key queue, the mouse state and the press latch, where the program's reads find it.
 * Running out of script or passing the time limit ends in an exception instead of an endless wait.
 */
#include "platform/host/scripted_host.h"

#include <algorithm>

#include "platform/graphics/graphics.h"

namespace {
constexpr uint64_t kPollStepUs = 10;
constexpr int kIdlePollsBeforeJump = 64;
// Well under one BIOS tick (about 55 ms), so a jump cannot skip a tick.
constexpr uint64_t kLongestJumpUs = 5000;
constexpr uint64_t kTicksPerDay = 1573040;  // about 18.2 a second
constexpr uint64_t kDayUs = 86400000000;
}  // namespace

ScriptedHost::ScriptedHost() = default;

ScriptedHost& ScriptedHost::at(uint64_t ms) {
    cursorUs_ = ms * 1000;
    return *this;
}

ScriptedHost& ScriptedHost::after(uint64_t ms) {
    cursorUs_ += ms * 1000;
    return *this;
}

ScriptedHost& ScriptedHost::add(Event e) {
    e.timeUs = cursorUs_;
    // The first event later than the cursor time marks the place, so a new event lands behind
    // those of equal time; extendedKey relies on this to keep its 0 ahead of the scan code.
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.timeUs,
                                [](uint64_t t, const Event& ev) { return t < ev.timeUs; });
    events_.insert(pos, std::move(e));
    return *this;
}

ScriptedHost& ScriptedHost::key(int byte) {
    return add(makeEvent(Kind::Key, byte & 0xFF));
}

ScriptedHost& ScriptedHost::extendedKey(int scanCode) {
    key(0);
    return key(scanCode);
}

ScriptedHost& ScriptedHost::type(std::string_view text) {
    for (char c : text) key(static_cast<uint8_t>(c));
    return *this;
}

ScriptedHost& ScriptedHost::moveTo(int x, int y) {
    return add(makeEvent(Kind::Move, x, y));
}

ScriptedHost& ScriptedHost::press(int buttons) {
    return add(makeEvent(Kind::Press, buttons));
}

ScriptedHost& ScriptedHost::release() {
    return add(makeEvent(Kind::Release));
}

ScriptedHost& ScriptedHost::click(int x, int y, int buttons) {
    moveTo(x, y).press(buttons).after(30).release();
    return after(30);
}

ScriptedHost& ScriptedHost::drag(const std::vector<Point>& points, int stepMs, int buttons) {
    if (points.empty()) return *this;
    moveTo(points[0].first, points[0].second).press(buttons);
    // With three points and a step of 5 ms, the moves come 5 and 10 ms after the press and the
    // release at 15 ms.
    for (std::size_t i = 1; i < points.size(); ++i) {
        after(stepMs).moveTo(points[i].first, points[i].second);
    }
    return after(stepMs).release();
}

ScriptedHost& ScriptedHost::call(std::function<void()> fn) {
    Event e = makeEvent(Kind::Call);
    e.fn = std::move(fn);
    return add(std::move(e));
}

ScriptedHost& ScriptedHost::closeWindow() {
    return add(makeEvent(Kind::Close));
}

bool ScriptedHost::applyDue() {
    bool any = false;
    while (!events_.empty() && events_.front().timeUs <= nowUs_) {
        Event e = std::move(events_.front());
        // The event leaves the queue before it acts, so a call that adds events or polls the host
        // again neither disturbs it nor runs twice.
        events_.erase(events_.begin());
        any = true;
        switch (e.kind) {
            case Kind::Key:
                keys_.push_back(e.a);
                break;
            case Kind::Move:
                x_ = std::clamp(e.a, 0, kScreenWidth - 1);
                y_ = std::clamp(e.b, 0, kScreenHeight - 1);
                latch_.move({static_cast<double>(x_), static_cast<double>(y_)});
                break;
            case Kind::Press:
                buttons_ |= e.a;
                latch_.press(e.a, {static_cast<double>(x_), static_cast<double>(y_)});
                break;
            case Kind::Release:
                // The latch needs the buttons that were held, so they are cleared only afterwards.
                latch_.release(buttons_, {static_cast<double>(x_), static_cast<double>(y_)});
                buttons_ = 0;
                break;
            case Kind::Call:
                if (e.fn) e.fn();
                break;
            case Kind::Close:
                if (QuitHandler handler = quitHandler()) handler();
                throw WindowClosed();
        }
    }
    return any;
}

void ScriptedHost::checkLimit() {
    if (nowUs_ > limitUs_) exhausted("the time limit of the scenario");
}

void ScriptedHost::exhausted(const char* waitingFor) {
    std::string msg = "scripted host: the script ran dry while the program waits for ";
    msg += waitingFor;
    msg += " at virtual time " + std::to_string(nowUs_ / 1000) + " ms; pointer (" +
           std::to_string(x_) + ", " + std::to_string(y_) + "), buttons " +
           std::to_string(buttons_) + ", " + std::to_string(keys_.size()) + " key byte(s) waiting";
    throw ScriptExhausted(msg);
}

void ScriptedHost::poll() {
    nowUs_ += kPollStepUs;
    // A click the program has not yet seen to its end is not idling.
    if (applyDue() || latch_.waiting()) {
        idlePolls_ = 0;
        return;
    }
    // The first 63 idle polls return here, and the 64th, after 640 us of virtual time, jumps. With
    // the next event 12 ms away it moves only 5 ms, and the count starts afresh.
    if (++idlePolls_ < kIdlePollsBeforeJump) return;
    idlePolls_ = 0;
    if (events_.empty()) exhausted("input");
    const uint64_t next = events_.front().timeUs;
    nowUs_ = std::max(nowUs_, std::min(next, nowUs_ + kLongestJumpUs));
    applyDue();
    checkLimit();
}

void ScriptedHost::waitMs(int ms) {
    // The clock goes to the end of the wait in one step, so a call scripted 30 ms into a 100 ms
    // wait reads the time at its end.
    if (ms > 0) nowUs_ += static_cast<uint64_t>(ms) * 1000;
    idlePolls_ = 0;
    applyDue();
    checkLimit();
}

uint32_t ScriptedHost::biosTicks() {
    const uint64_t us = static_cast<uint64_t>(timeOfDay_ % 86400) * 1000000 + nowUs_;
    // Multiplying before dividing keeps the fraction of a tick; the remainder restarts the count
    // at midnight.
    return static_cast<uint32_t>((us * kTicksPerDay / kDayUs) % kTicksPerDay);
}

uint64_t ScriptedHost::tickTimeMs(uint32_t ahead) {
    const uint64_t dayUs = static_cast<uint64_t>(timeOfDay_ % 86400) * 1000000;
    const uint64_t tick = (dayUs + nowUs_) * kTicksPerDay / kDayUs + ahead;   // not wrapped
    // Both divisions round up, so the tick has begun at the returned time. At 10:00 with the clock
    // at 0 the tick is 655433; the next begins after 36617 us, giving 37 ms.
    const uint64_t atUs = (tick * kDayUs + kTicksPerDay - 1) / kTicksPerDay;  // its first us
    return (atUs - dayUs + 999) / 1000;
}

void ScriptedHost::waitForInput(uint64_t deadlineMs) {
    inputWaitDeadlines_.push_back(deadlineMs);
    // A deadline too large for microseconds becomes no deadline instead of overflowing.
    const uint64_t deadlineUs = deadlineMs >= UINT64_MAX / 1000 ? UINT64_MAX : deadlineMs * 1000;
    idlePolls_ = 0;
    applyDue();
    // A click the program has not yet seen to its end is input waiting.
    while (keys_.empty() && !latch_.waiting() && nowUs_ < deadlineUs) {
        // An empty script throws here even when the deadline is finite.
        if (events_.empty()) exhausted("input");
        nowUs_ = std::max(nowUs_, std::min(events_.front().timeUs, deadlineUs));
        applyDue();
        checkLimit();
    }
}

bool ScriptedHost::keyWaiting() {
    poll();
    return !keys_.empty();
}

int ScriptedHost::readKeyByte() {
    // Blocked on the keyboard, the clock runs on from event to event: a window close or a
    // scripted call before the next key still happens.
    while (keys_.empty()) {
        if (events_.empty()) exhausted("a key");
        nowUs_ = std::max(nowUs_, events_.front().timeUs);
        applyDue();
        checkLimit();
    }
    const int byte = keys_.front();
    // Bytes leave in order of arrival, one per call, so an extended key takes two reads.
    keys_.erase(keys_.begin());
    return byte;
}

int ScriptedHost::mouseReset(int& buttons) {
    pointerVisible_ = false;
    buttons = buttonCount_;
    return driverPresent_ ? kMouseDriverPresent : 0;
}

void ScriptedHost::mouseQuery(int& buttons, int& x, int& y) {
    poll();
    // The latch's buttons can differ from buttons_, which a scripted release clears at once.
    buttons = latch_.query();
    x = static_cast<int>(latch_.position().x);
    y = static_cast<int>(latch_.position().y);
}

void ScriptedHost::mouseMoveTo(int x, int y) {
    x_ = std::clamp(x, 0, kScreenWidth - 1);
    y_ = std::clamp(y, 0, kScreenHeight - 1);
    latch_.place({static_cast<double>(x_), static_cast<double>(y_)});
}

bool ScriptedHost::openDisplay(std::string& reason) {
    if (!displayFailure_.empty()) {
        reason = displayFailure_;
        return false;
    }
    displayOpen_ = true;
    return true;
}
