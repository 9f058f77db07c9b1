// Every stroke of the built data set, traced along its model path as a learner's pointer would
// move, must be judged as the stroke it is: accepted when traced cleanly or with a little
// tremor, rejected when drawn backwards, and the next stroke rejected in its place unless the
// two strokes are alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/dataset_support.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/capture.h"
#include "evaluation/compare.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "support/fixtures.h"

namespace {

struct Pixel {
    double x, y;
};

struct Judged {
    bool accepted;
    uint16_t failMask;
    StrokeMetrics metrics;
    std::vector<int16_t> traceX, traceY;  // the trace as captured
};

struct Tally {
    int tried = 0, accepted = 0;
    std::vector<std::string> notes;
    double rate() const { return tried == 0 ? 1.0 : static_cast<double>(accepted) / tried; }
};

// The model path of the stroke due, its turning angles after thinning and the trace's
// turning angles of 30 degrees and more, for mending the data.
std::string cornerDetail(int slot, const Judged& j) {
    const StrokeRecord& s = strokeBuffer[slot];
    std::vector<int16_t> mx, my;
    std::string out = "\n        path";
    for (int i = 0; i < pathPointCount(s); ++i) {
        mx.push_back(static_cast<int16_t>(s.pathX[i] + 6));
        my.push_back(static_cast<int16_t>(s.pathY[i] + 6));
        out += " (" + std::to_string(s.pathX[i]) + "," + std::to_string(s.pathY[i]) + ")";
    }
    static CornerDetail d;
    StrokeMetrics m;
    if (!measureStroke(j.traceX.data(), j.traceY.data(), static_cast<int>(j.traceX.size()),
                       mx.data(), my.data(), static_cast<int>(mx.size()), m, &d))
        return out;
    out += "\n        model turns";
    for (std::size_t i = 0; i < mx.size(); ++i) {
        out += ' ';
        out += std::to_string(d.modelTurn[i]);
    }
    out += "\n        trace turns >= 30 at";
    for (std::size_t k = 0; k < j.traceX.size(); ++k)
        if (std::abs(d.traceTurn[k]) >= 30)
            out += ' ' + std::to_string(k) + ':' + std::to_string(d.traceTurn[k]);
    out += " of " + std::to_string(j.traceX.size()) + " points";
    return out;
}

std::string describe(const std::string& where, const Judged& j) {
    char text[320];
    const StrokeMetrics& m = j.metrics;
    std::snprintf(text, sizeof text,
                  "%s: failMask %u  dxy %.2f dlength %.2f ddirection %.1f rms %.2f rmsv %.2f "
                  "cornerFlags %u (L %.1f, c %.1f)",
                  where.c_str(), j.failMask, m.dxy, m.dlength, m.ddirection, m.rms, m.rmsv,
                  m.cornerFlags, m.lengthmodel, m.chordmodel);
    return text;
}

class DataSetJudging : public DataSetTest {
  protected:
    static constexpr int kLeft = 200, kTop = 150;
    static constexpr double kStepPx = 3;  // the pointer is sampled every 3 pixels

    void SetUp() override {
        DataSetTest::SetUp();
        canvas.moveTo(kLeft, kTop);
    }

    // The model path of stroke k as screen pixels at the centres of its cells.
    static std::vector<Pixel> pathPixels(int k) {
        const StrokeRecord& s = strokeBuffer[k];
        std::vector<Pixel> p;
        for (int i = 0; i < pathPointCount(s); ++i)
            p.push_back({kLeft + 2.0 * (s.pathX[i] + 6) + 1, kTop + 2.0 * (s.pathY[i] + 6) + 1});
        return p;
    }

    // Samples along the polyline every kStepPx pixels, the ends included; with tremor, a slow
    // sideways wobble of 1.5 pixels and up to a pixel of jitter in each direction.
    std::vector<Pixel> samples(const std::vector<Pixel>& path, bool tremor) {
        std::vector<Pixel> out;
        std::uniform_real_distribution<double> jitter(-1.0, 1.0);
        const double phase = jitter(rng) * 3.14159;
        double travelled = 0;
        auto emit = [&](double x, double y, double nx, double ny) {
            if (tremor) {
                const double wobble = 1.5 * std::sin(travelled / 20 * 6.28318 + phase);
                x += wobble * nx + jitter(rng);
                y += wobble * ny + jitter(rng);
            }
            out.push_back({x, y});
        };
        if (path.size() == 1) emit(path[0].x, path[0].y, 0, 0);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
            const double len = std::hypot(dx, dy);
            const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
            for (double s = 0; s < len; s += kStepPx, travelled += kStepPx)
                emit(path[i - 1].x + dx * s / len, path[i - 1].y + dy * s / len, nx, ny);
            if (i + 1 == path.size()) emit(path[i].x, path[i].y, nx, ny);
        }
        return out;
    }

