#pragma once
// The clock arithmetic both real hosts share: deadline-based waits that chain into runs, and the
// BIOS tick count. Pure, so the window host and the browser host keep one rule.

#include <cstdint>

// A run of waits: a wait (or a tone change) that follows the previous wait within a millisecond
// or two continues from that wait's deadline instead of from the clock, so a run of 1 ms waits
// lasts its sum, not its sum plus the scheduler's slack. Time the host itself spent after a
// deadline (presenting a frame) does not break the run; falling far behind its deadline does.
class WaitRun {
  public:
    static constexpr uint64_t kChainSlackUs = 2000;  // a wait this soon after the last continues it
    static constexpr uint64_t kMaxLagUs = 50000;  // ... unless it is this far behind its deadline

    bool continues(uint64_t nowUs) const {
        return have_ && nowUs >= lastReturnUs_ && nowUs - lastReturnUs_ <= kChainSlackUs &&
               nowUs >= lastDeadlineUs_ && nowUs - lastDeadlineUs_ <= kMaxLagUs;
    }

    // The time a program event at nowUs happened at: the last deadline while the run goes on, so
    // tone changes between waits are exactly as far apart as the waits are long.
    uint64_t eventTimeUs(uint64_t nowUs) const {
        return continues(nowUs) ? lastDeadlineUs_ : nowUs;
    }

    // The deadline of a wait of lengthUs that starts at nowUs.
    uint64_t deadlineUs(uint64_t nowUs, uint64_t lengthUs) const {
        return eventTimeUs(nowUs) + lengthUs;
    }

    // The wait with this deadline returned at returnUs.
    void ended(uint64_t deadlineUs, uint64_t returnUs) {
        lastDeadlineUs_ = deadlineUs;
        lastReturnUs_ = returnUs;
        have_ = true;
    }

  private:
    bool have_ = false;
    uint64_t lastDeadlineUs_ = 0;
    uint64_t lastReturnUs_ = 0;
};

// The BIOS tick count (18.2 a second) at a time of day, wrapping at midnight.
constexpr double kBiosTicksPerSecond = 1193180.0 / 65536.0;
inline uint32_t biosTicksAt(double secondsSinceMidnight) {
    constexpr uint64_t kTicksPerDay = 1573040;
    return static_cast<uint32_t>(static_cast<uint64_t>(secondsSinceMidnight * kBiosTicksPerSecond) %
                                 kTicksPerDay);
}
