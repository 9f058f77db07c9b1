#include "shell/title.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "platform/graphics/graphics.h"
#include "support/fixtures.h"

namespace {

struct Canvas {
    int x, y;
    int32_t offset;
    int strokes;
};

constexpr Canvas kCanvases[3] = {
    {88, 17, 9472, 4},
    {244, 17, 625744, 4},
    {400, 17, 371776, 6},
};

constexpr int kStrokeDelayMs = 4;

class TitleTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        for (int c = 0; c < 3; ++c) {
            loadStrokeRecords(TraditionalStrokeFile, kCanvases[c].offset, kCanvases[c].strokes);
            for (int s = 0; s < kCanvases[c].strokes; ++s) strokes_[c].push_back(strokeBuffer[s]);
        }
    }

    int cellCount(int canvas, int stroke) const {
        int n = 0;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) n += strokeCell(strokes_[canvas][stroke], x, y);
        }
        return n;
    }

    // From the start of a pass to the start of its success chime: the two 375 ms pauses, for
    // each stroke 200 ms and 4 ms a painted cell, and 500 ms after each character.
    double passToChimeMs() const {
        double ms = 750;
        for (int c = 0; c < 3; ++c) {
            for (int s = 0; s < kCanvases[c].strokes; ++s)
                ms += 200 + kStrokeDelayMs * cellCount(c, s);
            ms += 500;
        }
        return ms;
    }

    // A cell counts as painted when its whole 2 x 2 block is black (smoothing adds single pixels
    // beside a stroke, never a whole block).
    static bool cellPainted(int canvas, int x, int y) {
        const int px = kCanvases[canvas].x + 12 + 2 * x, py = kCanvases[canvas].y + 12 + 2 * y;
        return getpixel(px, py) == BLACK && getpixel(px + 1, py) == BLACK &&
               getpixel(px, py + 1) == BLACK && getpixel(px + 1, py + 1) == BLACK;
    }

    // Cells of the given strokes of a canvas that are painted / not painted.
    struct Coverage {
        int painted = 0, missing = 0, extra = 0;
    };
    Coverage coverage(int canvas, int strokesExpected) const {
        Coverage cov;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) {
                bool wanted = false;
                for (int s = 0; s < strokesExpected; ++s)
                    wanted |= strokeCell(strokes_[canvas][s], x, y);
                const bool painted = cellPainted(canvas, x, y);
                if (painted) ++cov.painted;
                if (wanted && !painted) ++cov.missing;
                if (!wanted && painted) ++cov.extra;
            }
        }
        return cov;
    }

    static int countColour(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) n += getpixel(x, y) == colour;
        }
        return n;
    }

    // An empty canvas: white inside, guide lines light grey, black frame.
    static void expectEmptyGrid(int canvas) {
        const int x1 = kCanvases[canvas].x, y1 = kCanvases[canvas].y;
        EXPECT_EQ(getpixel(x1, y1 + 20), BLACK) << "frame of canvas " << canvas + 1;
        EXPECT_EQ(getpixel(x1 + 150, y1 + 20), BLACK);
        EXPECT_EQ(getpixel(x1 + 49, y1 + 20), LIGHTGRAY) << "guide of canvas " << canvas + 1;
        EXPECT_EQ(getpixel(x1 + 20, y1 + 99), LIGHTGRAY);
        EXPECT_EQ(countColour(x1 + 1, y1 + 1, x1 + 149, y1 + 149, BLACK), 0)
            << "strokes on canvas " << canvas + 1;
    }

    // Starts of the success chimes in the speaker log (the tunes never sound its 1024 Hz).
    std::vector<double> chimeStarts() const {
        std::vector<double> out;
        for (const ToneEvent& e : host.speakerLog()) {
            if (e.hz == 1024) out.push_back(e.timeMs() - 80);
        }
        return out;
    }

    std::array<std::vector<StrokeRecord>, 3> strokes_;
};

