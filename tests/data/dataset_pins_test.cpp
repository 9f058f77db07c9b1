// The fixed records of the traditional stroke file that the title screen and the introduction
// pages show: the right characters at the right places, and strokes of the kinds the captions
// name.
#include <gtest/gtest.h>

#include <cmath>

#include "dataset_support.h"
#include "evaluation/compare.h"
#include "support/fixtures.h"

using namespace dataset;

namespace {

// The directions a path runs in, consecutive equal ones merged, pieces shorter than 2.5 cells
// left out: "E" right, "S" down, "SW" down-left and so on (screen directions, y downward).
std::vector<std::string> directions(const std::vector<std::array<int, 2>>& path) {
    static const char* const names[] = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};
    std::vector<std::pair<std::string, double>> runs;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i][0] - path[i - 1][0], dy = path[i][1] - path[i - 1][1];
        const double angle = std::atan2(dy, dx) * 180 / M_PI;
        const int sector =
            static_cast<int>(std::lround((angle < 0 ? angle + 360 : angle) / 45)) % 8;
        const double length = std::hypot(dx, dy);
        if (!runs.empty() && runs.back().first == names[sector])
            runs.back().second += length;
        else
            runs.emplace_back(names[sector], length);
    }
    // The brush enters and leaves many strokes with a short flick: a first or last piece of
    // less than 6 cells does not count.
    while (runs.size() > 1 && runs.front().second < 6) runs.erase(runs.begin());
    while (runs.size() > 1 && runs.back().second < 6) runs.pop_back();
    std::vector<std::string> out;
    for (const auto& [name, length] : runs) {
        if (length >= 2.5 && (out.empty() || out.back() != name)) out.push_back(name);
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : " ") + p;
    return s;
}

bool only(const std::vector<std::string>& runs, std::initializer_list<const char*> allowed) {
    for (const auto& r : runs) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || r == a;
        if (!ok) return false;
    }
    return !runs.empty();
}

// Whether `runs` holds the given directions in this order, each directly after the one before.
bool contains(const std::vector<std::string>& runs, std::initializer_list<const char*> sequence) {
    const std::vector<std::string> seq(sequence.begin(), sequence.end());
    for (std::size_t i = 0; i + seq.size() <= runs.size(); ++i) {
        if (std::equal(seq.begin(), seq.end(), runs.begin() + i)) return true;
    }
    return false;
}

double pathLength(const std::vector<std::array<int, 2>>& path) {
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1]);
    return length;
}

}  // namespace

// The title screen reads canvases 1, 2 and 3 at these byte offsets with the program's readers.
class DataSetTitle : public DataSetTest {};

TEST_F(DataSetTitle, TitleCharactersStartAtTheirByteOffsets) {
    const auto table = lessonTable();
    const auto runs = layoutRuns();
    const auto chr = dataFile("TESSAVIR.CHR");
    const struct {
        const char* character;
        int32_t offset;
        int strokes;
    } canvases[] = {{"中", 9472, 4}, {"文", 625744, 4}, {"字", 371776, 6}};
    for (const auto& canvas : canvases) {
        SCOPED_TRACE(canvas.character);
        const LayoutRun* run = runAt(runs, canvas.offset / 592);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->character, canvas.character);
        EXPECT_EQ(run->last - run->first + 1, canvas.strokes);
        // A lesson character points at the same run.
        if (const int record = recordOf(table, canvas.character); record >= 0) {
            ASSERT_EQ(readRecord(record), 1);
            EXPECT_EQ(currentRecord.traditionalStrokeOffset, canvas.offset);
            EXPECT_EQ(currentRecord.traditionalStrokeCount, canvas.strokes);
        }
        loadStrokeRecords(TraditionalStrokeFile, canvas.offset, canvas.strokes);
        for (int k = 0; k < canvas.strokes; ++k) {
            EXPECT_TRUE(std::equal(strokeBuffer[k].strokeBitmap, strokeBuffer[k].strokeBitmap + 512,
                                   &chr[canvas.offset + 592 * k]));
            EXPECT_GE(pathPointCount(strokeBuffer[k]), 2);
        }
        EXPECT_EQ(pathPointCount(strokeBuffer[canvas.strokes]), 0);
    }
}

