// What the window host and the browser host share, on a host whose clock moves only when it
// sleeps: runs of waits last their sum however late each sleep returns, a long wait shows the
// picture first, polls sleep only after a burst of idle polls and not right after a wait, input
// or drawing, and the key read waits for a key (or gives Esc without a display).
#include "platform/host/polled_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {

class ClockworkHost : public PolledHost {
  public:
    explicit ClockworkHost(uint64_t oversleepUs = 0)
        : PolledHost(3600.0, IdlePolls::Settings{3, 2000, 5000}), oversleepUs_(oversleepUs) {}

    // Host calls the shared piece leaves to the devices: not used here.
    int mouseReset(int&) override { return 0; }
    void mousePointerOn() override {}
    void mousePointerOff() override {}
    void mouseQuery(int&, int&, int&) override { poll(); }
    void mouseMoveTo(int, int) override {}
    void mouseRatio(int, int) override {}
    void toneOn(int) override {
        toneTimesUs.push_back(eventTimeUs());
        activity();
    }
    void toneOff() override {}
    bool openDisplay(std::string&) override { return true; }
    void closeDisplay() override {}
    void consoleWrite(std::string_view) override {}
    void consoleWaitKey() override {}

    // A key that arrives at program time atUs.
    void keyAt(uint64_t atUs, int byte) { arrivals_.push_back({atUs, byte}); }
    void advance(uint64_t us) { clock_ += us; }

    uint64_t clock() const { return clock_; }
    bool display = true;
    std::vector<uint64_t> sleepsUs;    // what each sleep was allowed
    std::vector<uint64_t> forcedAtUs;  // forced presents
    std::vector<uint64_t> toneTimesUs;

  private:
    struct Arrival {
        uint64_t atUs;
        int byte;
    };

    uint64_t clockUs() const override { return clock_; }
    void takeInput(bool) override {
        while (!arrivals_.empty() && arrivals_.front().atUs <= clock_) {
            keys_.push_back(arrivals_.front().byte);
            arrivals_.pop_front();
            seen_ = true;
        }
    }
    // Sleeps its time and a little more, as a real scheduler does; a key ends it early.
    void sleepUpTo(uint64_t maxUs) override {
        sleepsUs.push_back(maxUs);
        uint64_t until = clock_ + maxUs + oversleepUs_;
        if (!arrivals_.empty() && arrivals_.front().atUs < until)
            until = std::max(clock_, arrivals_.front().atUs);
        clock_ = until;
        takeInput(true);
    }
    void presentIfDue(bool force) override {
        if (force) forcedAtUs.push_back(clock_);
    }
    uint64_t frameIntervalUs() const override { return 16667; }
    bool takeInputSeen() override {
        const bool seen = seen_;
        seen_ = false;
        return seen;
    }
    bool displayOpen() const override { return display; }
    bool keyQueued() const override { return !keys_.empty(); }
    bool inputUnread() const override { return !keys_.empty(); }
    int takeKey() override {
        const int byte = keys_.front();
        keys_.pop_front();
        return byte;
    }

    uint64_t clock_ = 1000000;
    uint64_t oversleepUs_;
    std::deque<Arrival> arrivals_;
    std::deque<int> keys_;
    bool seen_ = false;
};

TEST(PolledHost, RunsOfWaitsLastTheirSumAndPlaceTonesOnTheirDeadlines) {
    // Every sleep returns 300 us late; 100 waits of 1 ms with a tone change between them
    // still last 100 ms, and the tone changes lie exactly 1 ms apart.
    ClockworkHost host(300);
    const uint64_t start = host.clock();
    for (int i = 0; i < 100; ++i) {
        host.toneOn(440 + i);
        host.waitMs(1);
    }
    EXPECT_EQ(host.clock(), start + 100000 + 300);
    ASSERT_EQ(host.toneTimesUs.size(), 100u);
    for (std::size_t i = 1; i < host.toneTimesUs.size(); ++i)
        EXPECT_EQ(host.toneTimesUs[i] - host.toneTimesUs[i - 1], 1000u) << i;
    // A wait that begins long after the last one starts from the clock.
    host.advance(60000);
    const uint64_t later = host.clock();
    host.waitMs(5);
    EXPECT_EQ(host.clock(), later + 5000 + 300);
}

TEST(PolledHost, ALongWaitShowsThePictureFirst) {
    ClockworkHost host;
    host.waitMs(16);
    EXPECT_TRUE(host.forcedAtUs.empty());
    const uint64_t before = host.clock();
    host.waitMs(17);
    EXPECT_EQ(host.forcedAtUs, std::vector<uint64_t>{before});
    host.waitMs(0);  // no wait at all: nothing forced, no time passes
    EXPECT_EQ(host.forcedAtUs.size(), 1u);
}