// A key while the first stroke of 中 is painted: that stroke is finished, nothing more is
// written, canvases 2 and 3 stay empty grids until guides and frames go, and no sound follows.
TEST_F(TitleTest, KeyDuringTheFirstAnimationEndsThePass) {
    const double keyAt = 750 + 200 + kStrokeDelayMs * cellCount(0, 0) / 2;
    bool looked = false;
    host.at(static_cast<uint64_t>(keyAt)).call([&] {
        looked = true;
        expectEmptyGrid(1);
        expectEmptyGrid(2);
        EXPECT_FALSE(host.pointerVisible());
    });
    host.key('x');

    EXPECT_EQ(titleScreen(true), 'x');
    EXPECT_TRUE(looked) << "the title screen ended before the key";
    EXPECT_TRUE(host.speakerLog().empty()) << "no chime, no tune";
    EXPECT_EQ(tuneCounter, 0);
    EXPECT_EQ(host.keysQueued(), 0u);
    EXPECT_LT(host.nowMs(), 750 + 200 + kStrokeDelayMs * cellCount(0, 0) + 5);

    const Coverage first = coverage(0, 1);
    EXPECT_EQ(first.missing, 0) << "stroke 1 of canvas 1 finished";
    EXPECT_EQ(first.extra, 0) << "no further stroke drawn";
    for (int c = 1; c < 3; ++c) {
        const int x1 = kCanvases[c].x, y1 = kCanvases[c].y;
        EXPECT_EQ(countColour(x1, y1, x1 + 150, y1 + 150, WHITE), 151 * 151)
            << "canvas " << c + 1 << " without guides and frame";
    }
    EXPECT_EQ(countColour(0, 0, 639, 479, LIGHTGRAY), 0);
    EXPECT_FALSE(host.pointerVisible());
}

