/*
 * Turns tone changes stamped with program time into 16-bit square wave samples. schedule() and
 * overlay() ask sampleFor() for the output sample that matches a time; schedule() queues its
 * change there, and overlay() sets a window that masks the program's tone. render() walks forward
 * from rendered_, applies queued changes as their samples come up, then advances rendered_, which
 * sampleFor() measures against. mutex_ guards this shared state, and sampleFor() relies on its
 * caller holding it.
 */
#include "platform/sdl/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace sdl_detail {

// rate_ must stay declared before marginSamples_, which is computed from it. At 48000 samples a
// second, a 30 ms margin gives 48000 * 30 / 1000 = 1440 samples.
ToneRenderer::ToneRenderer(int sampleRate, int amplitude, int marginMs)
    : rate_(std::max(sampleRate, 1)),
      amplitude_(std::clamp(amplitude, 0, 32767)),
      marginSamples_(static_cast<uint64_t>(std::max(marginMs, 0)) * rate_ / 1000) {}

uint64_t ToneRenderer::sampleFor(uint64_t timeUs) {
    const uint64_t second = static_cast<uint64_t>(rate_);
    bool anchor = !anchored_ || timeUs < anchorUs_;
    uint64_t target = 0;
    if (!anchor) {
        target = anchorSample_ + (timeUs - anchorUs_) * second / 1000000;
        const bool silentLong = queue_.empty() && hz_ == 0 && rendered_ >= overlayEnd_ &&
                                rendered_ - std::max(lastChangeSample_, overlayEnd_) >= second;
        // Too late to place, far ahead of the device (it stalled, or the clocks drifted), or
        // after a long silence: start a new time line a margin ahead of the device.
        anchor = target < rendered_ || target > rendered_ + second || silentLong;
    }
    if (anchor) {
        anchored_ = true;
        anchorUs_ = timeUs;
        anchorSample_ = rendered_ + marginSamples_;
        target = anchorSample_;
        // Queued changes carry sample numbers of the old time line. They are dropped, and the
        // newest one's tone sounds until the next change is reached.
        if (!queue_.empty()) {
            hz_ = queue_.back().hz;
            queue_.clear();
        }
    }
    return target;
}

void ToneRenderer::schedule(uint64_t timeUs, int hz) {
    std::lock_guard lock(mutex_);
    const uint64_t sample = sampleFor(timeUs);
    constexpr std::size_t kMaxQueued = 8192;  // a device that stopped must not grow this forever
    if (queue_.size() >= kMaxQueued) {
        hz_ = queue_.front().hz;
        queue_.pop_front();
    }
    queue_.push_back({sample, std::max(hz, 0)});
}

void ToneRenderer::overlay(uint64_t timeUs, int durationMs, int hz) {
    std::lock_guard lock(mutex_);
    overlayStart_ = sampleFor(timeUs);
    overlayEnd_ = overlayStart_ + static_cast<uint64_t>(std::max(durationMs, 0)) * rate_ / 1000;
    overlayHz_ = std::max(hz, 0);
}

void ToneRenderer::render(int16_t* out, std::size_t count) {
    std::lock_guard lock(mutex_);
    const int nyquist = rate_ / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const uint64_t s = rendered_ + i;
        while (!queue_.empty() && queue_.front().sample <= s) {
            hz_ = queue_.front().hz;
            lastChangeSample_ = queue_.front().sample;
            queue_.pop_front();
        }
        int hz = (s >= overlayStart_ && s < overlayEnd_) ? overlayHz_ : hz_;
        hz = std::min(hz, nyquist);
        if (hz <= 0) {
            out[i] = 0;
            phase_ = 0.0;
            continue;
        }
        out[i] = static_cast<int16_t>(phase_ < 0.5 ? amplitude_ : -amplitude_);
        phase_ += static_cast<double>(hz) / rate_;
        if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    }
    rendered_ += count;
}

}  // namespace sdl_detail
