// Pointer conditioning on sample sequences as a mouse or pen reports them at 1000 Hz: a line
// with sensor noise stays a line that never steps back, a corner stays a corner, a hand's
// tremor does not move the position read, a steady hand's reports travel through as they came,
// and the position read is exact when the button goes up.
#include "platform/host/pointer_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using pointer_filter::Mode;
using pointer_filter::Point;
using pointer_filter::PointerFilter;

namespace {

constexpr double kPi = 3.14159265358979;

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Reports along a polyline at speedPx pixels a second, 1000 a second, each with up to noisePx
// of sensor noise in either axis.
std::vector<Point> reports(const std::vector<Point>& corners, double speedPx, double noisePx,
                           unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-noisePx, noisePx);
    std::vector<Point> out;
    const double step = speedPx / 1000.0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Point a = corners[i - 1], b = corners[i];
        const double len = distance(a, b);
        for (double s = 0; s < len; s += step)
            out.push_back({a.x + (b.x - a.x) * s / len + noise(rng),
                           a.y + (b.y - a.y) * s / len + noise(rng)});
    }
    out.push_back(corners.back());
    return out;
}

// Presses at the first report, moves through the rest, releases at the last; the positions
// read after each report, the release included.
std::vector<Point> stroke(PointerFilter& f, const std::vector<Point>& raw) {
    std::vector<Point> read;
    f.press(raw.front());
    read.push_back(f.position());
    for (std::size_t i = 1; i < raw.size(); ++i) {
        f.move(raw[i]);
        read.push_back(f.position());
    }
    f.release(raw.back());
    read.push_back(f.position());
    return read;
}

TEST(PointerFilter, NoisyLineStaysStraightAndNeverStepsBack) {
    // A horizontal line at 150 px/s with 0.5 px of noise: raw reports step back along the line
    // again and again; the position read must not.
    const std::vector<Point> raw = reports({{100, 200}, {160, 200}}, 150, 0.5);
    int rawBacksteps = 0;
    for (std::size_t i = 1; i < raw.size(); ++i) rawBacksteps += raw[i].x < raw[i - 1].x;
    ASSERT_GT(rawBacksteps, 20);

    PointerFilter f;
    const std::vector<Point> read = stroke(f, raw);
    for (std::size_t i = 1; i + 1 < read.size(); ++i) {  // the release is the raw end
        EXPECT_GE(read[i].x, read[i - 1].x) << "report " << i;
        EXPECT_LE(std::fabs(read[i].y - 200), 0.5) << "report " << i;
    }
    EXPECT_NEAR(read.back().x, 160, 1e-9);
}

TEST(PointerFilter, CornerStaysACorner) {
    // Right 40 px, then down 40 px: the position read reaches within the radius of the corner
    // and leaves it downwards.
    const Point corner{140, 100};
    const std::vector<Point> raw = reports({{100, 100}, corner, {140, 140}}, 150, 0.3);
    PointerFilter f;
    const std::vector<Point> read = stroke(f, raw);
    double closest = 1e9;
    for (const Point& p : read) closest = std::min(closest, distance(p, corner));
    EXPECT_LE(closest, f.settings().radius + 0.3);
    // Every position read lies near one of the two legs, never cutting across.
    for (const Point& p : read) {
        const double offFirst = p.x <= corner.x ? std::fabs(p.y - 100) : 1e9;
        const double offSecond = std::fabs(p.x - corner.x);
        EXPECT_LE(std::min(offFirst, offSecond), f.settings().radius + 0.3) << p.x << ", " << p.y;
    }
    // 20 px after the corner the movement is straight down.
    const Point late = read[read.size() - 50], later = read[read.size() - 10];
    EXPECT_GT(later.y - late.y, 5);
    EXPECT_LT(std::fabs(later.x - late.x), 0.7);
}