struct KeyCase {
    const char* name;
    std::vector<int> bytes;
    KeyCode code;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleKeys : public TitleTest, public ::testing::WithParamInterface<KeyCase> {};

// A key during the first pause: the page is drawn, nothing is written, the KeyCode returned.
TEST_P(TitleKeys, ReturnsTheKeyCode) {
    host.at(100);
    for (int b : GetParam().bytes) host.key(b);
    EXPECT_EQ(titleScreen(true), GetParam().code);
    EXPECT_EQ(host.keysQueued(), 0u);
    EXPECT_NEAR(host.nowMs(), 375, 1) << "the pause under way ends, no further one begins";
    EXPECT_TRUE(host.speakerLog().empty());
    for (int c = 0; c < 3; ++c) EXPECT_EQ(coverage(c, 0).painted, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleKeys,
                         ::testing::Values(KeyCase{"One", {'1'}, 49}, KeyCase{"Enter", {13}, 13},
                                           KeyCase{"Esc", {27}, 27}, KeyCase{"F1", {0, 59}, 1059}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without music each pass waits 14 x 500 ms where the tune would play: only chimes sound, and
// the next pass's chime follows after the pauses and the same drawing again.
TEST_F(TitleTest, WithoutMusicEachPassWaitsSevenSeconds) {
    const double a = passToChimeMs();
    const double pass = a + 120 + 6 * 500 + 14 * 500 + 2 * 500;
    host.at(static_cast<uint64_t>(pass + a + 1000)).key(13);  // after the second chime

    EXPECT_EQ(titleScreen(false), 13);
    const std::vector<double> chimes = chimeStarts();
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_NEAR(chimes[0], a, 2);
    EXPECT_NEAR(chimes[1], pass + a, 4);
    for (const ToneEvent& e : host.speakerLog()) {
        EXPECT_TRUE(e.hz == 0 || e.hz == 523 || e.hz == 880 || e.hz == 1024) << e.hz << " Hz";
    }
    EXPECT_EQ(tuneCounter, 0);
    EXPECT_LT(host.nowMs(), pass + a + 1000 + 501);
}

// With music each pass plays the next tune after the chime and a three-second pause; a key
// during a tune ends it at its next note and the screen at once.
TEST_F(TitleTest, EachPassPlaysTheNextTune) {
    tuneCounter = 2;  // tune 0 first, then tune 1
    const double a = passToChimeMs();
    host.setTimeLimitMs(10 * 60 * 1000);
    // Find the second pass's chime while the screen runs, then press a key two seconds into
    // its tune.
    double keyAt = 0;
    scriptMayOutlastTheScreen = true;  // the probes after the key are left unplayed
    for (uint64_t t = static_cast<uint64_t>(a) + 40000; t < 200000; t += 250) {
        host.at(t).call([this, &keyAt] {
            if (keyAt == 0 && chimeStarts().size() == 2) {
                keyAt = chimeStarts()[1] + 120 + 3000 + 2000;
                host.at(static_cast<uint64_t>(keyAt)).key('y');
            }
        });
    }

    EXPECT_EQ(titleScreen(true), 'y');
    EXPECT_EQ(tuneCounter, 4);
    const std::vector<double> chimes = chimeStarts();
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_NEAR(chimes[0], a, 2);

    // The first note of each tune: D after 5 ms of silence, a sixteenth at tempo "m" in tune 0,
    // a quarter in tune 1.
    const auto& log = host.speakerLog();
    for (int pass = 0; pass < 2; ++pass) {
        const double tuneStart = chimes[pass] + 120 + 3000;
        auto note = std::find_if(log.begin(), log.end(), [&](const ToneEvent& e) {
            return e.hz != 0 && e.timeMs() > tuneStart;
        });
        ASSERT_NE(note, log.end());
        ASSERT_NE(note + 1, log.end());
        EXPECT_EQ(note->hz, 294);
        EXPECT_NEAR(note->timeMs(), tuneStart + 5, 1);
        EXPECT_NEAR((note + 1)->timeMs() - note->timeMs(), pass == 0 ? 140 : 500, 1);
    }
    // The tune of pass 1 ended, the pause followed, then pass 2 drew everything again.
    const double firstTuneEnd = std::find_if(log.rbegin(), log.rend(), [&](const ToneEvent& e) {
                                    return e.timeMs() < chimes[1];
                                })->timeMs();
    EXPECT_NEAR(chimes[1], firstTuneEnd + 1000 + a, 4);
    // Nothing sounds after the note under way when the key came.
    EXPECT_EQ(log.back().hz, 0);
    EXPECT_LT(log.back().timeMs(), keyAt + 1200);
    EXPECT_LT(host.nowMs(), keyAt + 1200);
}

// Keys typed before the screen are thrown away: the pass runs on to its chime.
TEST_F(TitleTest, TypedAheadKeysAreDiscarded) {
    host.at(0).type("1").extendedKey(59);
    host.at(static_cast<uint64_t>(passToChimeMs() + 500)).key(27);
    EXPECT_EQ(titleScreen(true), 27);
    EXPECT_EQ(chimeStarts().size(), 1u);
    EXPECT_EQ(host.keysQueued(), 0u);
}

// The finished page: light-red frame, texts in place, 中 文 字 complete without guides or frames.
TEST_F(TitleTest, FinishedPage) {
    bool looked = false;
    host.at(static_cast<uint64_t>(passToChimeMs() + 500)).call([&] {
        looked = true;
        for (auto [x, y] :
             {std::pair{0, 0}, {5, 240}, {639, 479}, {634, 100}, {320, 474}, {320, 5}}) {
            EXPECT_EQ(getpixel(x, y), LIGHTRED) << x << ", " << y;
        }
        EXPECT_EQ(getpixel(6, 6), WHITE);
        EXPECT_EQ(getpixel(633, 473), WHITE);
        EXPECT_EQ(countColour(0, 0, 639, 479, LIGHTGRAY), 0) << "guide lines left";

        for (int c = 0; c < 3; ++c) {
            const Coverage cov = coverage(c, kCanvases[c].strokes);
            EXPECT_GT(cov.painted, 100) << "canvas " << c + 1;
            EXPECT_EQ(cov.missing, 0) << "canvas " << c + 1 << " incomplete";
            EXPECT_EQ(cov.extra, 0) << "canvas " << c + 1;
            const int x1 = kCanvases[c].x, y1 = kCanvases[c].y;
            EXPECT_EQ(getpixel(x1, y1), WHITE) << "frame of canvas " << c + 1;
            EXPECT_EQ(getpixel(x1 + 150, y1 + 150), WHITE);
        }

        // Texts are centred on x = 320 (their ink may stand a few pixels inside their cells).
        auto inkColumns = [](int y1, int y2) {
            int lo = 640, hi = -1;
            for (int y = y1; y <= y2; ++y) {
                for (int x = 6; x < 634; ++x) {
                    if (getpixel(x, y) == BLACK) lo = std::min(lo, x), hi = std::max(hi, x);
                }
            }
            return std::pair{lo, hi};
        };
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
        const int titleHeight = textheight("HANVELO");
        const auto [tl, th] = inkColumns(174, 174 + titleHeight - 1);
        ASSERT_LT(tl, th) << "no title";
        EXPECT_NEAR((tl + th) / 2.0, 320.5, 6);
        const auto [sl, sh] = inkColumns(215, 221);  // the 8 x 8 line above the version
        EXPECT_NEAR(sl, 320 - 40 * 8 / 2, 2);
        EXPECT_NEAR(sh, 320 + 40 * 8 / 2 - 1, 2);
        const auto [ml, mh] = inkColumns(285, 295);
        EXPECT_NEAR(ml, 40, 3) << "menu lines at x = 40";
        EXPECT_GT(mh, 300);
    });
    host.after(10).key(27);
    EXPECT_EQ(titleScreen(false), 27);
    EXPECT_TRUE(looked) << "the title screen ended before the page was finished";
}

}  // namespace