    // The learner presses, drags the pointer through the samples 1 ms apart and releases; the
    // loop takes samples while the button is held, as the exercises do, then judges the trace
    // against the stroke now due on the canvas.
    Judged traceAndJudge(const std::vector<Pixel>& pts) {
        std::vector<ScriptedHost::Point> drag;
        for (const Pixel& p : pts)
            drag.emplace_back(static_cast<int>(std::lround(p.x)),
                              static_cast<int>(std::lround(p.y)));
        host.at(host.nowUs() / 1000 + 1).drag(drag, 1);
        while (!mouseAnyDown()) {
        }
        while (mouseAnyDown()) captureTracePoint(canvas);
        Judged j{false,
                 0,
                 {},
                 {canvas.trace().xs(), canvas.trace().xs() + canvas.trace().size()},
                 {canvas.trace().ys(), canvas.trace().ys() + canvas.trace().size()}};
        if (compareStroke(canvas, j.metrics))
            j.accepted = acceptStroke(canvas, j.metrics, j.failMask);
        EXPECT_TRUE(canvas.trace().empty());
        return j;
    }

    // The two model paths lie within the tolerances of each other: the path of stroke b, laid
    // down cell by cell, passes as stroke a. A cell of slack on the position allows for the
    // centroid of a learner's trace, which lies up to about a cell from that of the cells
    // along the path.
    static bool alike(int a, int b, bool first) {
        const StrokeRecord& sa = strokeBuffer[a];
        const StrokeRecord& sb = strokeBuffer[b];
        std::vector<int16_t> tx, ty, mx, my;
        for (int i = 0; i < pathPointCount(sa); ++i) {
            mx.push_back(sa.pathX[i]);
            my.push_back(sa.pathY[i]);
        }
        for (int i = 0; i < pathPointCount(sb); ++i) {
            const int x = sb.pathX[i], y = sb.pathY[i];
            if (tx.empty()) {
                tx.push_back(static_cast<int16_t>(x));
                ty.push_back(static_cast<int16_t>(y));
            }
            while (tx.back() != x || ty.back() != y) {
                tx.push_back(static_cast<int16_t>(tx.back() + (x > tx.back()) - (x < tx.back())));
                ty.push_back(static_cast<int16_t>(ty.back() + (y > ty.back()) - (y < ty.back())));
            }
        }
        StrokeMetrics m;
        uint16_t mask = 0;
        const int n = std::min<int>(static_cast<int>(tx.size()), 400);
        if (!measureStroke(tx.data(), ty.data(), n, mx.data(), my.data(),
                           static_cast<int>(mx.size()), m))
            return false;
        m.dxy = std::max(0.0f, m.dxy - 1);
        return judgeStroke(m, first, mask);
    }

    static bool alikeEitherWay(int k, bool first) {
        return alike(k, k + 1, first) || alike(k + 1, k, first);
    }

    void judgeForm(int record, StrokeFile file, int32_t offset, int count) {
        if (count <= 0) return;
        loadStrokeRecords(file, offset, count);
        count = std::min(count, kStrokeSlots);
        canvas.hide();
        canvas.setStrokeCount(static_cast<int16_t>(count));
        canvas.show();
        const std::string name =
            "record " + std::to_string(record) + " (" + cp437::toUtf8(currentRecord.mandarin) +
            ", " + (file == SimplifiedStrokeFile ? "simplified" : "traditional") + ")";
        for (int k = 0; k < count; ++k) {
            ASSERT_EQ(canvas.strokesDone(), k);
            const std::string where = name + " stroke " + std::to_string(k + 1);
            const std::vector<Pixel> path = pathPixels(k);
            if (path.empty()) {
                clean.notes.push_back(where + ": no path point");
                ++clean.tried;
                canvas.animateNextStroke(0);
                continue;
            }
            tally(clean, where, traceAndJudge(samples(path, false)), true);
            tally(trembling, where, traceAndJudge(samples(path, true)), true);
            std::vector<Pixel> back(path.rbegin(), path.rend());
            tally(reversed, where, traceAndJudge(samples(back, false)), false);
            if (k + 1 < count) {
                const std::vector<Pixel> next = pathPixels(k + 1);
                if (!next.empty()) {
                    const Judged j = traceAndJudge(samples(next, false));
                    ++following.tried;
                    if (j.accepted) {
                        ++following.accepted;
                        if (!alikeEitherWay(k, k == 0)) {
                            ++followingUnlike;
                            following.notes.push_back(
                                describe(where + " traced as stroke " + std::to_string(k + 2), j));
                        }
                    }
                }
            }
            canvas.animateNextStroke(0);
        }
    }

