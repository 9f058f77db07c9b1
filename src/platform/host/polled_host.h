// What the window host and the browser host share: the program clock and its deadline waits
// (runs of waits, WaitRun), the polls of the program (key test, mouse query, tick count) under
// one idle policy (IdlePolls), the wait for input or a deadline, the key read that waits for a
// key, the BIOS tick count and the time of day. A host built on it supplies its devices through the
// hooks below: its clock, taking the input that came, sleeping until input comes or a present falls
// due, presenting, and its key queue; the mouse driver, the speaker, the display and the console
// stay its own.
#pragma once

#include <cstdint>

#include "platform/host/host.h"
#include "platform/host/idle_polls.h"
#include "platform/host/wait_run.h"

class PolledHost : public Host {
  public:
    uint64_t nowMs() final;
    void waitMs(int ms) final;
    uint32_t biosTicks() final;
    uint64_t tickTimeMs(uint32_t ahead) final;
    void waitForInput(uint64_t deadlineMs) final;
    int64_t timeOfDaySeconds() final;
    bool keyWaiting() final;
    int readKeyByte() final;

  protected:
    // secondsSinceMidnight: the local time of day when the host's clock starts.
    explicit PolledHost(double secondsSinceMidnight, const IdlePolls::Settings& idle = {});

    // The program clock in microseconds since the host started.
    virtual uint64_t clockUs() const = 0;
    // Takes the input that has come, without waiting; unless now, a host may leave it for a
    // moment when it took input just before (cheap calls come in quick succession).
    virtual void takeInput(bool now) = 0;
    // Sleeps up to maxUs, or until a present falls due; input ends the sleep at once, and the
    // input that came is taken.
    virtual void sleepUpTo(uint64_t maxUs) = 0;
    // Shows what changed once a present is due, or at once when forced.
    virtual void presentIfDue(bool force) = 0;
    // How often the display shows a new picture.
    virtual uint64_t frameIntervalUs() const = 0;
    // True once for each batch of input that changed something (keys, pointer, buttons).
    virtual bool takeInputSeen() = 0;
    // False when there is no display (and so no keyboard).
    virtual bool displayOpen() const = 0;
    virtual bool keyQueued() const = 0;
    virtual int takeKey() = 0;  // the next byte of the key queue; only when keyQueued()
    // True while a key is queued or a button change waits for the program to read it (the
    // press latch has a state still to show).
    virtual bool inputUnread() const = 0;

    // The cheap upkeep of a host call that does not poll: input taken now and then, a present
    // that fell due shown.
    void service();
    // One poll of the program: input taken, and after a run of idle polls a sleep (of the idle
    // policy's length, at most maxSleepUs).
    void poll(uint64_t maxSleepUs = UINT64_MAX);
    // The program did something (a tone change): its polls start counting again.
    void activity();
    // The time a program event at this moment happened at: the last wait's deadline while a run
    // of waits goes on, so tone changes between waits are exactly as far apart as the waits.
    uint64_t eventTimeUs() const;

  private:
    // Seconds since midnight by the program clock (not wrapped).
    double secondsOfDay() const;

    double midnightOffset_;
    WaitRun waits_;
    IdlePolls idle_;
    uint32_t versionAtPoll_ = 0;
};
