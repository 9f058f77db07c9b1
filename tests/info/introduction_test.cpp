// The introduction pages driven through the scripted host: the page sequence with Esc, the
// blinking warning of page 3 on the BIOS clock, and keys typed while a page draws.
#include "info/introduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "info/pages_support.h"
#include "platform/graphics/graphics.h"

using namespace pages_test;

namespace {

// The stroke file is empty: every panel shows its frame only, so the pages can be told apart
// by the frames of their panels.
class IntroductionTest : public SmallDataSetTest {
  protected:
    void SetUp() override {
        SmallDataSetTest::SetUp();
        openDataSet({FixtureCharacter{"ren\\", "yahn\\", {}, {}, {}}});
    }
};

// Which page the screen shows, by a panel only that page has; 5 for the page without panels
// whose heading stands at y = 96; 0 for anything else.
int pageShown(const Frame& f) {
    struct Mark {
        int page, x, y;
    };
    constexpr Mark kMarks[] = {{1, 125, 390}, {2, 390, 34}, {3, 20, 84}, {4, 20, 105}};
    int page = 0;
    for (const Mark& m : kMarks) {
        if (!framedAt(f, m.x, m.y)) continue;
        if (page != 0) return 0;
        page = m.page;
    }
    if (page == 0 && countInk(f, 0, 96, 639, 106) > 0 && countInk(f, 0, 0, 639, 90) == 0) page = 5;
    return page;
}

bool warningRed(const Frame& f) {
    return countColour(f, 10, 432, 300, 460, LIGHTRED) > 0;
}

constexpr uint64_t kPagePitchMs = 2000;  // page 3 holds its warning a full second

// Turns `turns` pages with a key each, the first at firstMs, kPagePitchMs apart; returns the
// time of the next turn.
uint64_t turnPages(ScriptedHost& host, int turns, uint64_t firstMs) {
    for (int i = 0; i < turns; ++i) host.at(firstMs + kPagePitchMs * i).key(' ');
    return firstMs + kPagePitchMs * turns;
}

struct LeaveCase {
    int page;
    int input;  // a key byte, or -1 for a click
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << "page " << c.page << (c.input < 0 ? ", click" : ", key ") << (c.input < 0 ? 0 : c.input);
}

class IntroductionLeaveTest : public IntroductionTest,
                              public ::testing::WithParamInterface<LeaveCase> {};

// Esc on pages 1 to 4, and any input on page 5, returns at once without showing more pages.
TEST_P(IntroductionLeaveTest, ReturnsAtOnceFromThePage) {
    const LeaveCase& c = GetParam();
    const uint64_t leaveAt = turnPages(host, c.page - 1, 100);
    int shownBefore = 0;
    host.at(leaveAt - 10).call([&shownBefore] { shownBefore = pageShown(snapshot()); });
    host.at(leaveAt);
    if (c.input < 0) {
        host.click(300, 300);
    } else {
        host.key(c.input);
    }
    showIntroduction();

    EXPECT_EQ(shownBefore, c.page);
    EXPECT_EQ(pageShown(snapshot()), c.page);
    EXPECT_TRUE(host.scriptDone());
    EXPECT_LT(host.nowUs(), (leaveAt + 100) * 1000);
    EXPECT_EQ(host.keysQueued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, IntroductionLeaveTest,
                         ::testing::Values(LeaveCase{1, 27}, LeaveCase{2, 27}, LeaveCase{3, 27},
                                           LeaveCase{4, 27}, LeaveCase{5, 'a'}, LeaveCase{5, -1}));

// On page 3 a click, an ordinary key or an extended key leads to page 4; the second byte of an
// extended key does not turn page 4 as well.
TEST_F(IntroductionTest, PageThreeGoesOnWithAClickOrAKey) {
    struct Input {
        const char* name;
        int kind;  // 0 click, 1 key, 2 extended key
    };
    for (const Input input : {Input{"click", 0}, Input{"key", 1}, Input{"F1", 2}}) {
        SCOPED_TRACE(input.name);
        const uint64_t start = host.cursorMs() + 100;
        const uint64_t onPage3 = turnPages(host, 2, start);
        host.at(onPage3);
        if (input.kind == 0) host.click(300, 300);
        if (input.kind == 1) host.key('x');
        if (input.kind == 2) host.extendedKey(59);
        int shown = 0;
        host.at(onPage3 + 500).call([&shown] { shown = pageShown(snapshot()); });
        host.at(onPage3 + 600).key(27);
        showIntroduction();
        EXPECT_EQ(shown, 4);
        EXPECT_EQ(pageShown(snapshot()), 4);
    }
}

// A key typed while page 1 draws is discarded: the page waits for the next one.
TEST_F(IntroductionTest, KeysTypedWhileAPageDrawsAreDiscarded) {
    host.at(0).key('x').key(27);
    std::vector<int> shown;
    host.at(100).call([&shown] { shown.push_back(pageShown(snapshot())); });
    host.at(200).key(27);
    showIntroduction();
    EXPECT_EQ(shown, std::vector<int>{1});
    EXPECT_TRUE(host.scriptDone());
}

// The warning is red from the moment it is drawn and for at least a second, whatever the phase
// of the 72-tick cycle; afterwards it vanishes for 12 ticks (about 0.66 s) and comes back.
TEST_F(IntroductionTest, WarningOfPageThreeIsRedForASecondBeforeItFirstBlinks) {
    constexpr uint64_t kSampleMs = 20;
    constexpr uint64_t kWatchMs = 6000;
    for (uint64_t phase = 0; phase < 4000; phase += 200) {
        SCOPED_TRACE("page 3 starts " + std::to_string(phase) + " ms into the run");
        const uint64_t start = host.cursorMs() + 100;
        const uint64_t page3 = turnPages(host, 2, start + phase) - kPagePitchMs;
        std::vector<std::pair<uint64_t, bool>> samples;
        // The whole screen as the warning first appears, first vanishes and first comes back.
        Frame firstFrame, goneFrame, backFrame;
        for (uint64_t t = kSampleMs; t <= kWatchMs; t += kSampleMs) {
            host.at(page3 + t).call([&samples, &firstFrame, &goneFrame, &backFrame, t] {
                Frame f = snapshot();
                const bool red = warningRed(f);
                if (red && firstFrame.empty()) firstFrame = f;
                if (!red && goneFrame.empty()) goneFrame = f;
                if (red && !goneFrame.empty() && backFrame.empty()) backFrame = f;
                samples.emplace_back(t, red);
            });
        }
        host.at(page3 + kWatchMs + 10).key(27);
        showIntroduction();

        ASSERT_EQ(samples.size(), kWatchMs / kSampleMs);
        uint64_t vanished = 0, back = 0;
        for (auto [t, red] : samples) {
            if (t <= 1000) {
                EXPECT_TRUE(red) << t << " ms after page 3 appeared";
            }
            if (!red && vanished == 0) vanished = t;
            if (red && vanished != 0 && back == 0) back = t;
        }
        ASSERT_NE(vanished, 0u) << "the warning never blinked";
        ASSERT_NE(back, 0u) << "the warning did not come back";
        EXPECT_GE(back - vanished, 600u);
        EXPECT_LE(back - vanished, 720u);
        // Vanished, the warning leaves white where it was red (in the rows below the pictures,
        // where it stands) and the rest of the page as it was; back, the page is exactly as
        // when the warning first appeared.
        ASSERT_EQ(goneFrame.size(), firstFrame.size());
        int differing = 0;
        for (std::size_t i = 0; i < firstFrame.size(); ++i) {
            const bool inWarningRows = i / 640 >= 428;
            const uint8_t expected =
                inWarningRows && firstFrame[i] == LIGHTRED ? uint8_t{WHITE} : firstFrame[i];
            if (goneFrame[i] != expected) ++differing;
        }
        EXPECT_EQ(differing, 0) << "pixels of the page without its warning";
        EXPECT_TRUE(backFrame == firstFrame)
            << "the warning came back other than it first appeared";
    }
}

// The program clock's first millisecond of BIOS tick `tick` (counted from midnight, 1 573 040
// ticks a day) on the scripted host, which starts at 10:00.
uint64_t tickStartMs(uint64_t tick) {
    constexpr uint64_t kDayUs = 86400000000, kTicksPerDay = 1573040, kStartUs = 36000000000;
    const uint64_t dayUs = (tick * kDayUs + kTicksPerDay - 1) / kTicksPerDay;
    return (dayUs - kStartUs + 999) / 1000;
}

// After its first second the warning sleeps from change to change: the program's waits for
// input end at the first millisecond of each tick 60 of the 72-tick cycle, where the warning
// goes, and of each tick 0, where it comes back (a millisecond before each it is as it was, a
// millisecond after it has changed); a key or a click in the middle of a wait ends it at once,
// and the next page follows.
TEST_F(IntroductionTest, WarningChangesAtItsTicksAndInputEndsTheWaitAtOnce) {
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "key");
        const uint64_t page3 = turnPages(host, 2, host.cursorMs() + 100) - kPagePitchMs;
        // The changes after the first second (tick 60 gone, tick 0 red), for three cycles.
        std::vector<std::pair<uint64_t, bool>> changes;  // ms, red from then on
        uint64_t tick = 655434;                          // the first tick after 10:00
        while (tickStartMs(tick) < page3 + 1000) ++tick;
        for (; changes.size() < 6; ++tick) {
            if (tick % 72 == 60 || tick % 72 == 0)
                changes.emplace_back(tickStartMs(tick), tick % 72 == 0);
        }
        // Input well inside a red stretch: the next change is more than two seconds away.
        const uint64_t redAgain = changes[1].second ? changes[1].first : changes[2].first;
        const uint64_t inputAt = redAgain + 1000;
        std::vector<std::string> wrong;
        for (const auto& [ms, red] : changes) {
            if (ms > inputAt) break;
            for (const uint64_t at : {ms - 1, ms + 1}) {
                const bool expectRed = at > ms ? red : !red;
                host.at(at).call([&wrong, at, expectRed] {
                    if (warningRed(snapshot()) != expectRed)
                        wrong.push_back(std::to_string(at) + (expectRed ? " not red" : " red"));
                });
            }
        }
        const std::size_t waitsBefore = host.inputWaitDeadlines().size();
        host.at(inputAt);
        if (byClick) {
            host.click(300, 300);
        } else {
            host.key('x');
        }
        int shown = 0;
        host.at(inputAt + 60).call([&shown] { shown = pageShown(snapshot()); });
        host.at(inputAt + 100).key(27);
        showIntroduction();

        EXPECT_EQ(wrong, std::vector<std::string>{});
        EXPECT_EQ(shown, 4) << "page 4 follows the input at once";
        // Each of page 3's waits ran to the next change, and the one the input ended was the
        // last (the other pages wait for input alone).
        std::vector<uint64_t> waits;
        for (std::size_t i = waitsBefore; i < host.inputWaitDeadlines().size(); ++i) {
            if (host.inputWaitDeadlines()[i] != UINT64_MAX)
                waits.push_back(host.inputWaitDeadlines()[i]);
        }
        std::vector<uint64_t> expected;
        for (const auto& [ms, red] : changes) {
            expected.push_back(ms);
            if (ms > inputAt) break;
        }
        EXPECT_EQ(waits, expected);
    }
}

