#include "evaluation/compare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/stroke_points.h"

namespace {

TEST(StrokeDirection, CompassPoints) {
    EXPECT_DOUBLE_EQ(strokeDirection(0, 1), 270);   // right
    EXPECT_DOUBLE_EQ(strokeDirection(1, 0), 0);     // up
    EXPECT_DOUBLE_EQ(strokeDirection(0, -1), 90);   // left
    EXPECT_DOUBLE_EQ(strokeDirection(-1, 0), 180);  // down
    EXPECT_DOUBLE_EQ(strokeDirection(0, 0), 180);   // zero vector
    EXPECT_DOUBLE_EQ(strokeDirection(1, -1), 45);
    EXPECT_DOUBLE_EQ(strokeDirection(-1, 1), 225);
    EXPECT_DOUBLE_EQ(strokeDirection(1, 1), 315);
}

TEST(MeasureStroke, TraceOnTheModelPathMeasuresZero) {
    const PointList model = pointList({{16, 16}, {17, 17}, {18, 18}, {19, 18}, {20, 18}});
    StrokeMetrics m;
    ASSERT_TRUE(measure(model, model, m));
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 0);
    EXPECT_EQ(m.dxy, 0);
    EXPECT_EQ(m.dlength, 0);
    EXPECT_EQ(m.ddirection, 0);
    EXPECT_EQ(m.rms, 0);
    EXPECT_EQ(m.rmsv, 0);
    EXPECT_EQ(m.cornerFlags, 0);
}

TEST(MeasureStroke, StraightSevenPointModel) {
    const PointList model = straightModelPath().shifted(6, 6);
    PointList trace;
    trace.add(16, 26);
    trace.walkTo(46, 26);
    ASSERT_EQ(trace.size(), 31);
    StrokeMetrics m;
    ASSERT_TRUE(measure(trace, model, m));
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 0);
    EXPECT_EQ(m.dxy, 0);
    EXPECT_EQ(m.lengthmodel, 30);
    EXPECT_EQ(m.chordmodel, 30);
    EXPECT_EQ(m.dlength, 0);
    EXPECT_EQ(m.ddirection, 0);
    EXPECT_NEAR(m.rms, std::sqrt(60.0 / 31) / 2, 1e-6);
    EXPECT_NEAR(m.rms, 0.6956, 1e-4);
    EXPECT_EQ(m.rmsv, 0);
    EXPECT_EQ(m.cornerFlags, 0);
}

TEST(MeasureStroke, RightAngleTracedSharp) {
    const PointList model = rightAngleModelPath().shifted(6, 6);
    const PointList trace = sharpCornerTrace();
    ASSERT_EQ(trace.size(), 41);
    StrokeMetrics m;
    CornerDetail d;
    ASSERT_TRUE(measure(trace, model, m, &d));
    // The model turns -45, -90, -45 at points 3, 4, 5; thinning keeps -90 at point 4 alone.
    const int thinned[9] = {0, 0, 0, 0, -90, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.modelTurn[i], thinned[i]) << "model point " << i;
    int sharpest = 0;
    for (int j = 0; j < 41; ++j) sharpest = std::min(sharpest, d.traceTurn[j]);
    EXPECT_EQ(sharpest, -90);
    EXPECT_NEAR(m.dxy, 0.613, 1e-3);
    EXPECT_EQ(m.lengthmodel, 40);
    EXPECT_NEAR(m.chordmodel, 28.2843, 1e-4);
    EXPECT_EQ(m.dlength, 0);
    EXPECT_NEAR(m.rms, 0.698, 1e-3);
    EXPECT_EQ(d.S, 0);
    EXPECT_EQ(d.K, 4);
    EXPECT_EQ(m.rmsv, 0);
    EXPECT_EQ(m.cornerFlags, 0);
}

TEST(MeasureStroke, RightAngleWithTheCornerCut) {
    const PointList model = rightAngleModelPath().shifted(6, 6);
    const PointList trace = cutCornerTrace();
    ASSERT_EQ(trace.size(), 36);
    StrokeMetrics m;
    CornerDetail d;
    ASSERT_TRUE(measure(trace, model, m, &d));
    for (int j = 0; j < 36; ++j) EXPECT_LE(std::abs(d.traceTurn[j]), 50) << "trace point " << j;
    EXPECT_EQ(d.S, 20000);
    EXPECT_EQ(d.K, 3);
    EXPECT_NEAR(m.rmsv, 81.65, 1e-2);
    EXPECT_EQ(m.cornerFlags, 1);
    EXPECT_NEAR(m.rms, 1.346, 1e-3);
    EXPECT_NEAR(m.dlength, -2.93, 1e-2);
}

