// The speaker's square wave: tone changes at their samples, late changes, silences, the host's
// warning over the program's tone.
#include "platform/sdl/tone_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace sdl_detail;

namespace {

constexpr int kRate = 48000;
constexpr int kMarginMs = 30;

// Renders seconds of sound in odd-sized chunks, as an audio device asks for it.
std::vector<int16_t> renderSeconds(ToneRenderer& r, double seconds) {
    std::vector<int16_t> out(static_cast<std::size_t>(seconds * kRate));
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min<std::size_t>(333, out.size() - done);
        r.render(out.data() + done, n);
        done += n;
    }
    return out;
}

// Runs of sound and silence: (first sample, length, sounding).
struct Run {
    std::size_t start, length;
    bool sound;
};
std::vector<Run> runs(const std::vector<int16_t>& s) {
    std::vector<Run> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool sound = s[i] != 0;
        if (out.empty() || out.back().sound != sound)
            out.push_back({i, 1, sound});
        else
            ++out.back().length;
    }
    return out;
}

// Frequency in a stretch of samples, from its sign changes.
double frequency(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
    int changes = 0;
    for (std::size_t i = from + 1; i < from + count; ++i)
        if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
    return changes / 2.0 / (static_cast<double>(count) / kRate);
}

TEST(SdlSpeaker, ChimeStepsAndGapsComeOutToTheSample) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    const uint64_t t0 = 5'000'000;  // program time of the first change
    r.schedule(t0, 523);
    r.schedule(t0 + 40'000, 880);
    r.schedule(t0 + 80'000, 1024);
    r.schedule(t0 + 120'000, 0);
    r.schedule(t0 + 125'000, 512);  // after a 5 ms gap
    r.schedule(t0 + 375'000, 0);
    const auto sound = renderSeconds(r, 1.0);
    const auto parts = runs(sound);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 120u * kRate / 1000);  // the chime: 120 ms
    EXPECT_EQ(parts[2].length, 5u * kRate / 1000);    // the gap: 5 ms
    EXPECT_EQ(parts[3].length, 250u * kRate / 1000);  // the warning tone: 250 ms
    const std::size_t step = 40 * kRate / 1000;
    EXPECT_NEAR(frequency(sound, parts[1].start, step), 523, 15);
    EXPECT_NEAR(frequency(sound, parts[1].start + step, step), 880, 15);
    EXPECT_NEAR(frequency(sound, parts[1].start + 2 * step, step), 1024, 15);
    EXPECT_NEAR(frequency(sound, parts[3].start, parts[3].length), 512, 5);
}

TEST(SdlSpeaker, LateChangesStillSoundAndLongSilencesStartAfresh) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    renderSeconds(r, 0.5);  // the device ran before the first tone
    r.schedule(1'000'000, 440);
    r.schedule(1'100'000, 0);
    auto sound = renderSeconds(r, 0.2);
    auto parts = runs(sound);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 100u * kRate / 1000);

    // The device got far ahead of the program clock (it played on while the program was
    // stopped): a change that falls into rendered time is placed after it, never dropped.
    renderSeconds(r, 3.0);
    r.schedule(1'200'000, 660);
    r.schedule(1'260'000, 0);
    sound = renderSeconds(r, 0.2);
    parts = runs(sound);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 60u * kRate / 1000);
}

TEST(SdlSpeaker, HostWarningSoundsOverTheProgramTone) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    r.schedule(0, 440);
    r.overlay(100'000, 250, 512);
    const auto sound = renderSeconds(r, 0.6);
    const std::size_t ms = kRate / 1000;
    const std::size_t start = kMarginMs * ms;
    EXPECT_NEAR(frequency(sound, start, 100 * ms), 440, 10);
    EXPECT_NEAR(frequency(sound, start + 100 * ms, 250 * ms), 512, 5);
    EXPECT_NEAR(frequency(sound, start + 350 * ms, 200 * ms), 440, 10);  // the program's tone again
}

}  // namespace
