#include "platform/host/polled_host.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/graphics/graphics.h"

PolledHost::PolledHost(double secondsSinceMidnight, const IdlePolls::Settings& idle)
    : midnightOffset_(secondsSinceMidnight), idle_(idle) {}

void PolledHost::service() {
    takeInput(false);
    presentIfDue(false);
}

void PolledHost::poll(uint64_t maxSleepUs) {
    const uint64_t sleep = std::min(idle_.sleepUs(clockUs()), maxSleepUs);
    if (sleep > 0)
        sleepUpTo(sleep);
    else
        takeInput(true);
    const uint32_t version = frameVersion();
    const bool sawSomething = takeInputSeen() || version != versionAtPoll_;
    versionAtPoll_ = version;
    idle_.polled(sawSomething, clockUs());
    presentIfDue(false);
}

void PolledHost::activity() {
    idle_.activity(clockUs());
}

uint64_t PolledHost::eventTimeUs() const {
    return waits_.eventTimeUs(clockUs());
}

uint64_t PolledHost::nowMs() {
    service();
    return clockUs() / 1000;
}

void PolledHost::waitMs(int ms) {
    if (ms <= 0) {
        service();
        return;
    }
    const uint64_t length = static_cast<uint64_t>(ms) * 1000;
    const uint64_t deadline = waits_.deadlineUs(clockUs(), length);
    takeInput(true);
    presentIfDue(length > frameIntervalUs());  // what was drawn is seen before a long wait
    for (uint64_t t = clockUs(); t < deadline; t = clockUs()) {
        sleepUpTo(deadline - t);
        presentIfDue(false);
    }
    waits_.ended(deadline, clockUs());
    // A screen that waits is not busy-polling: the key tests between its waits (music, title
    // screen pauses) must not start sleeping, or the run of waits drifts.
    activity();
}

uint32_t PolledHost::biosTicks() {
    // A program that counts ticks is timing something: an idle poll sleeps no longer than to
    // the next tick.
    const double seconds = secondsOfDay();
    const double nextTick = (std::floor(seconds * kBiosTicksPerSecond) + 1) / kBiosTicksPerSecond;
    poll(static_cast<uint64_t>((nextTick - seconds) * 1e6) + 1);
    return biosTicksAt(secondsOfDay());
}

double PolledHost::secondsOfDay() const {
    return midnightOffset_ + static_cast<double>(clockUs()) / 1e6;
}

uint64_t PolledHost::tickTimeMs(uint32_t ahead) {
    const double tick = std::floor(secondsOfDay() * kBiosTicksPerSecond) + ahead;
    const double atUs = (tick / kBiosTicksPerSecond - midnightOffset_) * 1e6;
    // A microsecond more than the tick's start, so that rounding never lands just before it.
    return static_cast<uint64_t>(std::ceil((atUs + 1) / 1000));
}

void PolledHost::waitForInput(uint64_t deadlineMs) {
    // A sleep without a deadline is taken a minute at a time (the hosts' timers take no more).
    constexpr uint64_t kLongestSleepUs = 60000000;
    const uint64_t deadline = deadlineMs >= UINT64_MAX / 1000 ? UINT64_MAX : deadlineMs * 1000;
    takeInput(true);
    presentIfDue(true);  // the learner sees everything before the program waits
    for (uint64_t t = clockUs(); t < deadline && displayOpen() && !inputUnread(); t = clockUs()) {
        sleepUpTo(std::min(deadline - t, kLongestSleepUs));  // a pointer move ends it as well
        presentIfDue(false);
    }
    // The screen's polls after the wait are not idle polls: they must not sleep past the next
    // deadline.
    activity();
}

int64_t PolledHost::timeOfDaySeconds() {
    service();
    return static_cast<int64_t>(std::time(nullptr));
}

bool PolledHost::keyWaiting() {
    poll();
    return keyQueued();
}

int PolledHost::readKeyByte() {
    takeInput(true);
    if (!keyQueued()) {
        presentIfDue(true);  // the learner sees everything before the program waits
        while (!keyQueued()) {
            if (!displayOpen()) return 27;  // no display, no keyboard: Esc, the request to leave
            sleepUpTo(std::max<uint64_t>(100000, idle_.settings().sleepUs));
            presentIfDue(false);
        }
    }
    activity();
    return takeKey();
}