TEST(MeasureStroke, ReversedTraceTurnsTheDirectionHalfWay) {
    const PointList model = straightModelPath().shifted(6, 6);
    PointList trace;
    trace.add(46, 26);
    trace.walkTo(16, 26);
    StrokeMetrics m;
    ASSERT_TRUE(measure(trace, model, m));
    EXPECT_EQ(m.ddirection, 90 - 270);
    EXPECT_EQ(m.dxy, 0);
    EXPECT_NEAR(m.rms, 0.6956, 1e-4);
}

TEST(MeasureStroke, DirectionDifferenceIsNotWrapped) {
    // Model upward slightly to the left, trace upward slightly to the right.
    const PointList model = pointList({{30, 60}, {29, 40}});
    PointList trace;
    trace.add(30, 60);
    trace.walkTo(31, 40);
    StrokeMetrics m;
    ASSERT_TRUE(measure(trace, model, m));
    const double left = std::atan2(1.0, 20.0) * 180 / 3.14159265358979;
    EXPECT_NEAR(m.ddirection, (360 - left) - left, 1e-3);
    EXPECT_GT(m.ddirection, 180);
}

TEST(MeasureStroke, ShiftRoundsHalvesUp) {
    // A one-point model at x = 10 and traces whose centroid lies 2.5 to the right or left: the
    // model is shifted by +3 or by -2, which the shape distance shows.
    const PointList model = pointList({{10, 10}});
    StrokeMetrics m;
    ASSERT_TRUE(measure(pointList({{12, 10}, {12, 11}, {12, 9}, {14, 10}}), model, m));
    EXPECT_EQ(m.dx, 2.5f);
    EXPECT_NEAR(m.rms, (1 + std::sqrt(6.0 / 4)) / 2, 1e-6);  // model at 13
    ASSERT_TRUE(measure(pointList({{8, 10}, {8, 11}, {8, 9}, {6, 10}}), model, m));
    EXPECT_EQ(m.dx, -2.5f);
    EXPECT_NEAR(m.rms, (0 + std::sqrt(6.0 / 4)) / 2, 1e-6);  // model at 8
}

TEST(MeasureStroke, OnePointTrace) {
    const PointList model = rightAngleModelPath().shifted(6, 6);
    StrokeMetrics m;
    CornerDetail d;
    ASSERT_TRUE(measure(pointList({{20, 16}}), model, m, &d));
    EXPECT_EQ(m.dlength, -40);
    EXPECT_EQ(m.ddirection, 180 - 225);
    EXPECT_EQ(d.traceTurn[0], 0);
    EXPECT_EQ(d.K, 3);
    EXPECT_GE(d.S, 20000);
    EXPECT_EQ(m.cornerFlags, 1);
}

TEST(MeasureStroke, ShortModelsAndTracesHaveNoCorners) {
    // A four-point model with a right angle has no model corner: the sharp trace corner finds no
    // partner.
    const PointList model4 = pointList({{16, 16}, {26, 16}, {36, 16}, {36, 36}});
    StrokeMetrics m;
    CornerDetail d;
    ASSERT_TRUE(measure(sharpCornerTrace(), model4, m, &d));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.modelTurn[i], 0);
    EXPECT_EQ(m.cornerFlags, 2);
    EXPECT_EQ(d.K, 3);
    EXPECT_EQ(d.S, 20000 + 4 + 4);  // the end points lie 2 cells off the shifted model
    // A right-angle trace of 12 points has no trace corner: the model corner finds no partner.
    PointList trace12;
    trace12.add(30, 16);
    trace12.walkTo(36, 16);
    trace12.walkTo(36, 21);
    ASSERT_EQ(trace12.size(), 12);
    ASSERT_TRUE(measure(trace12, rightAngleModelPath().shifted(6, 6), m, &d));
    for (int j = 0; j < 12; ++j) EXPECT_EQ(d.traceTurn[j], 0);
    EXPECT_EQ(m.cornerFlags, 1);
}

TEST(MeasureStroke, NoPointsNoMeasurement) {
    StrokeMetrics m;
    m.rms = 7;
    const PointList model = straightModelPath();
    EXPECT_FALSE(measure(PointList{}, model, m));
    EXPECT_FALSE(measure(model, PointList{}, m));
    EXPECT_EQ(m.rms, 7);
}

}  // namespace

namespace {

TEST(MeasureStroke, ExtremeCoordinatesStayFinite) {
    const PointList trace = pointList({{32767, -32768}, {-32768, 32767}, {0, 0}});
    const PointList model = pointList({{-32768, 32767}, {32767, 32767}});
    StrokeMetrics m;
    ASSERT_TRUE(measure(trace, model, m));
    for (float v :
         {m.dx, m.dy, m.dxy, m.lengthmodel, m.chordmodel, m.dlength, m.ddirection, m.rms, m.rmsv})
        EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
