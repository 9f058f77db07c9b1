// The guided tracing exercise on the real data set: a learner traces the first character of
// lesson 1 along its model, makes a wrong stroke, cuts a corner, asks for help, moves through a
// lesson and meets a character of many strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/compare.h"
#include "exercises/guided.h"
#include "support/fixtures.h"
#include "support/scenario.h"

using namespace scenario;

namespace {

using Cell = std::pair<int, int>;

// Each test first queues pointer actions and snapshots on host, and nothing plays until run()
// enters runGuidedTracing(). The queued lambdas write into locals of the test by reference, so
// those locals must outlive run(), and the expectations on them have to come after it.
class GuidedDataSetTest : public DataSetTest {
  protected:
    // Loads record index and returns its strokes in the form in force.
    std::vector<StrokeRecord> strokesOf(int32_t index) {
        // readRecord() must come first, because loadCharacterStrokes() works on the record it
        // loaded. The strokes are copied out of the shared strokeBuffer, so a result stays valid
        // when a later call loads another character.
        readRecord(index);
        const int n = loadCharacterStrokes();
        return {strokeBuffer.begin(), strokeBuffer.begin() + n};
    }
    // The first record for which test holds.
    int32_t findRecord(const std::function<bool(const CharacterRecord&)>& test) {
        // Integer division leaves out an incomplete record at the end of the file. On a match the
        // loop returns at once and currentRecord still holds the record found; without a match the
        // result is -1, which callers must check.
        const int32_t count = characterFileLength() / kCharacterRecordSize;
        for (int32_t i = 0; i < count; ++i) {
            readRecord(i);
            if (test(currentRecord)) return i;
        }
        return -1;
    }
    void run(int32_t index) {
        currentRecordIndex = index;
        // The Esc is queued behind whatever the test has scripted and ends the exercise, so the
        // last scripted action gets 200 ms to take effect before it.
        host.after(200).key(27);
        runGuidedTracing();
    }
    // Bitmap cell (0, 0) of a stroke lies on canvas cell (6, 6), hence the offset. One pixel is
    // sampled per set cell, and black outside the stroke is not noticed, so this proves that the
    // stroke is there but not that it stands alone.
    bool painted(const StrokeRecord& s, const Frame& f) const {
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) {
                if (!strokeCell(s, x, y)) continue;
                const auto [px, py] = canvasCellPixel(kGuidedCanvasX, kCanvasY, x + 6, y + 6);
                if (pixelAt(f, px, py) != BLACK) return false;
            }
        }
        return true;
    }
    // Light grey on the canvas is the colour of the guide lines, so a count of 0 means that the
    // guides have been taken away.
    int canvasGrey(const Frame& f) const {
        return countColour(f, kGuidedCanvasX, kCanvasY, kGuidedCanvasX + 150, kCanvasY + 150,
                           LIGHTGRAY);
    }
    int canvasBlack(const Frame& f) const {
        return countColour(f, kGuidedCanvasX + 1, kCanvasY + 1, kGuidedCanvasX + 149,
                           kCanvasY + 149, BLACK);
    }
};

TEST_F(GuidedDataSetTest, FirstCharacterOfLessonOneTracedAlongItsModel) {
    const std::vector<StrokeRecord> strokes = strokesOf(0);
    ASSERT_GE(strokes.size(), 1u);
    std::vector<Frame> afterStroke;
    std::vector<std::vector<int>> tonesAfter;
    host.at(300);
    for (const StrokeRecord& s : strokes) {
        // The frame and the tones are taken 1500 ms after each trace, so that entry k shows the
        // state after stroke k and before the next one begins.
        host.drag(strokeTracePath(s, kGuidedCanvasX, kCanvasY)).after(1500).call([&] {
            afterStroke.push_back(snapshot());
            tonesAfter.push_back(tones(host));
        });
    }
    run(0);

    // The loop below indexes both vectors by stroke, so a snapshot that did not happen has to stop
    // the test here.
    ASSERT_EQ(afterStroke.size(), strokes.size());
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "stroke " << k + 1);
        EXPECT_TRUE(painted(strokes[k], afterStroke[k]));
        const bool last = k + 1 == strokes.size();
        // Completion must show at the last stroke and not sooner: the guides vanish and the chime
        // sounds. The empty list expected before that also shows that no earlier stroke drew the
        // warning tone.
        EXPECT_EQ(canvasGrey(afterStroke[k]) == 0, last);
        EXPECT_EQ(tonesAfter[k], (last ? std::vector<int>{523, 880, 1024, 0} : std::vector<int>{}));
    }
}

