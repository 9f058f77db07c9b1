#include "evaluation/capture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "drawing/canvas_fixture.h"
#include "evaluation/accept.h"
#include "evaluation/compare.h"
#include "evaluation/stroke_points.h"
#include "input/mouse.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

class CaptureTest : public CanvasScreenTest {
  protected:
    void SetUp() override {
        CanvasScreenTest::SetUp();
        canvas.setStrokeCount(2);
        canvas.show();
        host.at(0).press();
    }
    // Puts the pointer on canvas cell (cx, cy) and takes one sample.
    void sampleAt(int cx, int cy) {
        host.mouseMoveTo(100 + 2 * cx, 80 + 2 * cy);
        captureTracePoint(canvas);
    }
    Cells trace() const {
        Cells c;
        for (int k = 0; k < canvas.trace().size(); ++k)
            c.emplace_back(canvas.trace().point(k).x, canvas.trace().point(k).y);
        return c;
    }
};

TEST_F(CaptureTest, PressWithoutMovementGivesOnePoint) {
    const auto before = snapshot();
    sampleAt(30, 30);
    sampleAt(30, 30);
    host.mouseMoveTo(161, 141);  // other pixel of the same cell
    captureTracePoint(canvas);
    EXPECT_EQ(trace(), (Cells{{30, 30}}));
    EXPECT_TRUE(canvas.hasTrace());
    EXPECT_EQ(differingPixels(before, snapshot()), 4);
    EXPECT_EQ(canvas.trace().lastCell(), (TraceCell{30, 30}));
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(CaptureTest, JumpsAreJoinedByLinesOfCells) {
    struct Case {
        std::pair<int, int> from, to;
        Cells added;
    };
    const Case cases[] = {
        {{10, 10}, {13, 11}, {{11, 10}, {12, 11}, {13, 11}}},  // shallow, e starts at -1
        {{10, 10}, {11, 13}, {{10, 11}, {11, 12}, {11, 13}}},  // steep
        {{5, 5}, {8, 8}, {{6, 6}, {7, 7}, {8, 8}}},            // diagonal, walked along x
        {{20, 20}, {17, 19}, {{19, 20}, {18, 19}, {17, 19}}},  // shallow to the left
        {{20, 20}, {20, 17}, {{20, 19}, {20, 18}, {20, 17}}},  // straight up
        // Ties: where the error term is exactly 0 the walk moves along the shorter axis too.
        {{10, 10}, {12, 11}, {{11, 11}, {12, 11}}},                      // e = 0 at the first step
        {{10, 10}, {11, 12}, {{11, 11}, {11, 12}}},                      // the same, steep
        {{10, 10}, {14, 11}, {{11, 10}, {12, 11}, {13, 11}, {14, 11}}},  // e: -2, 0, -6, -4
        {{20, 20}, {18, 19}, {{19, 19}, {18, 19}}},                      // to the left and up
    };
    for (const Case& c : cases) {
        canvas.trace().clear();
        sampleAt(c.from.first, c.from.second);
        sampleAt(c.to.first, c.to.second);
        Cells expected{c.from};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(trace(), expected) << c.to.first << "," << c.to.second;
        for (auto [x, y] : c.added) EXPECT_TRUE(cellBlack(x, y)) << x << "," << y;
    }
}

TEST_F(CaptureTest, RightColumnAndBottomRowAreNotSampled) {
    host.mouseMoveTo(250, 150);  // x = x2
    captureTracePoint(canvas);
    host.mouseMoveTo(150, 230);  // y = y2
    captureTracePoint(canvas);
    EXPECT_EQ(canvas.trace().size(), 0);
    host.mouseMoveTo(249, 229);
    captureTracePoint(canvas);
    EXPECT_EQ(trace(), (Cells{{74, 74}}));
}

TEST_F(CaptureTest, NothingWithoutAHeldButton) {
    host.at(1).release();
    host.mouseMoveTo(150, 150);
    host.waitMs(2);
    captureTracePoint(canvas);
    EXPECT_EQ(canvas.trace().size(), 0);
}

TEST_F(CaptureTest, LeavingAndReenteringContinuesTheTrace) {
    sampleAt(70, 40);
    sampleAt(72, 40);
    host.mouseMoveTo(300, 150);  // off the canvas, button still held
    captureTracePoint(canvas);
    sampleAt(72, 44);
    EXPECT_EQ(trace(),
              (Cells{{70, 40}, {71, 40}, {72, 40}, {72, 41}, {72, 42}, {72, 43}, {72, 44}}));
}

TEST_F(CaptureTest, TraceStopsAtFourHundredPoints) {
    // Zig-zag across the canvas in rows of 71 cells: 356 points after five rows.
    sampleAt(2, 2);
    for (int row = 2; row < 7; ++row) {
        const int x = row % 2 == 0 ? 72 : 2;
        sampleAt(x, row);
        sampleAt(x, row + 1);
    }
    ASSERT_EQ(canvas.trace().size(), 356);
    // The next row passes the limit: it is painted to its end, only 400 points are kept.
    sampleAt(2, 7);
    EXPECT_EQ(canvas.trace().size(), 400);
    EXPECT_EQ(canvas.trace().point(399), (TraceCell{28, 7}));
    for (int x = 2; x <= 27; ++x) EXPECT_TRUE(cellBlack(x, 7)) << x;
    const auto full = snapshot();
    sampleAt(2, 12);  // later samples change nothing
    EXPECT_EQ(canvas.trace().size(), 400);
    EXPECT_EQ(canvas.trace().lastCell(), (TraceCell{2, 7}));
    EXPECT_EQ(differingPixels(full, snapshot()), 0);
}

TEST_F(CaptureTest, ComparisonMeasuresAndWipesTheTrace) {
    // Model: the straight seven-point path; its trace drawn over it on the canvas.
    StrokeRecord& s = strokeBuffer[0];
    const PointList model = straightModelPath();
    for (int i = 0; i < model.size(); ++i) {
        s.pathX[i] = static_cast<uint8_t>(model.x[i]);
        s.pathY[i] = static_cast<uint8_t>(model.y[i]);
    }
    const auto beforeTrace = snapshot();
    for (int x = 16; x <= 46; x += 3) sampleAt(x, 26);
    sampleAt(46, 26);
    ASSERT_EQ(canvas.trace().size(), 31);
    EXPECT_NE(differingPixels(beforeTrace, snapshot()), 0);
    StrokeMetrics m;
    EXPECT_TRUE(compareStroke(canvas, m));
    EXPECT_NEAR(m.rms, 0.6956, 1e-4);
    EXPECT_EQ(m.dxy, 0);
    EXPECT_EQ(canvas.trace().size(), 0);
    EXPECT_EQ(canvas.strokesDone(), 0);
    EXPECT_EQ(differingPixels(beforeTrace, snapshot()), 0);
    uint16_t mask = 99;
    EXPECT_TRUE(acceptStroke(canvas, m, mask));
    EXPECT_EQ(mask, 0);
    // No trace: nothing measured, nothing redrawn.
    m.rms = 42;
    EXPECT_FALSE(compareStroke(canvas, m));
    EXPECT_EQ(m.rms, 42);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(CaptureTest, ModelWithoutPathIsRejectedAndTheTraceStillWiped) {
    const auto beforeTrace = snapshot();
    sampleAt(20, 20);
    sampleAt(30, 25);
    StrokeMetrics m;
    ASSERT_TRUE(compareStroke(canvas, m));
    EXPECT_EQ(canvas.trace().size(), 0);
    EXPECT_EQ(differingPixels(beforeTrace, snapshot()), 0);
    uint16_t mask = 0;
    EXPECT_FALSE(acceptStroke(canvas, m, mask));
    EXPECT_NE(mask, 0);
}

TEST_F(CaptureTest, ModelWhoseEndsMeetIsRejected) {
    StrokeRecord& s = strokeBuffer[0];
    const int px[] = {10, 20, 20, 10}, py[] = {10, 10, 20, 10};
    for (int i = 0; i < 4; ++i) {
        s.pathX[i] = static_cast<uint8_t>(px[i]);
        s.pathY[i] = static_cast<uint8_t>(py[i]);
    }
    sampleAt(16, 16);
    sampleAt(26, 16);
    sampleAt(26, 26);
    sampleAt(16, 16);
    StrokeMetrics m;
    ASSERT_TRUE(compareStroke(canvas, m));
    EXPECT_EQ(m.chordmodel, 0);
    uint16_t mask = 0;
    EXPECT_FALSE(acceptStroke(canvas, m, mask));
    EXPECT_TRUE(mask & 4);
}

}  // namespace