TEST(PolledHost, PollsSleepOnlyWhenIdle) {
    // Burst 3 and 2 ms of quiet: a poll sleeps 5 ms once more than 3 polls in a row saw nothing
    // new and nothing happened for 2 ms. Right after a wait a run of polls never sleeps while
    // no time passes; input, drawing and a tone change each start the count again.
    ClockworkHost host;
    auto polls = [&host](int n) {  // '.' for a poll that did not sleep, 's' for one that did
        std::string out;
        for (int i = 0; i < n; ++i) {
            const std::size_t before = host.sleepsUs.size();
            host.keyWaiting();
            out += host.sleepsUs.size() > before ? 's' : '.';
        }
        return out;
    };
    host.waitMs(10);
    EXPECT_EQ(polls(30), std::string(30, '.'));  // no time passes: never 2 ms of quiet
    host.advance(2000);
    EXPECT_EQ(polls(3), "sss");
    EXPECT_EQ(host.sleepsUs.back(), 5000u);

    host.keyAt(host.clock(), 'a');
    EXPECT_EQ(polls(1), "s");  // the sleep ends at once for the key, and the poll sees it
    host.advance(2000);
    EXPECT_EQ(polls(5), "....s");

    putpixel(1, 1, getpixel(1, 1) == 4 ? 5 : 4);  // drawing between polls
    EXPECT_EQ(polls(1), "s");
    host.advance(2000);
    EXPECT_EQ(polls(5), "....s");

    for (const auto& act :
         {+[](ClockworkHost& h) { h.toneOn(440); }, +[](ClockworkHost& h) { h.waitMs(1); }}) {
        act(host);
        host.advance(2000);
        EXPECT_EQ(polls(5), "....s");
    }
}

TEST(PolledHost, KeyReadWaitsForAKeyOrGivesEscWithoutDisplay) {
    ClockworkHost host;
    host.keyAt(host.clock() + 250000, 'x');
    const uint64_t start = host.clock();
    EXPECT_EQ(host.readKeyByte(), 'x');
    EXPECT_EQ(host.clock(), start + 250000);                   // woken by the key itself
    EXPECT_EQ(host.forcedAtUs, std::vector<uint64_t>{start});  // seen before the wait began
    EXPECT_EQ(host.sleepsUs, (std::vector<uint64_t>{100000, 100000, 100000}));

    host.display = false;
    EXPECT_EQ(host.readKeyByte(), 27);
}

TEST(PolledHost, WaitForInputSleepsToItsDeadlineOrTheNextKey) {
    ClockworkHost host;
    const uint64_t start = host.clock();
    host.waitForInput(start / 1000 + 300);
    EXPECT_EQ(host.clock(), start + 300000);                   // its deadline, not past it
    EXPECT_EQ(host.sleepsUs, std::vector<uint64_t>{300000});   // in one sleep
    EXPECT_EQ(host.forcedAtUs, std::vector<uint64_t>{start});  // what was drawn shown first

    // Without a deadline: until the key comes, in sleeps of at most a minute.
    host.keyAt(host.clock() + 150000000, 'k');
    host.waitForInput(UINT64_MAX);
    EXPECT_EQ(host.clock(), start + 300000 + 150000000);
    EXPECT_EQ(host.sleepsUs.size(), 4u);
    EXPECT_EQ(host.sleepsUs.back(), 60000000u);

    // A key unread, or a deadline gone: at once.
    host.waitForInput(UINT64_MAX);
    EXPECT_EQ(host.readKeyByte(), 'k');
    host.waitForInput(host.clock() / 1000);
    EXPECT_EQ(host.sleepsUs.size(), 4u);

    // The polls after a wait are not idle, however idle the polls before it were.
    host.keyWaiting();
    host.advance(3000);
    for (int i = 0; i < 10 && host.sleepsUs.back() != 5000u; ++i) host.keyWaiting();
    ASSERT_EQ(host.sleepsUs.back(), 5000u);  // idle polls sleep
    const std::size_t sleeps = host.sleepsUs.size();
    host.waitForInput(host.clock() / 1000 + 10);
    for (int i = 0; i < 3; ++i) host.keyWaiting();
    EXPECT_EQ(host.sleepsUs.size(), sleeps + 1);
}

TEST(PolledHost, TickTimeIsTheFirstMillisecondOfTheTick) {
    ClockworkHost host;  // started at 01:00, its clock at 1 s
    for (uint64_t us : {0, 1234, 27000, 54000, 999999}) {
        host.advance(us);
        for (uint32_t ahead : {1u, 12u, 60u}) {
            const uint64_t ms = host.tickTimeMs(ahead);
            const uint32_t now = biosTicksAt(3600.0 + host.clock() / 1e6);
            EXPECT_EQ(biosTicksAt(3600.0 + ms / 1e3), now + ahead) << us << " " << ahead;
            EXPECT_EQ(biosTicksAt(3600.0 + (ms - 1) / 1e3), now + ahead - 1) << us << " " << ahead;
        }
    }
}

TEST(PolledHost, TicksCountFromTheTimeOfDayAtStart) {
    ClockworkHost host;  // started at 01:00, its clock at 1 s
    EXPECT_EQ(host.biosTicks(), biosTicksAt(3601.0));
    host.advance(10000000);
    EXPECT_EQ(host.biosTicks(), biosTicksAt(3611.0));
}

}  // namespace
