/*
 * Checks how measured stroke deviations become an accept or reject decision, and when a failed
 * corner brings up a notice. The limits depend on the model's length and chord and on whether the
 * stroke is the first. Judging a stroke against them yields a mask with one bit per failed
 * criterion, and that mask together with the corner flags decides whether the notice appears. Most
 * judging tests fill the metrics by hand, the right-angle one gets them from measure(), and the
 * notice tests run against a scripted host clock and screen.
 */
#include "evaluation/accept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "evaluation/stroke_points.h"
#include "input/mouse.h"
#include "support/fixtures.h"
#include "support/screen.h"

namespace {

// The first stroke gets 3 more position tolerance, 12.6 against 9.6.
TEST(StrokeTolerances, StraightStrokeOfForty) {
    const StrokeTolerances first = strokeTolerances(40, 40, true);
    const StrokeTolerances later = strokeTolerances(40, 40, false);
    EXPECT_EQ(first.xdxy, 12.6f);
    EXPECT_EQ(later.xdxy, 9.6f);
    EXPECT_EQ(later.xdlength, 19.0f);
    EXPECT_EQ(later.xddirection, 31.25f);
    EXPECT_EQ(later.xrms, 3.4f);
    EXPECT_EQ(later.xrmsv, 9.4f);
}

TEST(StrokeTolerances, CurvedStroke) {
    const StrokeTolerances t = strokeTolerances(60, 30, false);
    EXPECT_EQ(t.xdxy, 10.4f);
    EXPECT_EQ(t.xdlength, 25.0f);
    EXPECT_EQ(t.xddirection, 36.785114f);
    EXPECT_EQ(t.xrms, 4.1f);
    EXPECT_EQ(t.xrmsv, 12.6f);
}

StrokeMetrics straightForty() {
    StrokeMetrics m;
    m.lengthmodel = 40;
    m.chordmodel = 40;
    return m;
}

TEST(JudgeStroke, TruncationAndStrictLimits) {
    struct Case {
        float dlength, ddirection;
        uint16_t mask;
    };
    const Case cases[] = {
        {19.9f, 0, 2},      // truncated to 19, not below 19
        {18.99f, 0, 0},     // 18 passes
        {-19.5f, 0, 2},     // |-19| fails
        {0, -31.9f, 0},     // -31 against 31.25 passes
        {0, -32.0f, 4},     // fails
        {0, 31.99f, 0},     //
        {19.0f, 32.0f, 6},  // both fail, each counted
    };
    for (const Case& c : cases) {
        StrokeMetrics m = straightForty();
        m.dlength = c.dlength;
        m.ddirection = c.ddirection;
        // The stale 99 shows that judgeStroke overwrites the mask instead of adding bits to it.
        uint16_t mask = 99;
        EXPECT_EQ(judgeStroke(m, false, mask), c.mask == 0) << c.dlength << " " << c.ddirection;
        EXPECT_EQ(mask, c.mask) << c.dlength << " " << c.ddirection;
    }
}

// Just under the limits, the second call must also clear the 25 left by the first.
TEST(JudgeStroke, EveryCriterionHasItsBit) {
    StrokeMetrics m = straightForty();
    m.dxy = 9.6f;  // later stroke: 9.6 is not below 9.6
    m.rms = 3.4f;
    m.rmsv = 9.4f;
    uint16_t mask = 0;
    EXPECT_FALSE(judgeStroke(m, false, mask));
    EXPECT_EQ(mask, 1 + 8 + 16);
    m.dxy = 9.59f;
    m.rms = 3.39f;
    m.rmsv = 9.39f;
    EXPECT_TRUE(judgeStroke(m, false, mask));
    EXPECT_EQ(mask, 0);
}

// An offset of 11 lies between the two limits, 9.6 and 12.6, so only the flag changes the outcome.
TEST(JudgeStroke, FirstStrokeHasTheWiderPositionTolerance) {
    StrokeMetrics m = straightForty();
    m.dxy = 11;
    uint16_t mask = 0;
    EXPECT_TRUE(judgeStroke(m, true, mask));
    EXPECT_FALSE(judgeStroke(m, false, mask));
    EXPECT_EQ(mask, 1);
}

// A zero chord fails the direction criterion, bit 4, with ddirection left at its default. NaN
// compares false with any limit, so a value may pass only by being below its limit, not by failing
// to exceed it.
TEST(JudgeStroke, UnmeasurableModelsAndNaNAreRejected) {
    StrokeMetrics closed;  // first and last path point the same: chord 0
    closed.lengthmodel = 20;
    closed.chordmodel = 0;
    uint16_t mask = 0;
    EXPECT_FALSE(judgeStroke(closed, true, mask));
    EXPECT_EQ(mask, 4);
    EXPECT_FALSE(judgeStroke(StrokeMetrics{}, true, mask));  // no model at all
    EXPECT_EQ(mask, 4);
    StrokeMetrics nan = straightForty();
    nan.rms = std::numeric_limits<float>::quiet_NaN();
    nan.dlength = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(judgeStroke(nan, true, mask));
    EXPECT_EQ(mask, 2 + 8);
}

TEST(JudgeStroke, RightAngleSharpAcceptedCutFailsOnlyTheCorner) {
    const PointList model = rightAngleModelPath().shifted(6, 6);
    StrokeMetrics m;
    uint16_t mask = 99;
    ASSERT_TRUE(measure(sharpCornerTrace(), model, m));
    EXPECT_TRUE(judgeStroke(m, false, mask));
    EXPECT_EQ(mask, 0);
    // The model's corner finds no partner in the cut trace, which drives rmsv far over its limit
    // while the other four criteria still pass.
    ASSERT_TRUE(measure(cutCornerTrace(), model, m));
    EXPECT_FALSE(judgeStroke(m, false, mask));
    EXPECT_EQ(mask, 16);
    EXPECT_EQ(m.cornerFlags, 1);
}

class AngleWarningTest : public ScreenTest {
  protected:
    // Shows the notice at (210, 120) and reports whether it took time, what it covered (looked
    // at 750 ms in, when lookMidway) and how long it stayed.
    bool run(uint16_t flags, uint16_t mask, bool lookMidway) {
        paintPattern();
        const auto before = snapshot();
        yellowSeen = 0;
        if (lookMidway) {
            // Script times are absolute, so the look is set relative to the current clock; a
            // second run in the same test starts after the first notice's 1500 ms.
            host.at(host.nowUs() / 1000 + 750).call([&] {
                yellowSeen = countColour(210, 120, 350, 142, YELLOW);
            });
        }
        const uint64_t start = host.nowUs();
        showAngleWarning(210, 120, flags, mask);
        elapsedMs = (host.nowUs() - start) / 1000;
        EXPECT_EQ(differingPixels(before, snapshot()), 0);
        EXPECT_EQ(mouseShowCounter(), 0);
        return elapsedMs > 0;
    }
    int yellowSeen = 0;
    uint64_t elapsedMs = 0;
};

TEST_F(AngleWarningTest, ShownForCornerFailureWithUnmatchedModelCorner) {
    for (uint16_t flags : {1, 3}) {
        EXPECT_TRUE(run(flags, 16, true)) << flags;
        EXPECT_TRUE(host.scriptDone());
        EXPECT_EQ(elapsedMs, 1500u);
        // Yellow box with black text, nothing outside it.
        EXPECT_GT(yellowSeen, 141 * 23 / 2);
        // The box counts both edges, 210 to 350 by 120 to 142, so 3243 pixels; the text must take
        // some of them.
        EXPECT_LT(yellowSeen, 141 * 23);
    }
}

// The mask must be exactly 16 and the flags must contain 1: masks 17 and 24 add another failed
// criterion, and flags 2 means only a trace corner lacks a partner.
TEST_F(AngleWarningTest, NotShownOtherwise) {
    const std::pair<uint16_t, uint16_t> cases[] = {{2, 16}, {1, 17}, {0, 16}, {1, 0}, {3, 24}};
    for (auto [flags, mask] : cases) {
        // No time passes, so nothing can be seen; the screen is as it was (checked in run).
        EXPECT_FALSE(run(flags, mask, false)) << flags << " " << mask;
    }
}

TEST_F(AngleWarningTest, TextIsDrawnInTheSmallFontInsideTheBox) {
    int inside = -1, leftMargin = -1, topMargin = -1;
    host.at(750).call([&] {
        inside = countColour(214, 125, 349, 141, BLACK);
        leftMargin = countColour(210, 120, 213, 142, BLACK);
        topMargin = countColour(210, 120, 350, 124, BLACK);
    });
    showAngleWarning(210, 120, 1, 16);
    // The callback fills the three counts while the notice is up; without it they would still be
    // -1.
    ASSERT_TRUE(host.scriptDone()) << "the notice was gone before 750 ms";
    // Black text inside the box, starting at x + 4, y + 5.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(leftMargin, 0);
    EXPECT_EQ(topMargin, 0);
}

}  // namespace
