// The speaker's sound: the program's tone changes rendered as a square wave, each at its sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace sdl_detail {

// Renders the speaker as a square wave. Tone changes arrive with their program-clock time and
// take effect at the matching sample: the first change after a pause is placed a fixed margin
// ahead of what has been rendered, every later change at the same distance in time as on the
// program clock. Note and gap lengths therefore come out exact to the sample, whatever the
// audio buffer size. schedule() and render() may run on different threads.
class ToneRenderer {
  public:
    ToneRenderer(int sampleRate, int amplitude, int marginMs);

    // The tone becomes hz (0 = silent) at program time timeUs.
    void schedule(uint64_t timeUs, int hz);
    // A tone of the host's own (the screen-print warning) that sounds over the program's tone
    // for durationMs from program time timeUs; the program's tone resumes after it.
    void overlay(uint64_t timeUs, int durationMs, int hz);
    // Fills out with the next count samples.
    void render(int16_t* out, std::size_t count);

    int sampleRate() const { return rate_; }

  private:
    struct Change {
        uint64_t sample;
        int hz;
    };
    uint64_t sampleFor(uint64_t timeUs);  // with mutex_ held

    mutable std::mutex mutex_;
    const int rate_;
    const int amplitude_;
    const uint64_t marginSamples_;
    bool anchored_ = false;
    uint64_t anchorUs_ = 0;
    uint64_t anchorSample_ = 0;
    uint64_t rendered_ = 0;
    uint64_t lastChangeSample_ = 0;
    std::deque<Change> queue_;
    int hz_ = 0;
    uint64_t overlayStart_ = 0, overlayEnd_ = 0;
    int overlayHz_ = 0;
    double phase_ = 0.0;  // 0 ... 1 within the current period
};

}  // namespace sdl_detail
