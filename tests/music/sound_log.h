// The speaker log read as sound: alternating stretches of silence and tone with their lengths,
// and a scripted machine that the music tests play on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "data/state.h"
#include "platform/host/scripted_host.h"

struct Stretch {
    int hz;     // 0 = silence
    double ms;  // how long it lasts
};

inline std::ostream& operator<<(std::ostream& os, const Stretch& s) {
    return os << "{" << s.hz << " Hz, " << s.ms << " ms}";
}

// Silence from time 0 until the first event, then each event until the next one; neighbours of
// the same pitch are merged (a rest running into the gap before a note). The last event, which
// must be the final tone-off, only closes the stretch before it.
inline std::vector<Stretch> stretchesOf(const std::vector<ToneEvent>& log) {
    std::vector<Stretch> out;
    int hz = 0;
    double from = 0.0;
    auto push = [&out](int h, double ms) {
        if (!out.empty() && out.back().hz == h) {
            out.back().ms += ms;
        } else {
            out.push_back({h, ms});
        }
    };
    for (const ToneEvent& e : log) {
        push(hz, e.timeMs() - from);
        hz = e.hz;
        from = e.timeMs();
    }
    return out;
}

// Each poll of the key test moves the virtual clock by 10 us, so a stretch may come out a few
// hundredths of a millisecond longer than written.
constexpr double kPollSlackMs = 0.1;

inline void expectStretches(const std::vector<Stretch>& actual,
                            const std::vector<Stretch>& expected, double slackMs = kPollSlackMs) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].hz, expected[i].hz) << "stretch " << i;
        EXPECT_NEAR(actual[i].ms, expected[i].ms, slackMs)
            << "stretch " << i << " at " << actual[i].hz << " Hz";
    }
}

class MusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        setHost(&host);
    }
    void TearDown() override { setHost(nullptr); }

    // The final event of every string is the tone stopped.
    void expectSilentAtEnd() {
        ASSERT_FALSE(host.speakerLog().empty());
        EXPECT_EQ(host.speakerLog().back().hz, 0);
    }

    ScriptedHost host;
};
