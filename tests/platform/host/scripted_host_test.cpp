// The scripted host itself: its virtual clock, the end of a script, the speaker log.
#include "platform/host/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Queues input at virtual times and checks when the polling side sees it and what the clock reads
// then. Each test gets a fresh ScriptedHost, which SetUp installs as the current host. A script is
// a chain: at(ms) sets the cursor and the calls after it add events there. Waits, key reads and
// polls then move the clock and apply the events that have come due. A script that cannot go on
// ends in an exception: ScriptExhausted, whose text failureOf returns, or WindowClosed once the
// quit handler has run.
class ScriptedHostTest : public ::testing::Test {
  protected:
    void SetUp() override { setHost(&host); }
    // The host dies with the fixture right after this, so the pointer to it must be withdrawn
    // first.
    void TearDown() override {
        setQuitHandler(nullptr);
        setHost(nullptr);
    }
    ScriptedHost host;
};

// The fallback text holds none of the phrases the tests search for, so a missing exception fails
// them.
std::string failureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ScriptExhausted& e) {
        return e.what();
    }
    return "no ScriptExhausted";
}
}  // namespace

TEST_F(ScriptedHostTest, PollingClockJumpsToTheNextEventWithoutSkippingTicks) {
    host.at(10000).key('k');
    uint32_t lastTick = host.biosTicks();
    int polls = 0, ticksSeen = 0;
    while (!host.keyWaiting()) {
        ++polls;
        const uint32_t tick = host.biosTicks();
        // The difference is unsigned, so a clock running backwards fails here too.
        ASSERT_LE(tick - lastTick, 1u) << "a tick was skipped at " << host.nowMs() << " ms";
        if (tick != lastTick) ++ticksSeen;
        lastTick = tick;
    }
    EXPECT_EQ(host.nowMs(), 10000u);
    EXPECT_GE(ticksSeen, 181);  // 18.2 ticks a second
    EXPECT_LE(ticksSeen, 183);
    EXPECT_LT(polls, 200000);  // virtual time, not a poll per microsecond
}

TEST_F(ScriptedHostTest, WaitsAdvanceTheClockExactlyAndDeliverEventsOnTheWay) {
    // At 255 ms the key and press of 250 have arrived but the release of 260 has not, so the
    // button is still held.
    host.at(250).key('a').press().at(260).release();
    host.waitMs(255);
    EXPECT_EQ(host.nowUs(), 255000u);
    EXPECT_TRUE(host.keyWaiting());
    EXPECT_EQ(host.heldButtons(), kMouseLeft);
    host.waitMs(0);
    host.waitMs(-5);
    EXPECT_EQ(host.nowMs(), 255u);
    EXPECT_EQ(host.readKeyByte(), 'a');
}

TEST_F(ScriptedHostTest, ReadKeyJumpsToTheNextKeyAndAppliesEventsBefore) {
    host.at(100).moveTo(10, 20).at(900).key('x');
    EXPECT_EQ(host.readKeyByte(), 'x');
    EXPECT_EQ(host.nowMs(), 900u);
    EXPECT_EQ(host.pointer(), (ScriptedHost::Point{10, 20}));
}

TEST_F(ScriptedHostTest, ScriptRunningDryFailsWithStateAndTime) {
    host.at(40).key('a');
    EXPECT_EQ(host.readKeyByte(), 'a');
    const std::string key = failureOf([&] { host.readKeyByte(); });
    EXPECT_NE(key.find("ran dry"), std::string::npos) << key;
    EXPECT_NE(key.find("a key"), std::string::npos) << key;
    EXPECT_NE(key.find("40 ms"), std::string::npos) << key;

    // Polling does not block, so only an exception from keyWaiting itself can end this loop.
    const std::string input = failureOf([&] {
        for (;;) host.keyWaiting();
    });
    EXPECT_NE(input.find("ran dry"), std::string::npos) << input;

    host.press();
    const std::string held = failureOf([&] {
        int b, x, y;
        for (;;) host.mouseQuery(b, x, y);
    });
    EXPECT_NE(held.find("buttons 1"), std::string::npos) << held;
}

TEST_F(ScriptedHostTest, TimeLimitEndsAScenarioThatWaitsForever) {
    host.setTimeLimitMs(2000);
    // This key keeps the script from running dry, so only the limit can end the loop.
    host.at(1000000).key('a');
    const std::string failure = failureOf([&] {
        for (;;) host.waitMs(100);
    });
    EXPECT_NE(failure.find("time limit"), std::string::npos) << failure;
}

TEST_F(ScriptedHostTest, SpeakerLogKeepsVirtualTimes) {
    host.waitMs(3);
    host.toneOn(440);
    host.waitMs(5);
    host.toneOff();
    ASSERT_EQ(host.speakerLog().size(), 2u);
    EXPECT_EQ(host.speakerLog()[0].timeUs, 3000u);
    EXPECT_EQ(host.speakerLog()[0].hz, 440);
    EXPECT_DOUBLE_EQ(host.speakerLog()[1].timeMs(), 8.0);
    EXPECT_EQ(host.speakerLog()[1].hz, 0);
}

TEST_F(ScriptedHostTest, WindowCloseRunsTheQuitHandlerThenEndsTheScenario) {
    // Static, so that the handler can be a lambda without captures; reset below because a repeated
    // run keeps the old count.
    static int handled = 0;
    handled = 0;
    setQuitHandler([] { ++handled; });
    host.at(50).closeWindow();
    EXPECT_THROW(host.waitMs(100), WindowClosed);
    EXPECT_EQ(handled, 1);
}

TEST_F(ScriptedHostTest, BlockedKeyReadStillSeesTheWindowClose) {
    static int handled = 0;
    handled = 0;
    setQuitHandler([] { ++handled; });
    host.at(20).moveTo(5, 5).at(50).closeWindow();
    EXPECT_THROW(host.readKeyByte(), WindowClosed);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(host.nowMs(), 50u);
}

TEST_F(ScriptedHostTest, PointerStaysOnTheScreen) {
    host.mouseMoveTo(-5, 900);
    EXPECT_EQ(host.pointer(), (ScriptedHost::Point{0, 479}));
    host.mouseMoveTo(700, -1);
    EXPECT_EQ(host.pointer(), (ScriptedHost::Point{639, 0}));
}