TEST_F(GuidedDataSetTest, WrongStrokeIsWipedWithTheWarningAndStaysDue) {
    const std::vector<StrokeRecord> strokes = strokesOf(0);
    // The first stroke traced backwards from its end to its start.
    std::vector<ScriptedHost::Point> backwards =
        strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY);
    // Reversing keeps the same points, so the shape and position of the trace are right and its
    // direction alone is wrong.
    std::reverse(backwards.begin(), backwards.end());
    Frame fresh, afterWrong, afterHelp;
    host.at(300).call([&] { fresh = snapshot(); });
    // Seen after the notice of the reason has gone again.
    host.drag(backwards).after(2500).call([&] { afterWrong = snapshot(); });
    host.click(kHilfe.first, kHilfe.second).after(2000).call([&] { afterHelp = snapshot(); });
    run(0);

    // One warning for the wrong stroke is the whole list, so HILFE must add no tone of its own.
    EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
    EXPECT_EQ(differingPixels(afterWrong, fresh, kGuidedCanvasX, kCanvasY, kGuidedCanvasX + 150,
                              kCanvasY + 150),
              0);
    EXPECT_TRUE(painted(strokes[0], afterHelp));  // HILFE paints the stroke still due: the first
}

// Cells from a to b, a excluded, by the line of cells that capture draws between two samples.
void appendLine(std::vector<Cell>& cells, Cell a, Cell b) {
    const int dx = std::abs(b.first - a.first), dy = std::abs(b.second - a.second);
    // One cell is added per step along the longer axis. From (0, 0) to (5, 2) there are 5 steps,
    // and integer division gives y = 0, 0, 1, 1, 2. Equal ends give 0 steps and add nothing. The
    // parameter a is a copy, which matters because the caller passes cells.back() while this loop
    // grows the vector.
    const int steps = std::max(dx, dy);
    for (int i = 1; i <= steps; ++i) {
        cells.push_back({a.first + (b.first - a.first) * i / steps,
                         a.second + (b.second - a.second) * i / steps});
    }
}

// The model path of a stroke in canvas cells, with the corner at vertex v cut by a diagonal that
// leaves each of its two sides cut cells before the corner.
std::vector<Cell> cornerCut(const StrokeRecord& s, int v, int cut) {
    const int m = pathPointCount(s);
    std::vector<Cell> vertices;
    for (int i = 0; i < m; ++i) {
        if (i != v) {
            vertices.push_back({s.pathX[i] + 6, s.pathY[i] + 6});
            continue;
        }
        // Both neighbours of the corner are read, so v must be an inner vertex, from 1 to m - 2.
        // The search loop in the corner test keeps to that range.
        const Cell p{s.pathX[i - 1] + 6, s.pathY[i - 1] + 6}, c{s.pathX[i] + 6, s.pathY[i] + 6},
            n{s.pathX[i + 1] + 6, s.pathY[i + 1] + 6};
        auto toward = [cut](Cell from, Cell to) {
            const double d = std::hypot(to.first - from.first, to.second - from.second);
            // The point lies cut cells from the corner along the side: from (36, 16) toward (16,
            // 16) with cut 5, d is 20, t is 0.25 and the result is (31, 16). The cap at 1 stops at
            // the neighbour when the side is shorter than cut, and a side of length 0 keeps the
            // corner instead of dividing by zero.
            const double t = d == 0 ? 0 : std::min(1.0, cut / d);
            return Cell{static_cast<int>(std::lround(from.first + (to.first - from.first) * t)),
                        static_cast<int>(std::lround(from.second + (to.second - from.second) * t))};
        };
        vertices.push_back(toward(c, p));
        vertices.push_back(toward(c, n));
    }
    // The first vertex is put in by hand because appendLine() leaves out its starting cell. For
    // the same reason no cell is doubled where two sides meet.
    std::vector<Cell> cells{vertices[0]};
    for (std::size_t i = 1; i < vertices.size(); ++i) appendLine(cells, cells.back(), vertices[i]);
    return cells;
}

