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
    const double seconds = midnightOffset_ + static_cast<double>(clockUs()) / 1e6;
    const double nextTick = (std::floor(seconds * kBiosTicksPerSecond) + 1) / kBiosTicksPerSecond;
    poll(static_cast<uint64_t>((nextTick - seconds) * 1e6) + 1);
    return biosTicksAt(midnightOffset_ + static_cast<double>(clockUs()) / 1e6);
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