    void tally(Tally& t, const std::string& where, const Judged& j, bool wanted) {
        ++t.tried;
        if (j.accepted) ++t.accepted;
        if (j.accepted != wanted)
            t.notes.push_back(describe(where, j) + cornerDetail(canvas.strokesDone(), j));
    }

    static void report(const char* what, const Tally& t) {
        std::printf("%-22s %5d traced, %5d accepted (%.2f %%)\n", what, t.tried, t.accepted,
                    100.0 * t.rate());
        for (const std::string& n : t.notes) std::printf("    %s\n", n.c_str());
    }

    CharacterCanvas canvas;
    std::mt19937 rng{12345};
    Tally clean, trembling, reversed, following;
    int followingUnlike = 0;
};

TEST_F(DataSetJudging, EveryStrokeIsJudgedAsTheStrokeItIs) {
    const int records = characterFileLength() / kCharacterRecordSize;
    ASSERT_GT(records, 0);
    for (int r = 0; r < records; ++r) {
        ASSERT_EQ(readRecord(r), 1);
        judgeForm(r, TraditionalStrokeFile, currentRecord.traditionalStrokeOffset,
                  currentRecord.traditionalStrokeCount);
        judgeForm(r, SimplifiedStrokeFile, currentRecord.simplifiedStrokeOffset,
                  currentRecord.simplifiedStrokeCount);
    }
    report("clean traces", clean);
    report("trembling traces", trembling);
    report("reversed traces", reversed);
    report("next stroke in place", following);
    std::printf("    (%d of the accepted ones are strokes alike within the tolerances)\n",
                following.accepted - followingUnlike);
    EXPECT_GE(clean.rate(), 0.99);
    EXPECT_GE(trembling.rate(), 0.95);
    EXPECT_EQ(reversed.accepted, 0);
    EXPECT_EQ(followingUnlike, 0);
}

// A learner follows the shape the screen shows: the stroke's median, rounded where the brush
// turns, not the path's straight pieces. Every stroke of both stroke files traced along its
// median must pass without the corner notice, and traced backwards must fail.
class DataSetMedianTracing : public DataSetJudging {
  protected:
    // The median of stroke k of `character` as screen pixels over the canvas.
    static std::vector<Pixel> medianPixels(const std::string& character, int k) {
        std::vector<Pixel> p;
        const auto all = dataset::medians(character);
        if (k >= static_cast<int>(all.size())) return p;
        for (const auto& m : all[k])
            p.push_back({kLeft + 2.0 * (m[0] + 6), kTop + 2.0 * (m[1] + 6)});
        return p;
    }

    void traceForm(const std::string& character, StrokeFile file, int32_t offset, int count) {
        loadStrokeRecords(file, offset, count);
        canvas.hide();
        canvas.setStrokeCount(static_cast<int16_t>(count));
        canvas.show();
        for (int k = 0; k < count; ++k) {
            const std::string where = character +
                                      (file == SimplifiedStrokeFile ? " (simplified)" : "") +
                                      " stroke " + std::to_string(k + 1);
            const std::vector<Pixel> median = medianPixels(character, k);
            ASSERT_GE(median.size(), 1u) << where;
            const Judged j = traceAndJudge(samples(median, false));
            ++along.tried;
            if (j.accepted && j.metrics.cornerFlags == 0)
                ++along.accepted;
            else
                along.notes.push_back(describe(where, j) + cornerDetail(canvas.strokesDone(), j));
            std::vector<Pixel> back(median.rbegin(), median.rend());
            tally(backwards, where, traceAndJudge(samples(back, false)), false);
            canvas.animateNextStroke(0);
        }
    }

    Tally along, backwards;
};

TEST_F(DataSetMedianTracing, TracesAlongTheMediansPassWithoutCornerNoticeAndBackwardsFail) {
    // The traditional file run by run (lesson characters, pinned ones and fillers), the
    // simplified file record by record.
    for (const auto& run : dataset::layoutRuns())
        traceForm(run.character, TraditionalStrokeFile, run.first * kStrokeRecordSize,
                  run.last - run.first + 1);
    const auto table = dataset::lessonTable();
    for (std::size_t r = 0; r < table.size(); ++r) {
        if (table[r].simplified.empty()) continue;
        ASSERT_EQ(readRecord(static_cast<int32_t>(r)), 1);
        traceForm(table[r].simplified, SimplifiedStrokeFile, currentRecord.simplifiedStrokeOffset,
                  currentRecord.simplifiedStrokeCount);
    }
    report("along the medians", along);
    report("medians backwards", backwards);
    EXPECT_GT(along.tried, 1000);
    EXPECT_EQ(along.accepted, along.tried);
    EXPECT_EQ(backwards.accepted, 0);
}

}  // namespace
