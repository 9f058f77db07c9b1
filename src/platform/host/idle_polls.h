#pragma once
// When a program that polls (key test, mouse query, tick count) may be put to sleep, and for how
// long: the idle-poll policy of the real hosts. Pure, so both hosts keep one rule.

#include <cstdint>

// A screen that polls in a loop without waiting would keep a core busy. Once a burst of polls
// has seen nothing new and the program has done nothing for a moment (no wait, tone change,
// drawing or input), each poll may sleep a little, woken at once by input. A run of polls
// right after a wait (the music scanning bytes that wait nothing) never sleeps, or what it
// times would stretch.
class IdlePolls {
  public:
    struct Settings {
        int burst = 20;           // polls that saw nothing new before polls may sleep
        uint64_t quietUs = 2000;  // ... and time since the program's last activity
        uint64_t sleepUs = 5000;  // longest sleep of one idle poll
    };

    IdlePolls() = default;
    explicit IdlePolls(const Settings& settings) : settings_(settings) {}
    const Settings& settings() const { return settings_; }

    // The program waited, changed the tone, drew or got input at nowUs.
    void activity(uint64_t nowUs) {
        quietPolls_ = 0;
        lastActivityUs_ = nowUs;
    }

    // A poll at nowUs saw something new (input, a changed picture) or nothing.
    void polled(bool sawSomething, uint64_t nowUs) {
        if (sawSomething)
            activity(nowUs);
        else
            ++quietPolls_;
    }

    // How long the next poll may sleep (0: not at all).
    uint64_t sleepUs(uint64_t nowUs) const {
        const bool idle = quietPolls_ > settings_.burst && nowUs >= lastActivityUs_ &&
                          nowUs - lastActivityUs_ >= settings_.quietUs;
        return idle ? settings_.sleepUs : 0;
    }

  private:
    Settings settings_;
    int quietPolls_ = 0;
    uint64_t lastActivityUs_ = 0;
};
