// Key codes, the flush of typed-ahead keys and the two signal tones with their times.
#include <gtest/gtest.h>

#include <vector>

#include "input/keys.h"
#include "input/tones.h"
#include "platform/host/scripted_host.h"

namespace {
// Installs the scripted host before each test and removes it afterwards, while the host member is
// still alive. GoogleTest builds a new fixture for each test, so clock, key queue and speaker log
// start afresh.
class KeysTonesTest : public ::testing::Test {
  protected:
    void SetUp() override { setHost(&host); }
    void TearDown() override { setHost(nullptr); }

    // The speaker log relative to the first event: (ms, hz) pairs.
    std::vector<std::pair<double, int>> tones() const {
        // Times are taken relative to the first event, so a test may start its tone at any clock
        // time. With an empty log the loop never runs and front() is not reached.
        std::vector<std::pair<double, int>> out;
        const auto& log = host.speakerLog();
        for (const ToneEvent& e : log) out.emplace_back(e.timeMs() - log.front().timeMs(), e.hz);
        return out;
    }

    ScriptedHost host;
};
}  // namespace

TEST_F(KeysTonesTest, ReadKeyCodeTurnsExtendedKeysInto1000PlusTheScanCode) {
    // An extended key yields 1000 plus its scan code, so scan code 72 reads as 1072 and cannot be
    // confused with the plain character 72.
    host.at(10).extendedKey(59).key(27).key(13).extendedKey(72).extendedKey(62).key(0x84);
    EXPECT_EQ(readKeyCode(), kKeyF1);
    EXPECT_EQ(readKeyCode(), kKeyEsc);
    EXPECT_EQ(readKeyCode(), kKeyEnter);
    EXPECT_EQ(readKeyCode(), 1072);
    EXPECT_EQ(readKeyCode(), 1062);
    EXPECT_EQ(readKeyCode(), 0x84);  // a CP437 letter (ä) stays its code
}

TEST_F(KeysTonesTest, FlushDiscardsWaitingKeysWholeAndReturnsAtOnceWhenNoneWait) {
    host.at(5).extendedKey(59).type("ab").extendedKey(60).at(500).key('z');
    // At 10 ms the keys scripted for 5 ms are waiting, while 'z' at 500 ms is still to come.
    host.waitMs(10);
    flushKeys();
    EXPECT_EQ(host.keysQueued(), 0u);
    const uint64_t before = host.nowUs();
    flushKeys();
    EXPECT_LT(host.nowUs() - before, 1000u);
    EXPECT_EQ(readKeyCode(), 'z');  // later keys still arrive
}

TEST_F(KeysTonesTest, SuccessChimeSteps40MsWithoutGaps) {
    host.waitMs(7);
    successChime();
    EXPECT_EQ(host.speakerLog().front().timeUs, 7000u);
    EXPECT_EQ(tones(),
              (std::vector<std::pair<double, int>>{{0, 523}, {40, 880}, {80, 1024}, {120, 0}}));
    // 7 ms of lead plus three steps of 40 ms gives 127 ms.
    EXPECT_EQ(host.nowUs(), 127000u);
}

TEST_F(KeysTonesTest, TwoWarningTonesFollowEachOtherDirectly) {
    warningTone();
    warningTone();
    EXPECT_EQ(tones(),
              (std::vector<std::pair<double, int>>{{0, 512}, {250, 0}, {250, 512}, {500, 0}}));
    EXPECT_EQ(host.nowUs(), 500000u);
}