// The characters the pages need stand at their records; those of the lessons point there.
TEST(DataSetPins, PinnedCharactersStartAtTheirRecords) {
    const auto table = lessonTable();
    const auto runs = layoutRuns();
    const auto recs = records(dataFile("TESSAVIR.DAT"));
    const struct {
        const char* character;
        int record;
    } pins[] = {{"一", 3},   {"三", 6},   {"中", 16},  {"人", 54},  {"八", 328},
                {"回", 467}, {"字", 628}, {"小", 737}, {"文", 1057}};
    for (const auto& pin : pins) {
        const LayoutRun* run = runAt(runs, pin.record);
        ASSERT_NE(run, nullptr) << "no run starts at record " << pin.record;
        EXPECT_EQ(run->character, pin.character);
        if (const int r = recordOf(table, pin.character); r >= 0) {
            EXPECT_EQ(recs[r].traditionalOffset, pin.record * 592) << pin.character;
        }
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        bool found = false;
        for (const auto& run : runs)
            found = found || (run.character == table[i].traditional &&
                              recs[i].traditionalOffset == run.first * 592 &&
                              recs[i].traditionalCount == run.last - run.first + 1);
        EXPECT_TRUE(found) << table[i].traditional << " points at no run of its own";
    }
}

// The runs the introduction pages load: a 4-stroke character at 12, a 3-stroke character at 27,
// an 8-stroke one at 30 and a 5-stroke one of a two-stroke left part at 60.
TEST(DataSetPins, IntroductionRunsStartACharacterOfTheirLength) {
    const auto runs = layoutRuns();
    const struct {
        int record, strokes;
    } wanted[] = {{12, 4}, {27, 3}, {30, 8}, {60, 5}, {328, 2}, {467, 6}, {737, 3}};
    for (const auto& w : wanted) {
        const LayoutRun* run = runAt(runs, w.record);
        ASSERT_NE(run, nullptr) << "no run starts at record " << w.record;
        EXPECT_EQ(run->last - run->first + 1, w.strokes) << run->character;
    }
}

TEST(DataSetPins, StrokesAtTheFixedRecordsAreOfTheirKinds) {
    const auto chr = dataFile("TESSAVIR.CHR");
    const struct {
        int record;
        const char* kind;
        bool (*holds)(const std::vector<std::array<int, 2>>&);
    } cases[] = {
        {3, "horizontal", [](const auto& p) { return only(directions(p), {"E"}); }},
        {13, "left-falling",
         [](const auto& p) {
             return only(directions(p), {"S", "SW", "W"}) && p.back()[0] < p.front()[0] - 8;
         }},
        {19, "vertical",
         [](const auto& p) {
             return only(directions(p), {"S"}) && p.back()[1] - p.front()[1] >= 20;
         }},
        {29, "vertical-bend-hook",
         [](const auto& p) {
             const auto d = directions(p);
             return d.front() == "S" && contains(d, {"E"}) && (d.back() == "N" || d.back() == "NE");
         }},
        {55, "right-falling",
         [](const auto& p) {
             return only(directions(p), {"SE", "S", "E"}) && p.back()[0] > p.front()[0] + 8;
         }},
        {70, "rising",
         [](const auto& p) {
             return only(directions(p), {"NE", "E"}) && p.back()[1] < p.front()[1] - 8;
         }},
        {211, "turning twice: right, down, hook",
         [](const auto& p) {
             // The hook is short: its last piece of path heads back left or up.
             const auto d = directions(p);
             const auto& a = p[p.size() - 2];
             const auto& b = p.back();
             return contains(d, {"E", "S"}) && b[0] < a[0] && b[1] <= a[1] + 1;
         }},
        {594, "vertical then horizontal",
         [](const auto& p) {
             return contains(directions(p), {"S", "E"});
         }},
        {646, "horizontal then down",
         [](const auto& p) {
             const auto d = directions(p);
             return contains(d, {"E", "S"}) || contains(d, {"E", "SW"});
         }},
        {736, "dot", [](const auto& p) { return pathLength(p) <= 10; }},
        {737, "vertical hook",
         [](const auto& p) {
             const auto d = directions(p);
             return d.front() == "S" && d.size() >= 2 && only({d.back()}, {"W", "SW", "NW"});
         }},
    };
    for (const auto& c : cases) {
        const auto path = pathOf(&chr[c.record * 592]);
        EXPECT_TRUE(c.holds(path))
            << "record " << c.record << " is no " << c.kind << ": " << joined(directions(path));
    }
}