TEST(PointerFilter, TremorDoesNotReachThePositionRead) {
    // A hand with a tremor of 0.7 px at 8 Hz across and 0.7 px at 6 Hz along its way, for a
    // second, once held still and once creeping on at 10 px/s: the raw position swings back
    // and forth across pixel and cell borders dozens of times. Held still, the position read
    // must not move at all; creeping, it must never step back. A hysteresis that jumps to the
    // raw position follows every swing when its radius is smaller than the swing.
    struct Case {
        Mode mode;
        double radius;
        double speedPx;
        bool removed;
    };
    const Case cases[] = {
        {Mode::Hysteresis, 1.5, 0, true},   {Mode::Hysteresis, 1.5, 10, true},
        {Mode::Hysteresis, 0.75, 0, false}, {Mode::Hysteresis, 0.75, 10, false},
        {Mode::Leash, 1.0, 0, true},        {Mode::Raw, 0, 10, false},
        {Mode::Travel, 2.5, 0, true},       {Mode::Travel, 2.5, 10, true},
        {Mode::Adaptive, 2.5, 0, true},     {Mode::Adaptive, 2.5, 10, true},
    };
    for (const Case& c : cases) {
        PointerFilter f({c.mode, c.radius});
        const Point start{300.5, 200.5};
        f.press(start);
        double furthest = 0;
        int backsteps = 0;
        for (int ms = 1; ms <= 1000; ++ms) {
            const double t = ms / 1000.0;
            const double before = f.position().x;
            f.move({start.x + c.speedPx * t + 0.7 * std::sin(2 * kPi * 6 * t),
                    start.y + 0.7 * std::sin(2 * kPi * 8 * t + 1)});
            furthest = std::max(furthest, distance(f.position(), start));
            backsteps += f.position().x < before;
        }
        const char* what = c.speedPx == 0 ? "held still" : "creeping";
        if (!c.removed) {
            EXPECT_GT(backsteps + furthest, 2) << what << ", radius " << c.radius;
        } else if (c.speedPx == 0) {
            EXPECT_EQ(furthest, 0.0) << what << ", radius " << c.radius;
        } else {
            EXPECT_EQ(backsteps, 0) << what << ", radius " << c.radius;
        }
    }
}

TEST(PointerFilter, TrailsByLessThanTheRadiusAndEndsExactly) {
    // A slow and a fast sweep: while moving, the position read trails the raw one by less than
    // the radius, and by nearly the radius just before it catches up (a report's step less);
    // after the release it is the raw release position, to the bit.
    for (const double speed : {60.0, 600.0}) {
        for (const double radius : {0.5, 1.5, 3.0}) {
            PointerFilter f({Mode::Hysteresis, radius});
            const std::vector<Point> raw = reports({{10, 10}, {200, 90}}, speed, 0.0);
            f.press(raw.front());
            double worst = 0;
            for (std::size_t i = 1; i < raw.size(); ++i) {
                f.move(raw[i]);
                worst = std::max(worst, distance(f.position(), raw[i]));
            }
            EXPECT_LT(worst, radius) << speed << " px/s, radius " << radius;
            EXPECT_GE(worst, radius - speed / 1000) << speed << " px/s, radius " << radius;
            const Point end{200.25, 90.75};
            f.release(end);
            EXPECT_EQ(f.position().x, end.x);
            EXPECT_EQ(f.position().y, end.y);
        }
    }
}

TEST(PointerFilter, AMoveOfExactlyTheRadiusArrives) {
    // In a window scaled by 2 a pixel is half a logical pixel, so a move of 5 window pixels
    // from rest is exactly the radius of 2.5 and must reach the program; 4 window pixels must
    // not, in either axis and either direction.
    struct Case {
        double windowDx, windowDy;
        bool arrives;
    };
    const Case cases[] = {{5, 0, true},  {-5, 0, true},  {0, 5, true},  {0, -5, true},
                          {4, 0, false}, {0, -4, false}, {3, 3, false}, {4, 4, true}};
    for (const Case& c : cases) {
        PointerFilter f;
        const Point start{(200 + 0.5) / 2, (100 + 0.5) / 2};  // the middle of window pixel 200, 100
        f.place(start);
        const Point to{start.x + c.windowDx / 2, start.y + c.windowDy / 2};
        f.move(to);
        const Point expected = c.arrives ? to : start;
        EXPECT_EQ(f.position().x, expected.x) << c.windowDx << ", " << c.windowDy;
        EXPECT_EQ(f.position().y, expected.y) << c.windowDx << ", " << c.windowDy;
    }
}

