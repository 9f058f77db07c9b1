#include "evaluation/compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// Corner cases built so that exactly one point of each list turns. A trace of 13 points turns
// only at point 6 (span 6: points 0, 6 and 12 decide it), a model of 5 points only at point 2
// (span 2: points 0, 2 and 4). Both run straight to the right first (direction 270) and then
// along (right, up); the turn is the new direction minus 270, truncated toward zero:
//   (4, 7) 60.26   (3, 5) 59.04   (1, 6) 80.54   (2, 11) 79.70   (5, 3) 30.96   (7, 4) 29.74
//   (0, 12) and (0, 10) exactly 90; the same with "up" negative turns the other way.
PointList bentTrace(int right, int up) {
    PointList t;
    for (int k = 0; k <= 6; ++k) t.add(20 + 2 * k, 40);
    for (int k = 1; k <= 6; ++k) t.add(32 + right * k / 6, 40 - up * k / 6);
    return t;
}
PointList bentModel(int right, int up) {
    return pointList(
        {{10, 20}, {15, 20}, {20, 20}, {20 + right / 2, 20 - up / 2}, {20 + right, 20 - up}});
}

struct CornerCase {
    int traceRight, traceUp;  // second leg of the trace
    int modelRight, modelUp;  // second leg of the model
    int traceTurn, modelTurn;
    uint16_t flags;  // 1: a model corner without a trace partner, 2: a sharp trace corner without
    int K;           // a model partner; K: terms of S (2 end points + one per corner)
};

void expectCorners(const CornerCase& c) {
    const PointList trace = bentTrace(c.traceRight, c.traceUp);
    const PointList model = bentModel(c.modelRight, c.modelUp);
    StrokeMetrics m;
    CornerDetail d;
    ASSERT_TRUE(measure(trace, model, m, &d));
    const std::string where = "trace (" + std::to_string(c.traceRight) + ", " +
                              std::to_string(c.traceUp) + ") model (" +
                              std::to_string(c.modelRight) + ", " + std::to_string(c.modelUp) + ")";
    EXPECT_EQ(d.traceTurn[6], c.traceTurn) << where;
    EXPECT_EQ(d.modelTurn[2], c.modelTurn) << where;
    EXPECT_EQ(m.cornerFlags, c.flags) << where;
    EXPECT_EQ(d.K, c.K) << where;
}

TEST(MeasureStrokeCorners, ModelCornerFromSixtyDegrees) {
    // A straight trace: a model turn of 60 is a corner the trace lacks, 59 is none.
    const CornerCase cases[] = {
        {12, 0, 4, 7, 0, 60, 1, 3},   {12, 0, 3, 5, 0, 59, 0, 2}, {12, 0, 4, -7, 0, -60, 1, 3},
        {12, 0, 3, -5, 0, -59, 0, 2}, {12, 0, 10, 0, 0, 0, 0, 2},
    };
    for (const CornerCase& c : cases) expectCorners(c);
}

TEST(MeasureStrokeCorners, ModelCornerNeedsATraceTurnOfSixtyTheSameWay) {
    const CornerCase cases[] = {
        {4, 7, 0, 10, 60, 90, 0, 3},
        {3, 5, 0, 10, 59, 90, 1, 3},
        {4, -7, 0, -10, -60, -90, 0, 3},
        {3, -5, 0, -10, -59, -90, 1, 3},
        // The other way round: no partner for either corner.
        {0, -12, 0, 10, -90, 90, 3, 4},
    };
    for (const CornerCase& c : cases) expectCorners(c);
}

TEST(MeasureStrokeCorners, SharpTraceCornerFromEightyDegrees) {
    // A straight model: a trace turn of 80 is a corner the model lacks, 79 is none.
    const CornerCase cases[] = {
        {1, 6, 10, 0, 80, 0, 2, 3},
        {2, 11, 10, 0, 79, 0, 0, 2},
        {1, -6, 10, 0, -80, 0, 2, 3},
        {2, -11, 10, 0, -79, 0, 0, 2},
    };
    for (const CornerCase& c : cases) expectCorners(c);
}

TEST(MeasureStrokeCorners, SharpTraceCornerNeedsAModelTurnOfThirtyTheSameWay) {
    // Model turns of 30 and 29 are below the model-corner threshold, so only the trace corner
    // looks for a partner.
    const CornerCase cases[] = {
        {0, 12, 5, 3, 90, 30, 0, 3},     {0, 12, 7, 4, 90, 29, 2, 3},
        {0, -12, 5, -3, -90, -30, 0, 3}, {0, -12, 7, -4, -90, -29, 2, 3},
        {0, 12, 5, -3, 90, -30, 2, 3},
    };
    for (const CornerCase& c : cases) expectCorners(c);
}

TEST(MeasureStrokeCorners, ThinningKeepsTheStrongerOfNeighbouringTurns) {
    // A model of six points turns at points 2 and 3 only: point 2 from points 0, 2, 4 and point
    // 3 from points 1, 3, 5. Both triples start to the right; their second legs set the turns.
    struct Case {
        int right2, up2, right3, up3;
        int kept2, kept3;
    };
    const Case cases[] = {
        {0, 10, 5, 3, 90, 0},    // the weaker one after the stronger goes (backward pass)
        {5, 3, 0, 10, 0, 90},    // the weaker one before the stronger goes (forward pass)
        {0, 10, 0, 10, 90, 90},  // equal turns both stay
        {5, -3, 0, 10, 0, 90},   // strength counts, not sense
    };
    for (const Case& c : cases) {
        const PointList model = pointList({{10, 30},
                                           {11, 32},
                                           {20, 30},
                                           {21, 32},
                                           {20 + c.right2, 30 - c.up2},
                                           {21 + c.right3, 32 - c.up3}});
        StrokeMetrics m;
        CornerDetail d;
        ASSERT_TRUE(measure(bentTrace(12, 0), model, m, &d));
        EXPECT_EQ(d.modelTurn[2], c.kept2) << c.right2 << "," << c.up2;
        EXPECT_EQ(d.modelTurn[3], c.kept3) << c.right3 << "," << c.up3;
    }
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
