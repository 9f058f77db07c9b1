// The reason a rejected stroke is given, and the hint after the third miss: the order of the
// reasons over failure masks; then traces on small data sets, each failing one criterion, in
// the writing exercises; the hint in the guided and the unguided exercise and none in writing
// from memory.
#include "exercises/rejection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "evaluation/accept.h"
#include "evaluation/compare.h"
#include "exercises/drawing_exercise.h"
#include "exercises/exercise_scenarios.h"
#include "exercises/guided.h"
#include "support/fixtures.h"
#include "support/scenario.h"

using namespace scenario;

namespace {

// ---- The first failed criterion ------------------------------------------------------------

struct ReasonCase {
    uint16_t mask;
    uint16_t cornerFlags;
    float dlength;
    RejectionReason reason;
};

TEST(RejectionReasonTest, FirstFailedCriterionInItsOrder) {
    using enum RejectionReason;
    const ReasonCase cases[] = {
        {0, 0, 0, None},           {31, 3, -30, Place},       {1, 0, 0, Place},
        {30, 3, 30, Direction},    {20, 0, 0, Direction},  // a reversed stroke: its ends swap too
        {26, 0, -25, TooShort},    {2, 0, 25, TooLong},       {24, 1, 0, Shape},
        {16, 1, 0, CornerUnclear}, {16, 3, 0, CornerUnclear}, {16, 0, 0, CornerUnclear},
        {16, 2, 0, ExtraCorner},
    };
    for (const ReasonCase& c : cases) {
        StrokeMetrics m;
        m.cornerFlags = c.cornerFlags;
        m.dlength = c.dlength;
        EXPECT_EQ(static_cast<int>(rejectionReason(m, c.mask)), static_cast<int>(c.reason))
            << "mask " << c.mask << " flags " << c.cornerFlags;
    }
    EXPECT_STREQ(rejectionText(Direction), "RICHTUNG FALSCH");
    EXPECT_STREQ(rejectionText(None), "");
}

// ---- Traces that fail one criterion -------------------------------------------------------

using Cell = std::pair<int, int>;

// Canvas cells from a to b, each next to the one before, a included when first is true.
void appendCells(std::vector<Cell>& cells, Cell a, Cell b, bool first = false) {
    const int steps = std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
    for (int i = first ? 0 : 1; i <= steps; ++i) {
        const int d = std::max(steps, 1);
        cells.push_back(
            {a.first + (b.first - a.first) * i / d, a.second + (b.second - a.second) * i / d});
    }
}

std::vector<Cell> straight(Cell a, Cell b) {
    std::vector<Cell> cells;
    appendCells(cells, a, b, true);
    return cells;
}

// Along the line from a to b (canvas cells), off it by amplitude * sin of the step / period.
std::vector<Cell> wavy(Cell a, Cell b, double amplitude, double period) {
    std::vector<Cell> cells = {a};
    const int n = std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
    for (int i = 1; i <= n; ++i) {
        const double off = i == n ? 0 : amplitude * std::sin(2 * M_PI * i / period);
        appendCells(
            cells, cells.back(),
            {a.first + (b.first - a.first) * i / n,
             static_cast<int>(std::lround(a.second + (b.second - a.second) * i / n + off))});
    }
    return cells;
}

// The failure mask the judging gives a trace of canvas cells against a model stroke, as the
// first stroke of a character.
uint16_t failMaskOf(const StrokeRecord& model, const std::vector<Cell>& trace) {
    std::vector<int16_t> tx, ty, mx, my;
    for (auto [x, y] : trace) {
        tx.push_back(static_cast<int16_t>(x));
        ty.push_back(static_cast<int16_t>(y));
    }
    for (int i = 0; i < pathPointCount(model); ++i) {
        mx.push_back(static_cast<int16_t>(model.pathX[i] + 6));
        my.push_back(static_cast<int16_t>(model.pathY[i] + 6));
    }
    StrokeMetrics metrics;
    measureStroke(tx.data(), ty.data(), static_cast<int>(tx.size()), mx.data(), my.data(),
                  static_cast<int>(mx.size()), metrics);
    uint16_t mask = 0;
    judgeStroke(metrics, true, mask);
    return mask;
}

struct TraceCase {
    const char* name;
    StrokeRecord model;
    std::vector<Cell> trace;
    uint16_t mask;       // what the judging gives it
    const char* notice;  // the notice's text
};

std::vector<TraceCase> traceCases() {
    const StrokeRecord horizontal = lineStroke(8, 30, 56, 30);  // canvas cells 14 ... 62, row 36
    std::vector<Cell> cut;  // the corner of a horizontal that turns down, cut by a diagonal
    for (int x = 16; x <= 31; ++x) cut.push_back({x, 16});
    for (int d = 1; d <= 4; ++d) cut.push_back({31 + d, 16 + d});
    for (int y = 21; y <= 36; ++y) cut.push_back({36, y});
    std::vector<Cell> notch = straight({14, 36}, {36, 36});  // a sharp dip on the way
    appendCells(notch, {36, 36}, {38, 40});
    appendCells(notch, {38, 40}, {40, 36});
    appendCells(notch, {40, 36}, {62, 36});
    std::vector<Cell> bow = {{14, 36}};  // a bow of 12 cells below the line
    for (int x = 15; x <= 62; ++x) {
        appendCells(bow, bow.back(),
                    {x, 36 + static_cast<int>(std::lround(12 * std::sin(M_PI * (x - 14) / 48.0)))});
    }
    return {
        {"16 cells below its place", horizontal, straight({14, 52}, {62, 52}), 1, "FALSCHE STELLE"},
        // A stroke of three cells, written upward instead of to the right.
        {"a short stroke turned", lineStroke(31, 30, 34, 30), straight({39, 38}, {39, 35}), 4,
         "RICHTUNG FALSCH"},
        {"a diagonal 22 cells short", lineStroke(4, 4, 60, 60), straight({21, 21}, {55, 55}), 2,
         "ZU KURZ"},
        {"a zigzag along the line", horizontal, wavy({14, 36}, {62, 36}, 2, 4), 2, "ZU LANG"},
        {"a bow", horizontal, bow, 8, "FORM UNDEUTLICH"},
        {"a sharp dip in a straight stroke", horizontal, notch, 16, "ECKE ZU VIEL"},
        {"a corner cut", polylineStroke({{10, 10}, {30, 10}, {30, 30}}), cut, 16, nullptr},
    };
}

// The notice as it must look at (x, y): the yellow box of 141 x 23 pixels with the text in
// black in the small font size 4, in its middle; or the corner notice as it always was.
Frame noticeReference(int x, int y, const char* text) {
    return renderReference([&] {
        setfillstyle(SOLID_FILL, YELLOW);
        bar(x, y, x + 140, y + 22);
        setcolor(BLACK);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        if (text == nullptr) {
            outtextxy(x + 4, y + 5, " WINKEL IST UNDEUTLICH");
        } else {
            outtextxy(x + (141 - textwidth(text)) / 2, y + 5, text);
        }
    });
}

struct Screen {
    const char* name;
    void (*run)();
    int canvasX, noticeX;
};
const Screen kScreens[] = {
    {"guided", runGuidedTracing, kGuidedCanvasX, 210},
    {"tracing", [] { runDrawingExercise(DrawingMode::TracingWithoutStrip); }, kDrawingCanvasX, 250},
    {"from memory", [] { runDrawingExercise(DrawingMode::FromMemory); }, kDrawingCanvasX, 250},
};

class RejectionTest : public ScreenTest {
  protected:
    void open(const std::vector<StrokeRecord>& strokes) {
        fixture.emplace(std::vector<FixtureCharacter>{{"a", "a", {"x"}, strokes, {}}});
        ASSERT_TRUE(fixture->opened);
    }
    void TearDown() override {
        fixture.reset();
        ScreenTest::TearDown();
    }
    std::vector<ScriptedHost::Point> onCanvas(int canvasX, const std::vector<Cell>& cells) const {
        std::vector<ScriptedHost::Point> points;
        for (auto [x, y] : cells) points.push_back(canvasCellPixel(canvasX, kCanvasY, x, y));
        return points;
    }
    // The canvas as HILFE leaves it after drawing the first stroke, on the screen s.
    Frame helpedCanvas(const Screen& s) {
        Frame helped;
        host.after(300).click(kHilfe.first, kHilfe.second).after(1500).call([&] {
            helped = snapshot();
        });
        host.after(100).key(27);
        currentRecordIndex = 0;
        s.run();
        return helped;
    }
    std::optional<exercise_test::OpenFixture> fixture;
};

// Each trace gets its notice for 1.5 seconds after the warning tone, in the place of the
// corner notice, and then the screen is as it was; the same stroke stays due.
TEST_F(RejectionTest, EachFailedCriterionIsNamedWhereTheCornerNoticeStands) {
    for (const TraceCase& c : traceCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(failMaskOf(c.model, c.trace), c.mask);
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(s.name);
            open({c.model, lineStroke(8, 60, 56, 60)});
            host.clearSpeakerLog();
            Frame before, early, late, after;
            host.after(300).call([&] { before = snapshot(); });
            // The warning tone lasts 250 ms; the notice follows for 1 500 ms.
            host.drag(onCanvas(s.canvasX, c.trace)).after(300).call([&] { early = snapshot(); });
            host.after(1400).call([&] { late = snapshot(); });
            host.after(200).call([&] { after = snapshot(); });
            host.after(100).key(27);
            currentRecordIndex = 0;
            s.run();

            const Frame want = noticeReference(s.noticeX, 120, c.notice);
            for (const Frame* f : {&early, &late}) {
                EXPECT_EQ(differingPixels(*f, want, s.noticeX, 120, s.noticeX + 140, 142), 0);
            }
            EXPECT_EQ(countColour(early, 0, 0, 639, 479, YELLOW),
                      countColour(want, 0, 0, 639, 479, YELLOW));
            EXPECT_EQ(differingPixels(after, before, 0, 0, 639, 479), 0);
            EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
            fixture.reset();
        }
    }
}