// A steady hand's stroke as a mouse at 1000 Hz counts it: whole pixels along a line from a to
// b with a minimum-jerk profile over the given time, one report per change (a report without
// motion is not sent).
std::vector<Point> steadyStroke(Point a, Point b, double seconds) {
    std::vector<Point> out;
    for (int ms = 0; ms <= static_cast<int>(seconds * 1000); ++ms) {
        const double tau = ms / (seconds * 1000);
        const double s = 10 * std::pow(tau, 3) - 15 * std::pow(tau, 4) + 6 * std::pow(tau, 5);
        const Point p{std::floor(a.x + (b.x - a.x) * s), std::floor(a.y + (b.y - a.y) * s)};
        if (out.empty() || p.x != out.back().x || p.y != out.back().y) out.push_back(p);
    }
    return out;
}

TEST(PointerFilter, ASteadyHandTravelsThroughAsItCame) {
    // Once the hand has set off (a jump of the radius from the press), the travel passes every
    // report along the writing square's axes; along a slope the staircase's step aside waits
    // until the hand has gone far enough ahead to take it within the angle of travel, two
    // reports at most. The adaptive filter passes every report of a steady hand, slopes too,
    // since no axis ever turns back. Either way the stroke ends where it ended.
    struct Case {
        Mode mode;
        Point a, b;
        bool everyReport;
    };
    const Case cases[] = {{Mode::Travel, {100, 100}, {160, 100}, true},
                          {Mode::Travel, {300, 200}, {300, 140}, true},
                          {Mode::Travel, {100, 100}, {160, 111}, false},
                          {Mode::Travel, {200, 100}, {150, 130}, false},
                          {Mode::Adaptive, {100, 100}, {160, 100}, true},
                          {Mode::Adaptive, {100, 100}, {160, 111}, true},
                          {Mode::Adaptive, {200, 100}, {150, 130}, true},
                          {Mode::Adaptive, {300, 200}, {260, 140}, true}};
    for (const Case& c : cases) {
        const std::vector<Point> raw = steadyStroke(c.a, c.b, 0.5);
        ASSERT_GT(raw.size(), 40u);
        PointerFilter f({c.mode, 2.5});
        const std::vector<Point> read = stroke(f, raw);
        std::size_t setOff = 1;
        while (distance(raw[setOff], raw[0]) < f.settings().radius) ++setOff;
        for (std::size_t i = setOff; i < raw.size(); ++i) {
            auto is = [&](std::size_t k) { return read[i].x == raw[k].x && read[i].y == raw[k].y; };
            if (c.everyReport) {
                EXPECT_TRUE(is(i)) << c.b.x << ", " << c.b.y << ": report " << i;
            } else {
                EXPECT_TRUE(is(i) || is(i - 1) || (i >= 2 && is(i - 2)))
                    << c.b.x << ", " << c.b.y << ": report " << i;
            }
        }
        EXPECT_EQ(read.back().x, raw.back().x);
        EXPECT_EQ(read.back().y, raw.back().y);
    }
}

// Times an axis of the positions changes its way (a step against its last step).
int turnsBack(const std::vector<Point>& positions, bool alongX) {
    int turns = 0, way = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const double step =
            alongX ? positions[i].x - positions[i - 1].x : positions[i].y - positions[i - 1].y;
        const int s = (step > 0) - (step < 0);
        if (s != 0 && s == -way) ++turns;
        if (s != 0) way = s;
    }
    return turns;
}