// The judging of a trace of cells as stroke k of the loaded character, on a canvas of its own.
struct Verdict {
    uint16_t failMask;
    uint16_t cornerFlags;
};
// This runs the comparison and the acceptance directly, without the event loop, so that many
// candidates can be tried quickly. The character must have been loaded beforehand, here by
// strokesOf().
Verdict judgeOffline(int k, int strokeCount, const std::vector<Cell>& cells) {
    CharacterCanvas canvas;
    canvas.moveTo(kGuidedCanvasX, kCanvasY);
    canvas.setStrokeCount(static_cast<int16_t>(strokeCount));
    canvas.show();
    // Playing the k strokes before it makes stroke k the one due, which is the stroke the trace is
    // compared with. The trace is then emptied so that it holds just the given cells.
    for (int i = 0; i < k; ++i) canvas.animateNextStroke(0);
    canvas.trace().clear();
    for (const auto& [x, y] : cells)
        canvas.trace().append(static_cast<int16_t>(x), static_cast<int16_t>(y));
    StrokeMetrics metrics;
    // compareStroke() fills the metrics that acceptStroke() judges, so the order is fixed.
    compareStroke(canvas, metrics);
    uint16_t failMask = 0;
    acceptStroke(canvas, metrics, failMask);
    return {failMask, metrics.cornerFlags};
}

TEST_F(GuidedDataSetTest, CornerCutInARealStrokeShowsTheAngleWarning) {
    // Find a compound stroke of the data set whose corner, cut short, fails on the corner alone.
    int32_t index = -1;
    int stroke = 0;
    std::vector<Cell> cut;
    const int32_t count = characterFileLength() / kCharacterRecordSize;
    // The break further down leaves just the innermost loop; the test of index in the three outer
    // conditions ends the rest, so the first match is kept.
    for (int32_t i = 0; i < count && index < 0; ++i) {
        const std::vector<StrokeRecord> strokes = strokesOf(i);
        for (int k = 0; k < static_cast<int>(strokes.size()) && index < 0; ++k) {
            const int m = pathPointCount(strokes[k]);
            for (int v = 1; v + 1 < m && index < 0; ++v) {
                for (int length : {3, 4, 5, 6}) {
                    const std::vector<Cell> candidate = cornerCut(strokes[k], v, length);
                    const Verdict verdict =
                        judgeOffline(k, static_cast<int>(strokes.size()), candidate);
                    // The mask is compared for equality, since a further bit would mean that the
                    // trace also failed for another reason and the angle warning might not be the
                    // one shown.
                    if (verdict.failMask == 16 && (verdict.cornerFlags & 1) != 0) {
                        index = i;
                        stroke = k;
                        cut = candidate;
                        break;
                    }
                }
            }
        }
    }
    ASSERT_GE(index, 0) << "no compound stroke in the data set";

    std::vector<ScriptedHost::Point> drag;
    for (const auto& [x, y] : cut) drag.push_back(canvasCellPixel(kGuidedCanvasX, kCanvasY, x, y));
    Frame during, after;
    host.at(300);
    // Stroke numbers count from 0, so this many uses of HILFE paint the strokes before the chosen
    // one and leave it due. The 3000 ms let each painting finish.
    for (int k = 0; k < stroke; ++k) host.click(kHilfe.first, kHilfe.second).after(3000);
    // The two frames lie 800 ms and 2300 ms after the trace, one while the notice stands and one
    // after it has gone.
    host.drag(drag).after(800).call([&] { during = snapshot(); });
    host.after(1500).call([&] { after = snapshot(); });
    run(index);

    EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
    EXPECT_EQ(pixelAt(during, 210, 120), YELLOW);
    EXPECT_EQ(pixelAt(during, 350, 142), YELLOW);
    EXPECT_GT(countColour(during, 210, 120, 350, 142, BLACK), 50);  // " WINKEL IST UNDEUTLICH"
    EXPECT_EQ(countColour(after, 0, 0, 639, 479, YELLOW), 0);
}

