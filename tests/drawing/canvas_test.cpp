#include "drawing/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/datafiles.h"
#include "drawing/canvas_fixture.h"
#include "input/mouse.h"

namespace {

// A stroke of the given set cells and path end points, in slot `slot` of the stroke buffer.
void setStroke(int slot, std::initializer_list<std::pair<int, int>> cells,
               std::initializer_list<std::pair<int, int>> path) {
    StrokeRecord& s = strokeBuffer[slot];
    clearStrokeRecord(s);
    for (auto [x, y] : cells) setStrokeCell(s, x, y);
    int i = 0;
    for (auto [x, y] : path) {
        s.pathX[i] = static_cast<uint8_t>(x);
        s.pathY[i] = static_cast<uint8_t>(y);
        ++i;
    }
}

class CanvasTest : public CanvasScreenTest {
  protected:
    bool cellPainted(int bx, int by) { return cellBlack(bx + 6, by + 6); }
};

TEST_F(CanvasTest, ShowDrawsGuideGridAndFrame) {
    canvas.setStrokeCount(3);
    canvas.show();
    EXPECT_EQ(canvas.visible, 1);
    EXPECT_EQ(getpixel(100, 80), BLACK);
    EXPECT_EQ(getpixel(250, 230), BLACK);
    EXPECT_EQ(getpixel(149, 100), LIGHTGRAY);  // x1 + 49
    EXPECT_EQ(getpixel(199, 200), LIGHTGRAY);  // x1 + 99
    EXPECT_EQ(getpixel(120, 129), LIGHTGRAY);  // y1 + 49
    EXPECT_EQ(getpixel(120, 179), LIGHTGRAY);  // y1 + 99
    EXPECT_EQ(getpixel(150, 100), WHITE);
    EXPECT_EQ(getcolor(), BLACK);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(CanvasTest, ShowOnVisibleCanvasChangesNothingRestartRedraws) {
    setStroke(0, {{10, 10}}, {{10, 10}});
    canvas.setStrokeCount(2);
    canvas.show();
    canvas.animateNextStroke(0);
    ASSERT_EQ(canvas.strokesDone(), 1);
    const auto before = snapshot();
    canvas.show();
    EXPECT_EQ(canvas.strokesDone(), 1);
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    canvas.restart();
    EXPECT_EQ(canvas.strokesDone(), 0);
    EXPECT_EQ(canvas.visible, 1);
    EXPECT_FALSE(cellPainted(10, 10));
    EXPECT_EQ(getpixel(149, 100), LIGHTGRAY);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(CanvasTest, AnimationPaintsCellsAtTheirPlaceAndCounts) {
    setStroke(0, {{0, 0}, {63, 63}}, {{0, 0}, {63, 63}});
    canvas.setStrokeCount(1);
    canvas.show();
    const uint64_t start = host.nowUs();
    canvas.animateNextStroke(6);
    EXPECT_EQ(host.nowUs() - start, 2 * 6000u);  // one pause after each painted cell
    EXPECT_EQ(canvas.strokesDone(), 1);
    EXPECT_EQ(countColour(112, 92, 113, 93, BLACK), 4);  // bitmap (0, 0) at x1 + 12, y1 + 12
    EXPECT_EQ(getpixel(111, 92), WHITE);
    EXPECT_TRUE(cellPainted(63, 63));
    // Nothing more to paint: nothing drawn, nothing counted.
    const auto done = snapshot();
    canvas.animateNextStroke(6);
    EXPECT_EQ(canvas.strokesDone(), 1);
    EXPECT_EQ(differingPixels(done, snapshot()), 0);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(CanvasTest, StrokeWithoutPathIsPaintedAndCounted) {
    setStroke(0, {{5, 5}, {6, 5}}, {});
    canvas.setStrokeCount(1);
    canvas.show();
    canvas.animateNextStroke(0);
    EXPECT_TRUE(cellPainted(5, 5));
    EXPECT_TRUE(cellPainted(6, 5));
    EXPECT_EQ(canvas.strokesDone(), 1);
}

TEST(SweepOrder, ChosenFromTheStrokeEnds) {
    struct Case {
        int x0, y0, xl, yl;
        SweepOrder order;
    };
    const Case cases[] = {
        {10, 50, 50, 10, SweepOrder::Rising},
        {10, 30, 60, 32, SweepOrder::Columns},
        {10, 10, 50, 50, SweepOrder::DownRight},
        {50, 10, 10, 50, SweepOrder::DownLeft},
        {30, 5, 31, 60, SweepOrder::Rows},
        {60, 30, 10, 32, SweepOrder::DownLeft},
        {20, 20, 20, 20, SweepOrder::Columns},
        {40, 50, 10, 10, SweepOrder::Rising},
        // Exactly at the slopes 5 : 12 and 12 : 5 the factor counts as a hair below 2.4.
        {10, 30, 22, 25, SweepOrder::Columns},   // rise 5 over run 12
        {10, 30, 22, 35, SweepOrder::Columns},   // descent 5 over run 12
        {10, 10, 15, 22, SweepOrder::Rows},      // descent 12 over run 5 to the right
        {15, 10, 10, 22, SweepOrder::Rows},      // descent 12 over run 5 to the left
        {10, 30, 15, 18, SweepOrder::Rising},    // rise 12 over run 5
        {10, 30, 11, 25, SweepOrder::Rising},    // steep rise
        {22, 10, 10, 15, SweepOrder::DownLeft},  // 5 over 12 to the left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseSweepOrder(c.x0, c.y0, c.xl, c.yl), c.order)
            << c.x0 << "," << c.y0 << " -> " << c.xl << "," << c.yl;
    }
}

// The comparisons written with the double nearest 2.4 and products in extended precision.
SweepOrder chooseWithLongDouble(int x0, int y0, int xl, int yl) {
    const long double K = 2.4;
    if (y0 > yl) return K * (y0 - yl) >= xl - x0 ? SweepOrder::Rising : SweepOrder::Columns;
    if (K * (yl - y0) <= xl - x0) return SweepOrder::Columns;
    if (yl - y0 <= K * (xl - x0)) return SweepOrder::DownRight;
    if (x0 > xl && yl - y0 <= K * (x0 - xl)) return SweepOrder::DownLeft;
    return SweepOrder::Rows;
}

TEST(SweepOrder, AgreesWithTheRealFactorOverEveryDirection) {
    if (sizeof(long double) <= sizeof(double)) GTEST_SKIP() << "no extended precision here";
    for (int dx = -63; dx <= 63; ++dx)
        for (int dy = -63; dy <= 63; ++dy) {
            const int x0 = dx < 0 ? 63 : 0, y0 = dy < 0 ? 63 : 0;
            ASSERT_EQ(chooseSweepOrder(x0, y0, x0 + dx, y0 + dy),
                      chooseWithLongDouble(x0, y0, x0 + dx, y0 + dy))
                << dx << ", " << dy;
        }
}

TEST(SweepOrder, TablesVisitEveryCellOnceInTheirOrder) {
    auto cell = [](SweepOrder o, int k) {
        const uint16_t c = sweepCells(o)[k];
        return std::pair<int, int>{c % 64, c / 64};
    };
    using P = std::pair<int, int>;
    for (SweepOrder o : {SweepOrder::Rising, SweepOrder::Columns, SweepOrder::DownRight,
                         SweepOrder::DownLeft, SweepOrder::Rows}) {
        std::set<uint16_t> seen(sweepCells(o), sweepCells(o) + 4096);
        EXPECT_EQ(seen.size(), 4096u);
    }
    EXPECT_EQ(cell(SweepOrder::Rising, 0), P(0, 63));
    EXPECT_EQ(cell(SweepOrder::Rising, 1), P(0, 62));
    EXPECT_EQ(cell(SweepOrder::Rising, 2), P(1, 63));
    EXPECT_EQ(cell(SweepOrder::Rising, 4095), P(63, 0));
    EXPECT_EQ(cell(SweepOrder::Columns, 1), P(0, 1));
    EXPECT_EQ(cell(SweepOrder::Columns, 64), P(1, 0));
    EXPECT_EQ(cell(SweepOrder::DownRight, 0), P(0, 0));
    EXPECT_EQ(cell(SweepOrder::DownRight, 1), P(0, 1));
    EXPECT_EQ(cell(SweepOrder::DownRight, 2), P(1, 0));
    EXPECT_EQ(cell(SweepOrder::DownRight, 4095), P(63, 63));
    EXPECT_EQ(cell(SweepOrder::DownLeft, 0), P(63, 0));
    EXPECT_EQ(cell(SweepOrder::DownLeft, 1), P(62, 0));
    EXPECT_EQ(cell(SweepOrder::DownLeft, 2), P(63, 1));
    EXPECT_EQ(cell(SweepOrder::DownLeft, 4095), P(0, 63));
    EXPECT_EQ(cell(SweepOrder::Rows, 1), P(1, 0));
    EXPECT_EQ(cell(SweepOrder::Rows, 64), P(0, 1));
}

TEST_F(CanvasTest, AnimationFollowsTheSweepOfTheStroke) {
    // A rising stroke is painted from the bottom left, a falling one to the left from the top
    // right: look midway, after the first of the two cells.
    struct Case {
        std::pair<int, int> from, to, first, second;
    };
    const Case cases[] = {
        {{10, 50}, {50, 10}, {10, 50}, {50, 10}},  // rising: bottom left first
        {{50, 10}, {10, 50}, {50, 10}, {10, 50}},  // down-left: top right first
        {{30, 5}, {31, 60}, {31, 5}, {30, 60}},    // rows: top row first even though right
        {{10, 30}, {60, 32}, {10, 60}, {60, 5}},   // columns: left column first even though low
    };
    for (const Case& c : cases) {
        setStroke(0, {c.first, c.second}, {c.from, c.to});
        canvas.setStrokeCount(1);
        canvas.restart();
        bool firstOnly = false;
        host.at(host.nowUs() / 1000 + 5).call([&] {
            firstOnly = cellPainted(c.first.first, c.first.second) &&
                        !cellPainted(c.second.first, c.second.second);
        });
        canvas.animateNextStroke(10);
        EXPECT_TRUE(firstOnly) << c.from.first << "," << c.from.second;
        EXPECT_TRUE(cellPainted(c.second.first, c.second.second));
    }
}

TEST_F(CanvasTest, SmoothingOfTwoDiagonalNeighbours) {
    const int x = 20, y = 30;
    setStroke(0, {{x, y}, {x + 1, y + 1}}, {{x, y}, {x + 1, y + 1}});
    canvas.setStrokeCount(1);
    canvas.show();
    const auto blank = snapshot();
    canvas.animateNextStroke(0);
    const int L0 = 100 + 2 * (x + 6), T0 = 80 + 2 * (y + 6);  // top-left of (x, y)
    const int L1 = L0 + 2, T1 = T0 + 2;                       // top-left of (x + 1, y + 1)
    EXPECT_EQ(getpixel(L1, T1 - 1), BLACK);                   // run 1 of (x + 1, y + 1)
    EXPECT_EQ(getpixel(L1 - 1, T1), BLACK);                   // run 5 of (x + 1, y + 1)
    EXPECT_EQ(getpixel(L0 + 1, T0 + 2), BLACK);               // run 4 of (x, y)
    EXPECT_EQ(getpixel(L0 + 2, T0 + 1), BLACK);               // run 8 of (x, y)
    // Runs 1 and 8 meet in one pixel, runs 5 and 4 in another: two cells of four pixels and
    // two smoothing pixels fill the notch between them, nothing else is drawn.
    EXPECT_EQ(differingPixels(blank, snapshot()), 8 + 2);
}

TEST_F(CanvasTest, SmoothingRampRunsAlongTheFirstHalfOfAnEdge) {
    // A row of four cells with a diagonal neighbour at its upper left: run 1 of its first cell
    // draws one pixel above each of the four cells, from the corner where the neighbour touches.
    setStroke(0, {{10, 19}, {11, 20}, {12, 20}, {13, 20}, {14, 20}}, {{10, 19}, {14, 20}});
    canvas.setStrokeCount(1);
    canvas.show();
    setfillstyle(SOLID_FILL, BLACK);
    mouseHide();
    canvas.plotCell(11 + 6, 20 + 6, true);
    mouseShow();
    const int L = 100 + 2 * 17, T = 80 + 2 * 26;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(getpixel(L + k, T - 1), BLACK) << k;
    EXPECT_EQ(getpixel(L + 4, T - 1), WHITE);
}

TEST_F(CanvasTest, SmoothingRunStopsAfterEightCells) {
    // An edge of twelve cells from (30, 30) with a diagonal neighbour touching its first cell:
    // plotting that cell draws one pixel beside each of the first eight cells of the edge,
    // from the corner where the neighbour touches, and nothing beside the ninth.
    struct Case {
        int nx, ny;  // the diagonal neighbour, relative to (30, 30)
        int ex, ey;  // the step along the edge
        int px, py;  // the first smoothing pixel, relative to the cell's top-left
        int sx, sy;  // the step from one smoothing pixel to the next
    };
    const Case cases[] = {
        {-1, -1, 1, 0, 0, -1, 1, 0},   // above the edge, walking right
        {1, -1, -1, 0, 1, -1, -1, 0},  // above, walking left
        {-1, 1, 1, 0, 0, 2, 1, 0},     // below, walking right
        {1, 1, -1, 0, 1, 2, -1, 0},    // below, walking left
        {-1, -1, 0, 1, -1, 0, 0, 1},   // left of the edge, walking down
        {-1, 1, 0, -1, -1, 1, 0, -1},  // left, walking up
        {1, -1, 0, 1, 2, 0, 0, 1},     // right, walking down
        {1, 1, 0, -1, 2, 1, 0, -1},    // right, walking up
    };
    const int x = 30, y = 30;
    const int L = kLeft + 2 * (x + 6), T = kTop + 2 * (y + 6);
    for (const Case& c : cases) {
        paintWhite();
        StrokeRecord& s = strokeBuffer[0];
        clearStrokeRecord(s);
        setStrokeCell(s, x + c.nx, y + c.ny);
        for (int k = 0; k < 12; ++k) setStrokeCell(s, x + k * c.ex, y + k * c.ey);
        canvas.setStrokeCount(1);
        canvas.restart();
        setfillstyle(SOLID_FILL, BLACK);
        mouseHide();
        canvas.plotCell(x + 6, y + 6, true);
        mouseShow();
        const std::string where = std::to_string(c.nx) + "," + std::to_string(c.ny) + " along " +
                                  std::to_string(c.ex) + "," + std::to_string(c.ey);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(getpixel(L + c.px + k * c.sx, T + c.py + k * c.sy), BLACK)
                << where << " " << k;
        EXPECT_EQ(getpixel(L + c.px + 8 * c.sx, T + c.py + 8 * c.sy), WHITE) << where;
    }
}

TEST_F(CanvasTest, RemoveGuideLinesKeepsStrokesAndFrame) {
    // A stroke crossing the first vertical guide (x1 + 49 lies in canvas cell 24).
    setStroke(0, {{18, 30}, {19, 30}}, {{18, 30}, {19, 30}});
    canvas.setStrokeCount(1);
    canvas.show();
    canvas.animateNextStroke(0);
    canvas.removeGuideLines();
    EXPECT_EQ(countColour(100, 80, 250, 230, LIGHTGRAY), 0);
    EXPECT_EQ(getpixel(149, 152), BLACK);  // stroke pixel on the guide
    EXPECT_EQ(getpixel(149, 80), BLACK);   // frame where the guide met it
    EXPECT_EQ(getpixel(100, 129), BLACK);
    EXPECT_EQ(getpixel(149, 100), WHITE);
    canvas.removeFrame();
    EXPECT_EQ(countColour(100, 80, 250, 80, BLACK), 0);
    EXPECT_EQ(getcolor(), BLACK);
    EXPECT_EQ(mouseShowCounter(), 0);
}

}  // namespace