TEST(PointerFilter, ASteadyStaircasePassesAndATremblingOneIsHeld) {
    // A slope drawn by a mouse at 1000 Hz in whole pixels, once steady and once slower with a
    // tremor of 1 px at 8 Hz across it. The adaptive filter hands the steady staircase on report
    // by report once the hand has set off. The trembling one turns back across the line again
    // and again; the position read takes at most half of those turns, and no more than the
    // travel (which holds every staircase) takes.
    const Point a{100, 100}, b{160, 120};
    const std::vector<Point> steady = steadyStroke(a, b, 0.5);
    PointerFilter f({Mode::Adaptive, 2.5});
    const std::vector<Point> steadyRead = stroke(f, steady);
    std::size_t setOff = 1;
    while (distance(steady[setOff], steady[0]) < f.settings().radius) ++setOff;
    for (std::size_t i = setOff; i < steady.size(); ++i) {
        EXPECT_EQ(steadyRead[i].x, steady[i].x) << "report " << i;
        EXPECT_EQ(steadyRead[i].y, steady[i].y) << "report " << i;
    }

    const double len = distance(a, b);
    const Point across{-(b.y - a.y) / len, (b.x - a.x) / len};
    std::vector<Point> trembling;
    for (int ms = 0; ms <= 1000; ++ms) {
        const double tau = ms / 1000.0;
        const double s = 10 * std::pow(tau, 3) - 15 * std::pow(tau, 4) + 6 * std::pow(tau, 5);
        const double wobble = 1.0 * std::sin(2 * kPi * 8 * ms / 1000.0 + 0.5);
        const Point p{std::floor(a.x + (b.x - a.x) * s + across.x * wobble),
                      std::floor(a.y + (b.y - a.y) * s + across.y * wobble)};
        if (trembling.empty() || p.x != trembling.back().x || p.y != trembling.back().y)
            trembling.push_back(p);
    }
    const int rawTurns = turnsBack(trembling, true) + turnsBack(trembling, false);
    ASSERT_GE(rawTurns, 10);
    PointerFilter g({Mode::Adaptive, 2.5}), travel({Mode::Travel, 2.5});
    auto turnsRead = [&](PointerFilter& filter) {
        std::vector<Point> read = stroke(filter, trembling);
        read.pop_back();  // the release is the raw end
        return turnsBack(read, true) + turnsBack(read, false);
    };
    const int adaptiveTurns = turnsRead(g), travelTurns = turnsRead(travel);
    EXPECT_LE(adaptiveTurns, travelTurns);
    EXPECT_LE(adaptiveTurns * 2, rawTurns) << adaptiveTurns << " of " << rawTurns << " turns";
    const std::vector<Point> read = stroke(g, trembling);
    EXPECT_EQ(read.back().x, trembling.back().x);
    EXPECT_EQ(read.back().y, trembling.back().y);
}

// Whole pixels written as "x,y x,y ...".
std::vector<Point> recorded(const char* text) {
    std::vector<Point> out;
    int x = 0, y = 0, used = 0;
    while (std::sscanf(text, " %d,%d%n", &x, &y, &used) == 2) {
        out.push_back({static_cast<double>(x), static_cast<double>(y)});
        text += used;
    }
    return out;
}

// Two steady strokes as the benchmark's model hand drew them (bench/pointer_hand.cpp; a mouse at
// 1000 Hz, one report per change), and the same hand trembling along the first.
// - A stroke down whose x steps over to 254, back to 253 for eight reports, and over again: two
//   turns of x within 12 reports. Taken for a tremor, the travel held its steps aside.
// - A curve whose x stands at 276 while y runs on for ten reports, then comes round to 275: a
//   turn after the axis stood still. Held as a tremor's first swing, the curve was cut.
// The filter passes both as they came once the hand has set off; the filter that called two
// turns within 12 reports a tremor and held every turn did not. The trembling stroke turns its
// x back again and again; the position read takes at most half of those turns.
const char* const kWaveringStroke =
    "248,200 249,200 249,201 249,202 250,202 250,203 250,204 251,204 251,205 252,206 252,207 "
    "253,207 253,208 253,209 253,210 253,211 253,212 253,213 253,214 253,215 253,216 253,217 "
    "253,218 253,219 254,219 254,220 254,221 254,222 254,223 254,224 254,225 254,226 254,227 "
    "254,228 254,229 254,230 254,231 254,232 254,233 254,234 254,235 254,236 254,237 254,238 "
    "253,238 253,239 253,240 253,241 253,242 253,243 253,244 253,245 253,246 254,246 254,247 "
    "254,248 254,249 254,250 254,251 254,252 254,253 254,254 254,255 254,256 254,257 255,258 "
    "255,259 255,260 255,261 256,261 256,262 256,263 256,264 257,265 257,266 257,267 257,268 "
    "258,268 258,269";