// Every line of text on the five pages ends within the screen.
TEST_F(IntroductionTest, NoTextRunsOffTheRightEdge) {
    std::vector<Frame> pages;
    for (int i = 0; i < 5; ++i) {
        host.at(1500 + kPagePitchMs * i).call([&pages] { pages.push_back(snapshot()); });
        host.at(1600 + kPagePitchMs * i).key(' ');
    }
    showIntroduction();
    ASSERT_EQ(pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pageShown(pages[i]), i + 1);
        EXPECT_EQ(countInk(pages[i], 634, 0, 639, 479), 0) << "page " << i + 1;
    }
}

// The caption line under the six basic strokes of page 3: each name stands under the middle of
// its picture (the ink between the midlines to the neighbouring pictures), and the line keeps
// clear of the pictures above it and of the text below it.
TEST_F(IntroductionTest, NamesOfTheBasicStrokesStandUnderTheirPictures) {
    Frame page3;
    const uint64_t onPage3 = turnPages(host, 2, 100);
    host.at(onPage3 + 1500).call([&page3] { page3 = snapshot(); });
    host.at(onPage3 + 1600).key(27);
    showIntroduction();
    ASSERT_EQ(pageShown(page3), 3);

    constexpr int kCaptionTop = 151, kCaptionBottom = 174;  // below the frames, above y = 176
    EXPECT_EQ(countInk(page3, 0, 150, 639, 150), 0) << "the caption touches the frames";
    EXPECT_EQ(countInk(page3, 0, 175, 639, 175), 0) << "the caption touches the next line";
    const char* names[] = {"Punkt",           "Waagerecht",       "Senkrecht",
                           "Linker Abstrich", "Rechter Abstrich", "Aufstrich"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(names[k]);
        const int frameLeft = 20 + 100 * k;
        const double pictureMiddle = frameLeft + 32.5;
        int left = 640, right = -1;
        for (int x = std::max(0, frameLeft - 17); x < std::min(640, frameLeft + 83); ++x) {
            if (countInk(page3, x, kCaptionTop, x, kCaptionBottom) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        ASSERT_GE(right, 0) << "no caption under the picture";
        EXPECT_NEAR((left + right) / 2.0, pictureMiddle, 4.0) << left << " ... " << right;
        EXPECT_GT(left, frameLeft - 17 + 1) << "the name runs into its neighbour's column";
        EXPECT_LT(right, frameLeft + 83 - 1) << "the name runs into its neighbour's column";
    }
}

// On the real data set every picture shows strokes, and a row of pictures of one character
// shows it growing stroke by stroke.
class IntroductionDataSetTest : public DataSetTest {};

TEST_F(IntroductionDataSetTest, EveryPictureShowsItsStrokes) {
    struct PictureRow {
        int page, y;
        std::vector<int> xs;
        bool growing;
    };
    const std::vector<PictureRow> rows = {
        {1, 390, {125, 195, 265}, true},
        {1, 390, {485, 555}, true},
        {2, 34, {390, 460}, true},
        {2, 114, {390, 460}, true},
        {2, 194, {390, 460}, true},
        {2, 274, {390, 460, 530}, true},
        {3, 84, {20, 120, 220, 320, 420, 520}, false},
        {3, 228, {20, 120, 220, 320, 420}, false},
        {4, 105, {20, 120, 220, 320, 420}, false},
    };
    std::vector<Frame> pages;
    for (int i = 0; i < 4; ++i) {
        host.at(1500 + kPagePitchMs * i).call([&pages] { pages.push_back(snapshot()); });
        host.at(1600 + kPagePitchMs * i).key(i < 3 ? ' ' : 27);
    }
    showIntroduction();
    ASSERT_EQ(pages.size(), 4u);
    for (const PictureRow& row : rows) {
        const Frame& f = pages[row.page - 1];
        int previous = 0;
        for (int x : row.xs) {
            SCOPED_TRACE("page " + std::to_string(row.page) + " panel at (" + std::to_string(x) +
                         ", " + std::to_string(row.y) + ")");
            EXPECT_TRUE(framedAt(f, x, row.y));
            const int strokes = countColour(f, x + 1, row.y + 1, x + 64, row.y + 64, BLACK);
            EXPECT_GT(strokes, 0);
            if (row.growing) {
                EXPECT_GT(strokes, previous);
            }
            previous = strokes;
        }
    }
}

}  // namespace