// ---- The hint after three misses -------------------------------------------------------------

// Misses of the due stroke: a short stroke far from both strokes of the character.
const std::vector<Cell> kMiss = straight({4, 70}, {12, 70});

// In the guided and the unguided exercise the third miss of a stroke draws it as HILFE does,
// and the misses of the next stroke are counted afresh; from memory no miss draws anything.
TEST_F(RejectionTest, TheThirdMissOfAStrokeDrawsItAsHilfeDoes) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        const bool hints = std::string(s.name) != "from memory";
        open(strokes);
        const Frame helped = helpedCanvas(s);
        host.clearSpeakerLog();

        Frame fresh, afterMiss[6];
        host.after(300).call([&] { fresh = snapshot(); });
        for (Frame& f : afterMiss) {
            // Each miss: the warning tone, the notice, and room for a stroke drawn at 6 ms a
            // cell.
            host.drag(onCanvas(s.canvasX, kMiss)).after(3000).call([&f] { f = snapshot(); });
        }
        host.after(100).key(27);
        currentRecordIndex = 0;
        s.run();

        const int x1 = s.canvasX, y1 = kCanvasY, x2 = s.canvasX + 150, y2 = kCanvasY + 150;
        auto painted = [&](const StrokeRecord& stroke, const Frame& f) {
            return exercise_test::strokePaintedOn(f, x1, y1, stroke);
        };
        EXPECT_EQ(differingPixels(afterMiss[0], fresh, x1, y1, x2, y2), 0);
        EXPECT_EQ(differingPixels(afterMiss[1], fresh, x1, y1, x2, y2), 0);
        if (hints) {
            EXPECT_EQ(differingPixels(afterMiss[2], helped, x1, y1, x2, y2), 0);
            EXPECT_TRUE(painted(strokes[0], afterMiss[2]));
            EXPECT_EQ(differingPixels(afterMiss[4], afterMiss[2], x1, y1, x2, y2), 0);
            EXPECT_FALSE(painted(strokes[1], afterMiss[4]));
            EXPECT_TRUE(painted(strokes[1], afterMiss[5]));
        } else {
            EXPECT_EQ(differingPixels(afterMiss[5], fresh, x1, y1, x2, y2), 0);
        }
        // Six warning tones and nothing else: the hint completes the character without the
        // chime, as HILFE does.
        EXPECT_EQ(tones(host), (std::vector<int>{512, 0, 512, 0, 512, 0, 512, 0, 512, 0, 512, 0}));
        fixture.reset();
    }
}