const char* const kComingRound =
    "272,172 273,172 274,172 274,173 275,173 276,174 276,175 276,176 276,177 276,178 276,179 "
    "276,180 276,181 276,182 276,183 276,184 276,185 275,185 275,186 275,187 275,188";
const char* const kWaveringTrembling =
    "248,201 248,200 249,200 249,201 250,201 250,202 250,203 251,203 251,204 251,205 252,205 "
    "252,206 252,207 252,208 252,209 252,210 252,211 252,212 252,213 252,214 252,215 252,216 "
    "253,216 253,217 253,218 253,219 253,220 253,221 253,222 253,223 254,223 254,224 254,225 "
    "254,226 254,227 254,228 254,229 254,230 255,230 255,231 255,232 255,233 254,234 254,235 "
    "254,236 254,237 254,238 254,239 254,240 253,240 253,241 253,242 254,242 254,243 254,244 "
    "254,245 254,246 254,247 254,248 254,249 254,250 254,251 254,252 254,253 254,254 254,255 "
    "254,256 254,257 254,258 255,258 255,259 255,260 255,261 256,261 256,262 256,263 256,264 "
    "257,264 257,265 257,266 258,266 258,267 258,268 258,269 257,269 257,268";

TEST(PointerFilter, ASteadyWaverOrCurvePassesAsItCame) {
    // The filter before: a second turn within 12 reports showed a tremor, every turn was held.
    const pointer_filter::Settings before{Mode::Adaptive, 2.5, 12, 96, 2.2, 12, 1 << 20};
    for (const char* text : {kWaveringStroke, kComingRound}) {
        const std::vector<Point> raw = recorded(text);
        ASSERT_GT(raw.size(), 20u);
        PointerFilter f, old(before);
        const std::vector<Point> read = stroke(f, raw), oldRead = stroke(old, raw);
        std::size_t setOff = 1;
        while (distance(raw[setOff], raw[0]) < f.settings().radius) ++setOff;
        int oldAltered = 0;
        for (std::size_t i = setOff; i < raw.size(); ++i) {
            EXPECT_TRUE(read[i].x == raw[i].x && read[i].y == raw[i].y) << text << ": " << i;
            oldAltered += oldRead[i].x != raw[i].x || oldRead[i].y != raw[i].y;
        }
        EXPECT_GT(oldAltered, 0) << text;
    }
    const std::vector<Point> trembling = recorded(kWaveringTrembling);
    ASSERT_GT(trembling.size(), 80u);
    const int rawTurns = turnsBack(trembling, true) + turnsBack(trembling, false);
    ASSERT_GE(rawTurns, 5);
    PointerFilter f, old(before);
    auto turnsRead = [&](PointerFilter& filter) {
        std::vector<Point> read = stroke(filter, trembling);
        read.pop_back();  // the release is the raw end
        return turnsBack(read, true) + turnsBack(read, false);
    };
    const int turns = turnsRead(f);
    EXPECT_LE(turns * 2, rawTurns) << turns << " of " << rawTurns << " turns";
    EXPECT_LE(turns, turnsRead(old));
}

TEST(PointerFilter, PlaceAndPressTakeThePositionAsItIs) {
    // The program moving the pointer, and a pen put down elsewhere, leave no trail to catch up.
    PointerFilter f;
    f.place({10, 10});
    f.move({11.2, 10});
    EXPECT_EQ(f.position().x, 10);
    f.place({400, 300});
    EXPECT_EQ(f.position().x, 400);
    EXPECT_EQ(f.position().y, 300);
    EXPECT_EQ(f.raw().x, 400);
    f.press({50.5, 60.5});
    EXPECT_EQ(f.position().x, 50.5);
    EXPECT_EQ(f.position().y, 60.5);
}

}  // namespace