namespace {

// Where an arrow of the introduction points: the tip and the direction it points in.
enum class Aim { Right, Down, UpRight, DownRight };

// What an arrow is about, measured on the stroke it is drawn over.
enum class Feature {
    CornerUpperRight,  // the stroke's ink furthest up and right (a turn from right to down)
    CornerLowerLeft,   // furthest down and left (a turn from down to right)
    CornerLowerRight,  // furthest down and right (a bend that turns up into its hook)
    JudgedCorner,      // a path point where the judging looks for a corner in the trace
    Foot,              // the bottom edge of the ink: where the brush presses a falling stroke
    Start,             // the head of the stroke: the ink around its first cells
    Tip,               // where the stroke ends
};

struct ArrowCase {
    const char* where;
    int record;  // the stroke drawn in the panel
    Aim aim;
    int x, y;  // the tip, as the page draws it
    Feature feature;
};

using Cells = std::vector<std::array<double, 2>>;

// The ink cells of one stroke record.
Cells inkOf(const uint8_t* stroke) {
    Cells ink;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            if (cell(stroke, x, y)) ink.push_back({double(x), double(y)});
    return ink;
}

// The path points the judging takes for corners: those whose turn, after its thinning, is
// 60 degrees or more, measured by the judging itself on the path traced exactly.
Cells judgedCorners(const std::vector<std::array<int, 2>>& path) {
    std::vector<int16_t> xs, ys;
    for (const auto& p : path) {
        xs.push_back(static_cast<int16_t>(p[0]));
        ys.push_back(static_cast<int16_t>(p[1]));
    }
    StrokeMetrics metrics;
    CornerDetail detail{};
    const int m = static_cast<int>(path.size());
    measureStroke(xs.data(), ys.data(), m, xs.data(), ys.data(), m, metrics, &detail);
    Cells corners;
    for (int i = 0; i < m; ++i)
        if (std::abs(detail.modelTurn[i]) >= 60) corners.push_back({double(xs[i]), double(ys[i])});
    return corners;
}

Cells featureCells(const uint8_t* stroke, Feature feature) {
    const Cells ink = inkOf(stroke);
    const auto path = pathOf(stroke);
    auto extreme = [&](auto score) {
        const auto best =
            *std::max_element(ink.begin(), ink.end(),
                              [&](const auto& a, const auto& b) { return score(a) < score(b); });
        Cells around;  // the ink within a cell and a half of the extreme
        for (const auto& c : ink)
            if (std::hypot(c[0] - best[0], c[1] - best[1]) <= 1.5) around.push_back(c);
        return around;
    };
    switch (feature) {
        case Feature::CornerUpperRight:
            return extreme([](const auto& c) { return c[0] - c[1]; });
        case Feature::CornerLowerLeft:
            return extreme([](const auto& c) { return c[1] - c[0]; });
        case Feature::CornerLowerRight:
            return extreme([](const auto& c) { return c[0] + c[1]; });
        case Feature::JudgedCorner:
            return judgedCorners(path);
        case Feature::Foot: {
            double bottom = 0;
            for (const auto& c : ink) bottom = std::max(bottom, c[1]);
            Cells edge;
            for (const auto& c : ink)
                if (c[1] == bottom) edge.push_back(c);
            return edge;
        }
        case Feature::Start: {
            // The first 4 cells of the path and the ink within 2 cells of them.
            const double dx = path[1][0] - path[0][0], dy = path[1][1] - path[0][1];
            const double length = std::max(1.0, std::hypot(dx, dy));
            Cells head;
            for (int s = 0; s <= 8; ++s) {
                const double t = std::min(1.0, s * 0.5 / length);
                head.push_back({path[0][0] + t * dx, path[0][1] + t * dy});
            }
            Cells out;
            for (const auto& c : ink)
                for (const auto& h : head)
                    if (std::hypot(c[0] - h[0], c[1] - h[1]) <= 2) {
                        out.push_back(c);
                        break;
                    }
            return out;
        }
        case Feature::Tip:
            return {{double(path.back()[0]), double(path.back()[1])}};
    }
    return {};
}

// How far the arrow's aim passes from `cells`: the least distance between them and the 8
// cells ahead of the tip along the arrow (infinite when there are none).
double missBy(const Cells& cells, const ArrowCase& a) {
    static const double kDirection[][2] = {
        {1, 0}, {0, 1}, {M_SQRT1_2, -M_SQRT1_2}, {M_SQRT1_2, M_SQRT1_2}};
    const auto& d = kDirection[static_cast<int>(a.aim)];
    double best = INFINITY;
    for (const auto& c : cells)
        for (int s = 0; s <= 80; ++s)
            best = std::min(best,
                            std::hypot(a.x + s / 10.0 * d[0] - c[0], a.y + s / 10.0 * d[1] - c[1]));
    return best;
}

}  // namespace