TEST_F(GuidedDataSetTest, HelpOnTheLastStrokeCompletesWithoutChime) {
    const std::vector<StrokeRecord> strokes = strokesOf(0);
    Frame done;
    host.at(300);
    // Writing k + 1 < size() avoids size() - 1, which would wrap round to a huge unsigned value
    // for an empty list.
    for (std::size_t k = 0; k + 1 < strokes.size(); ++k) {
        host.drag(strokeTracePath(strokes[k], kGuidedCanvasX, kCanvasY)).after(1500);
    }
    host.click(kHilfe.first, kHilfe.second).after(3000).call([&] { done = snapshot(); });
    run(0);

    for (const StrokeRecord& s : strokes) EXPECT_TRUE(painted(s, done));
    EXPECT_GT(canvasGrey(done), 0);  // the guide lines stay
    // No tone at all means that the traced strokes were accepted without a warning and that
    // finishing by HILFE does not count as a success worth the chime.
    EXPECT_TRUE(tones(host).empty());
}

TEST_F(GuidedDataSetTest, NextOnTheFifteenthShowsTheFirstAndPreviousTheReverse) {
    Frame first, fifteenth;
    host.at(300).click(kNaechstes.first, kNaechstes.second).after(300).call([&] {
        first = snapshot();
    });
    run(14);
    EXPECT_EQ(currentRecordIndex, 0);
    // The second script is appended to the same host behind the first run's Esc, so it plays in
    // the second call of run().
    host.after(300).click(kVorher.first, kVorher.second).after(300).call([&] {
        fifteenth = snapshot();
    });
    run(0);
    EXPECT_EQ(currentRecordIndex, 14);

    // The model panel shows the character that the index names.
    auto modelPanel = [&](int32_t index) {
        // This loads the strokes of index into the shared record and buffer, so it is called after
        // both runs are over.
        const std::vector<StrokeRecord> strokes = strokesOf(index);
        return renderReference([&] {
            for (const StrokeRecord& s : strokes) {
                for (int x = 0; x < 64; ++x) {
                    for (int y = 0; y < 64; ++y) {
                        if (strokeCell(s, x, y)) putpixel(78 + x, 153 + y, BLACK);
                    }
                }
            }
        });
    };
    EXPECT_EQ(differingBlack(first, modelPanel(0), 71, 146, 144, 219), 0);
    EXPECT_EQ(differingBlack(fifteenth, modelPanel(14), 71, 146, 144, 219), 0);
}

TEST_F(GuidedDataSetTest, ManyStrokesLayTheStripOutInThreeRows) {
    const int32_t index =
        findRecord([](const CharacterRecord& r) { return r.traditionalStrokeCount >= 17; });
    ASSERT_GE(index, 0) << "no character of 17 or more strokes in the data set";
    readRecord(index);
    const int n = currentRecord.traditionalStrokeCount;
    Frame f;
    host.at(300).call([&] { f = snapshot(); });
    run(index);

    for (int k = 1; k <= std::min(n, 24); ++k) {
        // Thumbnails stand 80 pixels apart, eight to a row. Number 17 has column 16 % 8 = 0 and
        // row 16 / 8 = 2, so its corner is at (2, 403).
        const int x = 2 + 80 * ((k - 1) % 8), y = 243 + 80 * ((k - 1) / 8);
        EXPECT_EQ(pixelAt(f, x, y), BLACK) << "thumbnail " << k;
        EXPECT_EQ(pixelAt(f, x + 75, y + 75), BLACK) << "thumbnail " << k;
    }
    // The place after the last thumbnail must be blank: for 17 strokes that is (82, 403). With 24
    // or more the page is full and there is no such place.
    if (n < 24) {
        EXPECT_EQ(pixelAt(f, 2 + 80 * (n % 8), 243 + 80 * (n / 8)), WHITE);
    }
}

}  // namespace