// The count belongs to the character on the canvas: WIEDERHOLUNG and another character start
// it afresh.
TEST_F(RejectionTest, StartingAfreshStartsTheCountAgain) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    fixture.emplace(std::vector<FixtureCharacter>{{"a", "a", {"x"}, strokes, {}},
                                                  {"b", "b", {"y"}, strokes, {}}});
    ASSERT_TRUE(fixture->opened);
    Frame fresh, afterRepeat, afterNext;
    host.after(300).call([&] { fresh = snapshot(); });
    for (int k = 0; k < 2; ++k) host.drag(onCanvas(kGuidedCanvasX, kMiss)).after(2500);
    host.click(kWiederholung.first, kWiederholung.second).after(300);
    host.drag(onCanvas(kGuidedCanvasX, kMiss)).after(3000).call([&] { afterRepeat = snapshot(); });
    host.drag(onCanvas(kGuidedCanvasX, kMiss)).after(2500);
    host.click(kNaechstes.first, kNaechstes.second).after(300);
    host.drag(onCanvas(kGuidedCanvasX, kMiss)).after(3000).call([&] { afterNext = snapshot(); });
    host.after(100).key(27);
    currentRecordIndex = 0;
    runGuidedTracing();
    const int x1 = kGuidedCanvasX, y1 = kCanvasY, x2 = x1 + 150, y2 = y1 + 150;
    EXPECT_EQ(differingPixels(afterRepeat, fresh, x1, y1, x2, y2), 0);
    EXPECT_EQ(differingPixels(afterNext, fresh, x1, y1, x2, y2), 0);
}

}  // namespace