// Every arrow of pages 3 and 4 points at the corner, hook, foot, start or tip it is about,
// within 2 cells, on the strokes the pins put at its records; and it points onto the stroke:
// its aim meets the ink or an ink cell's corner, with no blank cell between them.
TEST(DataSetPins, EveryIntroductionArrowPointsAtItsFeature) {
    const auto chr = dataFile("TESSAVIR.CHR");
    using enum Aim;
    using enum Feature;
    // The arrows as the pages draw them, each with the feature it is about.
    const ArrowCase arrows[] = {
        {"page 3, horizontal then down: the corner", 646, UpRight, 46, 29, CornerUpperRight},
        {"page 3, vertical hook: the turn into the hook", 737, DownRight, 28, 44, JudgedCorner},
        {"page 3, turning twice: the first corner", 211, UpRight, 49, 27, CornerUpperRight},
        {"page 3, turning twice: the turn into the hook", 211, DownRight, 46, 48, JudgedCorner},
        {"page 3, vertical then horizontal: the corner", 594, Right, 16, 41, CornerLowerLeft},
        {"page 3, vertical-bend-hook: the bend into the hook", 29, DownRight, 52, 48,
         CornerLowerRight},
        {"page 4, vertical: its head", 19, Right, 25, 7, Start},
        {"page 4, left-falling: its sharp tip", 13, Down, 6, 43, Tip},
        {"page 4, right-falling: its foot", 55, Right, 42, 53, Foot},
        {"page 4, right-falling: its sharp tip", 55, Down, 61, 50, Tip},
        {"page 4, rising: its start", 70, Down, 5, 47, Start},
        {"page 4, rising: its sharp tip", 70, Right, 21, 30, Tip},
        {"page 4, vertical hook: its head", 737, Right, 26, 9, Start},
        {"page 4, vertical hook: the tip of the hook", 737, Right, 20, 47, Tip},
    };
    for (const auto& a : arrows) {
        const uint8_t* stroke = &chr[a.record * 592];
        const double miss = missBy(featureCells(stroke, a.feature), a);
        const double offInk = missBy(inkOf(stroke), a);
        std::printf("%-52s record %3d: %.1f cells from its feature, %.1f from ink\n", a.where,
                    a.record, miss, offInk);
        EXPECT_LE(miss, 2) << a.where << " (record " << a.record << ")";
        EXPECT_LE(offInk, M_SQRT2 + 1e-9) << a.where << " points beside the stroke";
    }
}
