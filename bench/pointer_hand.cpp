// How a learner's hand fares through the window host's pointer conditioning: every stroke of
// the data set, drawn by a model hand at several mouse report rates, sent into the real
// window host as SDL events (relative motion in mickeys, left button down and up), captured by
// the program's stroke capture and judged by its comparison and acceptance, as in the
// exercises. Run under Xvfb (pointer_hand.sh): the host needs a window in relative mode.
//
//   bench_pointer_hand [FILTER] [--touch] [--direct] [--records N] [--every K]
//                      [--rates 125,500,1000]
//   FILTER: raw | hysteresis:R | travel:R | leash:R | adaptive:R[:SPAN:WINDOW:HOLD:QUICK:STILL]
//           (in the host, R in logical pixels; default: what the host uses)
//           oneeuro:MINCUTOFF:BETA (1 euro filter on the reports before the host, host raw)
//           frame (host raw, the program reading the pointer once a 60 Hz frame)
//   --touch: a finger on a touch screen instead of the mouse, its positions as the screen
//            reports them (fractions of the window), in a window at twice the picture's size
//   --every K: only every K-th character record (a quicker look)
//   --direct: the mouse's reports go through the filter and the capture's joining of cells
//            here instead of through the window host (see directAttempt): the same figures,
//            some 20 times quicker, for screening a filter on every record; it also counts
//            the steady traces whose cells the filter changes
//   HAND_DUMP=1 in the environment: the reports (in pixels) of every trembling right stroke
//            rejected and of every steady attempt whose verdict the filter changes, each with
//            [the position the filter reads | the travel's] where the two differ;
//            HAND_DUMP=N (a number a dump printed after STEADY): both hands of that attempt
//
// The hand model, in screen pixels (a cell of the writing square is 2 pixels):
// - The stroke's median (its model path through the centres of its cells) is swept with a
//   minimum-jerk profile between corners (turns of 40 degrees or more), each part taking
//   0.1 s plus its length at a speed of 100 ... 200 px/s; the hand rests 40 ... 120 ms at each
//   corner, 30 ... 80 ms after the press and before the release.
// - The hand places the stroke imprecisely: turned by up to 5 degrees, scaled by 0.9 ... 1.1
//   about its centre and moved by an offset of sigma 1 cell in each axis; it starts up to 1
//   cell late along the path and runs up to 1.5 cells past its end.
// - Every attempt is drawn twice by the same hand: steady, and trembling: a slow drift of
//   0.25 ... 1 cell at 1 ... 2.5 Hz and a tremor of 0.1 ... 0.5 cell at 6 ... 10 Hz, each a
//   swing along a direction of its own, with a phase of its own, added to the steady sweep.
// - The mouse reports at 125, 500 or 1000 Hz, the hand's position counted in whole mickeys
//   (one a pixel at the default speed); a report with no motion is not sent.
// - What the hand draws, against the stroke due: the due stroke (right); reversed; the next
//   and the previous stroke of the character; the due stroke mirrored left to right about its
//   centre, where the mirror image differs from the stroke; the same-numbered stroke of the
//   character before, moved so that both strokes' boxes share their centre, where it differs
//   from the due one; the first half of the due stroke; a stroke with a corner drawn straight
//   from its start to its end; a stroke with two corners or more with one of them left out
//   (where the result differs); the due stroke with an extra fold at its end (4 ... 8 cells back
//   at a turn of 90 ... 150 degrees). Two paths differ when, each cut into 32 equal steps,
//   their points lie 2 cells apart or more on average.
// Every attempt's hand is drawn from a seed made of the stroke, the category and the rate, so
// every filter meets the same hands. Each steady attempt is sent a second time with the host's
// positions raw: the share of steady verdicts that the filter leaves as they are. The release
// cell: the share of traces whose last cell is the cell of the hand's last position (traces
// that end inside the writing square). Lag: the mean distance between the position read and
// the hand's true position over all reports of right strokes (trembling), and between the last
// captured position and the true position at the release.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/capture.h"
#include "evaluation/compare.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/pointer_filter.h"
#include "platform/sdl/sdl_host.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kCell = 2.0;
constexpr int kLeft = 200, kTop = 150;

SdlHost sdl;

struct P {
    double x, y;
};
struct Sample {
    double t;  // seconds from the press
    P p;
};

double dist(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// --- The hand -------------------------------------------------------------------------------

struct Hand {
    double rotate = 0, scale = 1, offX = 0, offY = 0;
    double lateStart = 0, overshoot = 0;
    double speed = 150;
    double restStart = 0.05, restEnd = 0.05;
    std::vector<double> cornerRest;
    double driftA = 0, driftF = 0, driftPh = 0, driftDir = 0;
    double tremA = 0, tremF = 0, tremPh = 0, tremDir = 0;
};

Hand drawHand(std::mt19937& rng) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::normal_distribution<double> offset(0, kCell);
    Hand h;
    h.speed = u(100, 200);
    h.restStart = u(0.03, 0.08);
    h.restEnd = u(0.03, 0.08);
    for (int i = 0; i < 40; ++i) h.cornerRest.push_back(u(0.04, 0.12));
    h.rotate = u(-5, 5) * kPi / 180;
    h.scale = u(0.9, 1.1);
    h.offX = offset(rng);
    h.offY = offset(rng);
    h.lateStart = u(0, 1) * kCell;
    h.overshoot = u(0, 1.5) * kCell;
    h.driftA = u(0.25, 1) * kCell;
    h.driftF = u(1, 2.5);
    h.driftPh = u(0, 2 * kPi);
    h.driftDir = u(0, kPi);
    h.tremA = u(0.1, 0.5) * kCell;
    h.tremF = u(6, 10);
    h.tremPh = u(0, 2 * kPi);
    h.tremDir = u(0, kPi);
    return h;
}

// The path as the hand means to draw it: turned, scaled, moved, started late, overshot.
std::vector<P> intendedPath(std::vector<P> path, const Hand& h) {
    if (path.empty()) return path;
    P c{0, 0};
    for (const P& p : path) c = {c.x + p.x, c.y + p.y};
    c = {c.x / path.size(), c.y / path.size()};
    const double cs = std::cos(h.rotate) * h.scale, sn = std::sin(h.rotate) * h.scale;
    for (P& p : path) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        p = {c.x + cs * dx - sn * dy + h.offX, c.y + sn * dx + cs * dy + h.offY};
    }
    if (path.size() >= 2) {
        // Late start: the first lateStart pixels of the path are skipped.
        double skip = h.lateStart;
        while (path.size() >= 2 && skip > 0) {
            const double len = dist(path[0], path[1]);
            if (len > skip) {
                path[0] = {path[0].x + (path[1].x - path[0].x) * skip / len,
                           path[0].y + (path[1].y - path[0].y) * skip / len};
                break;
            }
            skip -= len;
            path.erase(path.begin());
        }
        const P a = path[path.size() - 2], b = path.back();
        const double len = dist(a, b);
        if (len > 0)
            path.push_back(
                {b.x + (b.x - a.x) * h.overshoot / len, b.y + (b.y - a.y) * h.overshoot / len});
    }
    return path;
}

// Indices of the path's corners: the ends and the points where it turns 40 degrees or more.
std::vector<std::size_t> corners(const std::vector<P>& path) {
    std::vector<std::size_t> c{0};
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const double a1 = std::atan2(path[i].y - path[i - 1].y, path[i].x - path[i - 1].x);
        const double a2 = std::atan2(path[i + 1].y - path[i].y, path[i + 1].x - path[i].x);
        double turn = std::fabs(a2 - a1);
        if (turn > kPi) turn = 2 * kPi - turn;
        if (turn >= 40 * kPi / 180) c.push_back(i);
    }
    if (path.size() > 1) c.push_back(path.size() - 1);
    return c;
}

// The point at arc length s along path[from ... to].
P along(const std::vector<P>& path, std::size_t from, std::size_t to, double s) {
    for (std::size_t i = from; i < to; ++i) {
        const double len = dist(path[i], path[i + 1]);
        if (s <= len || i + 1 == to) {
            const double f = len > 0 ? std::min(s / len, 1.0) : 0;
            return {path[i].x + (path[i + 1].x - path[i].x) * f,
                    path[i].y + (path[i + 1].y - path[i].y) * f};
        }
        s -= len;
    }
    return path[to];
}

// The hand's true position over time, reported at rate Hz; the first sample is the press, the
// last the release. The steady hand is the same hand without its drift and tremor.
std::vector<Sample> sweep(const std::vector<P>& modelPath, const Hand& h, double rate,
                          bool trembling) {
    const std::vector<P> path = intendedPath(modelPath, h);
    const std::vector<std::size_t> c = corners(path);
    // The timeline: rests and sweeps.
    struct Part {
        double start, length;
        std::size_t from, to;  // to == from: a rest at path[from]
        double arc;
    };
    std::vector<Part> parts;
    double t = 0;
    parts.push_back({t, h.restStart, 0, 0, 0});
    t += h.restStart;
    for (std::size_t k = 0; k + 1 < c.size(); ++k) {
        double arc = 0;
        for (std::size_t i = c[k]; i < c[k + 1]; ++i) arc += dist(path[i], path[i + 1]);
        const double len = 0.1 + arc / h.speed;
        parts.push_back({t, len, c[k], c[k + 1], arc});
        t += len;
        const double rest = k + 2 < c.size() ? h.cornerRest[k % h.cornerRest.size()] : h.restEnd;
        parts.push_back({t, rest, c[k + 1], c[k + 1], 0});
        t += rest;
    }
    const double total = t;
    auto at = [&](double time) {
        P p = path.back();
        for (const Part& part : parts) {
            if (time > part.start + part.length) continue;
            if (part.from == part.to) {
                p = path[part.from];
            } else {
                const double tau = std::clamp((time - part.start) / part.length, 0.0, 1.0);
                const double s = part.arc * (10 * std::pow(tau, 3) - 15 * std::pow(tau, 4) +
                                             6 * std::pow(tau, 5));
                p = along(path, part.from, part.to, s);
            }
            break;
        }
        if (trembling) {
            const double drift = h.driftA * std::sin(2 * kPi * h.driftF * time + h.driftPh);
            const double tremor = h.tremA * std::sin(2 * kPi * h.tremF * time + h.tremPh);
            p.x += drift * std::cos(h.driftDir) + tremor * std::cos(h.tremDir);
            p.y += drift * std::sin(h.driftDir) + tremor * std::sin(h.tremDir);
        }
        return p;
    };
    std::vector<Sample> out;
    const int n = static_cast<int>(std::ceil(total * rate));
    for (int i = 0; i <= n; ++i) {
        const double time = std::min(i / rate, total);
        out.push_back({time, at(time)});
    }
    return out;
}

// --- The 1 euro filter (Casiez, Roussel, Vogel, CHI 2012), for comparison ---------------------

struct LowPass {
    bool primed = false;
    double y = 0;
    double filter(double x, double alpha) {
        y = primed ? alpha * x + (1 - alpha) * y : x;
        primed = true;
        return y;
    }
};
double alphaFor(double cutoff, double dt) {
    const double tau = 1.0 / (2 * kPi * cutoff);
    return 1.0 / (1.0 + tau / dt);
}
void oneEuro(std::vector<Sample>& s, double minCutoff, double beta) {
    LowPass x[2], dx[2];
    for (std::size_t i = 0; i < s.size(); ++i) {
        double* v[2] = {&s[i].p.x, &s[i].p.y};
        const double dt = i == 0 ? 1.0 / 1000 : std::max(s[i].t - s[i - 1].t, 1e-4);
        for (int a = 0; a < 2; ++a) {
            const double prev = x[a].primed ? x[a].y : *v[a];
            const double speed = dx[a].filter((*v[a] - prev) / dt, alphaFor(1.0, dt));
            *v[a] = x[a].filter(*v[a], alphaFor(minCutoff + beta * std::fabs(speed), dt));
        }
    }
}

// --- Driving the host -------------------------------------------------------------------------

struct Options {
    pointer_filter::Settings host;
    bool euro = false;
    double euroCutoff = 1.0, euroBeta = 0.01;
    bool perFrame = false;
    bool touch = false;
    bool direct = false;
    int records = -1;
    int every = 1;
    std::vector<double> rates{125, 500, 1000};
    std::string name = "host default";
};

Options options;
CharacterCanvas canvas;

struct Lag {
    double sum = 0;
    long count = 0;
    double releaseSum = 0, releaseMax = 0;
    long releases = 0;
};

struct Outcome {
    bool accepted = false;
    uint16_t failMask = 0;
    int cells = 0;
    bool releaseInside = false;  // the hand let go inside the writing square
    bool endsAtRelease = false;  // and the trace's last cell is the cell where it let go
};

// Judges the trace on the canvas, after noting where it ends against the release pixel.
Outcome judged(int releaseX, int releaseY) {
    Outcome o;
    const Trace& trace = canvas.trace();
    o.cells = trace.size();
    if (releaseX >= canvas.x1 && releaseX <= canvas.x2 - 1 && releaseY >= canvas.y1 &&
        releaseY <= canvas.y2 - 1 && !trace.empty() && !trace.full()) {
        o.releaseInside = true;
        const TraceCell end = trace.point(trace.size() - 1);
        o.endsAtRelease = end.x == (releaseX - canvas.x1) / canvas.cellSize &&
                          end.y == (releaseY - canvas.y1) / canvas.cellSize;
    }
    StrokeMetrics metrics;
    uint16_t failMask = 0;
    if (compareStroke(canvas, metrics)) o.accepted = acceptStroke(canvas, metrics, failMask);
    o.failMask = failMask;
    return o;
}

// After the button went up, the program's capture loop runs on while it still reads the
// button held; then its loop polls on (a pass of the exercise reads the pointer a dozen
// times) until the next stroke begins.
void captureToRelease() {
    do {
        captureTracePoint(canvas);
    } while (mouseAnyDown());
    for (int i = 0; i < 80; ++i) mouseAnyDown();
}

void noteLag(Lag* lag, const P& truth) {
    if (lag == nullptr) return;
    int16_t rx = 0, ry = 0;
    mouseGetPosition(rx, ry);
    lag->sum += dist({rx + 0.5, ry + 0.5}, truth);
    ++lag->count;
}

void noteReleaseLag(Lag* lag, const P& truth) {
    if (lag == nullptr) return;
    int16_t rx = 0, ry = 0;
    mouseGetPosition(rx, ry);
    const double d = dist({rx + 0.5, ry + 0.5}, truth);
    lag->releaseSum += d;
    lag->releaseMax = std::max(lag->releaseMax, d);
    ++lag->releases;
}

// The same with a finger: the screen reports the position as a fraction of the window, so
// the host sees it between pixels.
Outcome touchAttempt(const std::vector<Sample>& samples, const std::vector<Sample>& truth,
                     Lag* lag) {
    using Touch = SdlProbe::Touch;
    auto at = [](Touch phase, P p) {
        SdlProbe::touch(phase, static_cast<float>(p.x / kScreenWidth),
                        static_cast<float>(p.y / kScreenHeight));
    };
    at(Touch::Down, samples[0].p);
    captureTracePoint(canvas);
    double nextFrame = 1.0 / 60;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        at(Touch::Move, samples[i].p);
        if (options.perFrame) {
            if (samples[i].t < nextFrame) continue;
            while (nextFrame <= samples[i].t) nextFrame += 1.0 / 60;
        }
        captureTracePoint(canvas);
        noteLag(lag, truth[i].p);
    }
    captureTracePoint(canvas);
    noteReleaseLag(lag, truth.back().p);
    at(Touch::Up, samples.back().p);
    captureToRelease();
    // The finger's last position, as the host maps it from the window's pixels.
    const P end = samples.back().p;
    return judged(static_cast<int>(std::floor(end.x)), static_cast<int>(std::floor(end.y)));
}

// --direct: the same attempt without the window host: the reports go through a filter of the
// host's settings here, the positions read become the trace's cells as the capture joins them
// (a line of cells from the last cell to the new one, along the longer axis), the raw release
// position is read last (the release sample), and the trace is measured and judged as the
// exercise does. Some 20 times quicker; it gives the window host's figures to the digit (the
// host's positions here are whole pixels), so that a filter can be screened on every record.
pointer_filter::Settings current;

std::vector<int> directCells;  // the cells of the last trace --direct judged

Outcome directAttempt(const std::vector<Sample>& samples, const std::vector<Sample>& truth,
                      Lag* lag) {
    auto pixel = [](double v) { return std::floor(v); };
    Trace trace;
    trace.clear();
    auto read = [&](pointer_filter::Point p) {
        const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
        if (px < canvas.x1 || px > canvas.x2 - 1 || py < canvas.y1 || py > canvas.y2 - 1) return;
        if (trace.full()) return;
        const int cx = (px - canvas.x1) / canvas.cellSize, cy = (py - canvas.y1) / canvas.cellSize;
        if (trace.empty()) {
            trace.begin(static_cast<int16_t>(cx), static_cast<int16_t>(cy));
            return;
        }
        const TraceCell last = trace.lastCell();
        if (cx == last.x && cy == last.y) return;
        forEachCellOfLine(last.x, last.y, cx, cy, [&trace](int x, int y) {
            trace.append(static_cast<int16_t>(x), static_cast<int16_t>(y));
        });
        trace.setLastCell(static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    };
    auto note = [&](double& sum, pointer_filter::Point p, const P& t) {
        const double d = dist({p.x + 0.5, p.y + 0.5}, t);
        sum += d;
        return d;
    };
    pointer_filter::PointerFilter f(current);
    pointer_filter::Point at{pixel(samples[0].p.x), pixel(samples[0].p.y)};
    f.place(at);
    f.press(at);
    read(f.position());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const pointer_filter::Point q{pixel(samples[i].p.x), pixel(samples[i].p.y)};
        if (q.x == at.x && q.y == at.y) continue;
        at = q;
        f.move(q);
        read(f.position());
        if (lag != nullptr) {
            note(lag->sum, f.position(), truth[i].p);
            ++lag->count;
        }
    }
    if (lag != nullptr) {
        const double d = note(lag->releaseSum, f.position(), truth.back().p);
        lag->releaseMax = std::max(lag->releaseMax, d);
        ++lag->releases;
    }
    read(at);  // the release sample
    directCells.clear();
    for (int k = 0; k < trace.size(); ++k)
        directCells.push_back(trace.point(k).x * 1000 + trace.point(k).y);
    Outcome o;
    o.cells = trace.size();
    const int rx = static_cast<int>(at.x), ry = static_cast<int>(at.y);
    if (rx >= canvas.x1 && rx <= canvas.x2 - 1 && ry >= canvas.y1 && ry <= canvas.y2 - 1 &&
        !trace.empty() && !trace.full()) {
        o.releaseInside = true;
        const TraceCell end = trace.point(trace.size() - 1);
        o.endsAtRelease = end.x == (rx - canvas.x1) / canvas.cellSize &&
                          end.y == (ry - canvas.y1) / canvas.cellSize;
    }
    if (trace.empty()) return o;
    const StrokeRecord& stroke = strokeBuffer[static_cast<std::size_t>(canvas.strokesDone())];
    const int m = pathPointCount(stroke);
    int16_t modelX[40], modelY[40];
    for (int i = 0; i < m && i < 40; ++i) {
        modelX[i] = static_cast<int16_t>(stroke.pathX[i] + canvas.marginCells);
        modelY[i] = static_cast<int16_t>(stroke.pathY[i] + canvas.marginCells);
    }
    StrokeMetrics metrics;
    if (!measureStroke(trace.xs(), trace.ys(), trace.size(), modelX, modelY, m, metrics))
        metrics = StrokeMetrics{};
    o.accepted = judgeStroke(metrics, canvas.strokesDone() == 0, o.failMask);
    return o;
}

// Sends one attempt through the host and judges it against the stroke due on the canvas.
Outcome attempt(std::vector<Sample> samples, Lag* lag) {
    const std::vector<Sample> truth = samples;
    if (options.euro) oneEuro(samples, options.euroCutoff, options.euroBeta);
    auto pixel = [](double v) { return static_cast<int>(std::floor(v)); };
    if (options.touch) return touchAttempt(samples, truth, lag);
    if (options.direct) return directAttempt(samples, truth, lag);
    int cx = pixel(samples[0].p.x), cy = pixel(samples[0].p.y);
    mouseSetPosition(static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    SdlProbe::pressLeftButton(true);
    captureTracePoint(canvas);
    double nextFrame = 1.0 / 60;
    bool pending = false;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const int nx = pixel(samples[i].p.x), ny = pixel(samples[i].p.y);
        if (nx != cx || ny != cy) {
            SdlProbe::movePointer(nx - cx, ny - cy);
            cx = nx;
            cy = ny;
            pending = true;
        }
        if (!pending) continue;
        if (options.perFrame) {
            if (samples[i].t < nextFrame) continue;
            while (nextFrame <= samples[i].t) nextFrame += 1.0 / 60;
        }
        pending = false;
        captureTracePoint(canvas);
        noteLag(lag, truth[i].p);
    }
    if (pending) captureTracePoint(canvas);
    noteReleaseLag(lag, truth.back().p);
    SdlProbe::pressLeftButton(false);
    captureToRelease();
    return judged(cx, cy);
}

// --- What the hand draws ----------------------------------------------------------------------

enum Kind {
    Right,
    Reversed,
    Next,
    Previous,
    Mirrored,
    OtherCharacter,
    HalfLength,
    StraightCorner,
    CornerMissing,
    Fold,
    kKinds
};
const char* const kKindNames[kKinds] = {
    "right",           "reversed",    "next stroke",     "previous stroke", "mirrored",
    "other character", "half length", "straight corner", "corner missing",  "extra fold"};

std::vector<P> pathPixels(const StrokeRecord& s) {
    std::vector<P> p;
    for (int i = 0; i < pathPointCount(s); ++i)
        p.push_back({kLeft + kCell * (s.pathX[i] + 6) + 1, kTop + kCell * (s.pathY[i] + 6) + 1});
    return p;
}

double arcLength(const std::vector<P>& path) {
    double arc = 0;
    for (std::size_t i = 1; i < path.size(); ++i) arc += dist(path[i - 1], path[i]);
    return arc;
}

// The point at arc length s along the whole path.
P at(const std::vector<P>& path, double s) {
    return path.size() == 1 ? path[0] : along(path, 0, path.size() - 1, s);
}

// Two paths differ when, each cut into 32 equal steps, their points lie 2 cells apart or more
// on average.
bool differ(const std::vector<P>& a, const std::vector<P>& b) {
    constexpr int kSteps = 32;
    const double la = arcLength(a), lb = arcLength(b);
    double sum = 0;
    for (int i = 0; i <= kSteps; ++i) sum += dist(at(a, la * i / kSteps), at(b, lb * i / kSteps));
    return sum / (kSteps + 1) >= 2 * kCell;
}

P boxCentre(const std::vector<P>& path) {
    P lo = path[0], hi = path[0];
    for (const P& p : path) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

std::vector<P> mirrored(std::vector<P> path) {
    double cx = 0;
    for (const P& p : path) cx += p.x;
    cx /= static_cast<double>(path.size());
    for (P& p : path) p.x = 2 * cx - p.x;
    return path;
}

// path moved so that its box has the centre of the box of like.
std::vector<P> centredOn(std::vector<P> path, const std::vector<P>& like) {
    const P from = boxCentre(path), to = boxCentre(like);
    for (P& p : path) p = {p.x + to.x - from.x, p.y + to.y - from.y};
    return path;
}

std::vector<P> firstHalf(const std::vector<P>& path) {
    const double half = arcLength(path) / 2;
    std::vector<P> out{path[0]};
    double s = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double len = dist(path[i - 1], path[i]);
        if (s + len >= half) {
            out.push_back(at(path, half));
            break;
        }
        s += len;
        out.push_back(path[i]);
    }
    return out;
}

// The path with the corner c (an index of corners(), not an end) left out: straight from the
// corner before to the corner after.
std::vector<P> withoutCorner(const std::vector<P>& path, const std::vector<std::size_t>& c,
                             std::size_t k) {
    std::vector<P> out(path.begin(), path.begin() + static_cast<long>(c[k - 1]) + 1);
    out.insert(out.end(), path.begin() + static_cast<long>(c[k + 1]), path.end());
    return out;
}

std::vector<P> folded(std::vector<P> path, std::mt19937& rng) {
    if (path.size() < 2) return path;
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    const P a = path[path.size() - 2], b = path.back();
    const double heading = std::atan2(b.y - a.y, b.x - a.x);
    const double turn = u(90, 150) * kPi / 180 * (u(0, 1) < 0.5 ? -1 : 1);
    const double len = u(4, 8) * kCell;
    path.push_back({b.x + len * std::cos(heading + turn), b.y + len * std::sin(heading + turn)});
    return path;
}

// --- Tallies ----------------------------------------------------------------------------------

struct Tally {
    long tried = 0, accepted = 0;
    long failed[5] = {};  // rejections failing position, length, direction, shape, corners
    long cells = 0;
    long releaseInside = 0, endsAtRelease = 0;
    void add(const Outcome& o) {
        ++tried;
        accepted += o.accepted;
        cells += o.cells;
        releaseInside += o.releaseInside;
        endsAtRelease += o.endsAtRelease;
        for (int b = 0; b < 5; ++b) failed[b] += (o.failMask >> b) & 1;
    }
    double percent() const { return tried == 0 ? 0 : 100.0 * accepted / tried; }
};

constexpr int kSteady = 0, kTrembling = 1;
Tally tallies[kKinds][3][2];
long steadyAsRaw[3] = {}, steadyTried[3] = {}, steadyCellsChanged[3] = {};
Lag lags[3];
long strokes = 0;

void dump(const char* what, unsigned seed, const Outcome& o, const std::vector<Sample>& shaky) {
    // The reports as pixels, each with the position a filter of the host's settings reads
    // (a dot where it is the report itself).
    pointer_filter::PointerFilter f(options.host);
    auto px = [](const P& p) { return pointer_filter::Point{std::floor(p.x), std::floor(p.y)}; };
    pointer_filter::PointerFilter t({pointer_filter::Mode::Travel, 2.5});
    f.press(px(shaky[0].p));
    t.press(px(shaky[0].p));
    std::printf("%s %u mask %x:", what, seed, o.failMask);
    pointer_filter::Point last = px(shaky[0].p);
    for (std::size_t i = 1; i < shaky.size(); ++i) {
        const pointer_filter::Point q = px(shaky[i].p);
        if (q.x == last.x && q.y == last.y) continue;
        last = q;
        f.move(q);
        t.move(q);
        const pointer_filter::Point s = f.position(), u = t.position();
        if (s.x == u.x && s.y == u.y)
            std::printf(" %.0f,%.0f", q.x, q.y);
        else
            std::printf(" %.0f,%.0f[%.0f,%.0f|%.0f,%.0f]", q.x, q.y, s.x, s.y, u.x, u.y);
    }
    std::printf("\n");
}

void run(Kind kind, std::size_t r, unsigned seed, const std::vector<P>& path) {
    const double rate = options.rates[r];
    std::mt19937 rng(seed);
    const Hand h = drawHand(rng);
    const Outcome steady = attempt(sweep(path, h, rate, false), nullptr);
    tallies[kind][r][kSteady].add(steady);
    const std::vector<int> steadyCells = directCells;
    const std::vector<Sample> shaky = sweep(path, h, rate, true);
    const Outcome trembling = attempt(shaky, kind == Right ? &lags[r] : nullptr);
    tallies[kind][r][kTrembling].add(trembling);
    const char* dumping = std::getenv("HAND_DUMP");
    if (kind == Right && !trembling.accepted && dumping != nullptr)
        dump("FAIL", seed, trembling, shaky);
    if (dumping != nullptr && std::strtoul(dumping, nullptr, 10) == seed * 16u + kind) {
        dump("STEADY", seed * 16 + kind, steady, sweep(path, h, rate, false));
        dump("TREMBLING", seed * 16 + kind, trembling, shaky);
    }
    // The steady attempt once more with the host's positions raw.
    sdl.setPointerFilter(current = {pointer_filter::Mode::Raw, 0});
    const Outcome raw = attempt(sweep(path, h, rate, false), nullptr);
    sdl.setPointerFilter(current = options.host);
    ++steadyTried[r];
    steadyAsRaw[r] += raw.accepted == steady.accepted;
    steadyCellsChanged[r] += options.direct && directCells != steadyCells;
    if (raw.accepted != steady.accepted && dumping != nullptr)
        dump(steady.accepted ? "STEADY+" : "STEADY-", seed * 16 + kind, steady,
             sweep(path, h, rate, false));
}

void judgeForm(int record, StrokeFile file, int32_t offset, int count,
               std::vector<std::vector<P>>& before) {
    if (count <= 0) return;
    loadStrokeRecords(file, offset, count);
    count = std::min(count, kStrokeSlots);
    std::vector<std::vector<P>> paths;
    for (int k = 0; k < count; ++k) paths.push_back(pathPixels(strokeBuffer[k]));
    canvas.hide();
    canvas.setStrokeCount(static_cast<int16_t>(count));
    canvas.show();
    for (int k = 0; k < count; ++k) {
        ++strokes;
        const std::vector<P>& due = paths[k];
        if (due.empty()) {
            canvas.animateNextStroke(0);
            continue;
        }
        const std::vector<std::size_t> c = corners(due);
        for (std::size_t r = 0; r < options.rates.size(); ++r) {
            auto seed = [&](int kind) {
                return static_cast<unsigned>(record * 7919 + file * 104729 + k * 131 + kind * 17 +
                                             static_cast<int>(r) * 3 + 1);
            };
            auto go = [&](Kind kind, const std::vector<P>& path) {
                run(kind, r, seed(kind), path);
            };
            go(Right, due);
            go(Reversed, {due.rbegin(), due.rend()});
            if (k + 1 < count && !paths[k + 1].empty()) go(Next, paths[k + 1]);
            if (k > 0 && !paths[k - 1].empty()) go(Previous, paths[k - 1]);
            const std::vector<P> mirror = mirrored(due);
            if (differ(mirror, due)) go(Mirrored, mirror);
            if (!before.empty() && !before[k % before.size()].empty()) {
                const std::vector<P> other = centredOn(before[k % before.size()], due);
                if (differ(other, due)) go(OtherCharacter, other);
            }
            if (due.size() >= 2) go(HalfLength, firstHalf(due));
            if (c.size() >= 3) {
                const std::vector<P> straight{due.front(), due.back()};
                if (differ(straight, due)) go(StraightCorner, straight);
            }
            if (c.size() >= 4) {
                std::mt19937 pick(seed(200));
                const std::size_t left = 1 + pick() % (c.size() - 2);
                const std::vector<P> cut = withoutCorner(due, c, left);
                if (differ(cut, due)) go(CornerMissing, cut);
            }
            std::mt19937 foldRng(seed(100));
            go(Fold, folded(due, foldRng));
        }
        canvas.animateNextStroke(0);
    }
    before = paths;
}

bool parseOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--records" && i + 1 < argc) {
            options.records = std::atoi(argv[++i]);
        } else if (a == "--every" && i + 1 < argc) {
            options.every = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--rates" && i + 1 < argc) {
            options.rates.clear();
            for (char* tok = std::strtok(argv[++i], ","); tok != nullptr;
                 tok = std::strtok(nullptr, ","))
                options.rates.push_back(std::atof(tok));
            if (options.rates.empty() || options.rates.size() > 3) return false;
        } else if (a == "raw") {
            options.host = {pointer_filter::Mode::Raw, 0};
            options.name = a;
        } else if (a.rfind("hysteresis:", 0) == 0) {
            options.host = {pointer_filter::Mode::Hysteresis, std::atof(a.c_str() + 11)};
            options.name = a;
        } else if (a.rfind("travel:", 0) == 0) {
            options.host = {pointer_filter::Mode::Travel, std::atof(a.c_str() + 7)};
            options.name = a;
        } else if (a.rfind("adaptive:", 0) == 0) {
            options.host = {pointer_filter::Mode::Adaptive, 2.5};
            std::sscanf(a.c_str() + 9, "%lf:%d:%d:%lf:%d:%d", &options.host.radius,
                        &options.host.span, &options.host.window, &options.host.turnHold,
                        &options.host.quick, &options.host.still);
            options.name = a;
        } else if (a.rfind("leash:", 0) == 0) {
            options.host = {pointer_filter::Mode::Leash, std::atof(a.c_str() + 6)};
            options.name = a;
        } else if (a.rfind("oneeuro", 0) == 0) {
            options.host = {pointer_filter::Mode::Raw, 0};
            options.euro = true;
            if (a.size() > 8)
                std::sscanf(a.c_str() + 8, "%lf:%lf", &options.euroCutoff, &options.euroBeta);
            options.name = a;
        } else if (a == "--direct") {
            options.direct = true;
        } else if (a == "--touch") {
            options.touch = true;
        } else if (a == "frame") {
            options.host = {pointer_filter::Mode::Raw, 0};
            options.perFrame = true;
            options.name = a;
        } else {
            return false;
        }
    }
    return true;
}

void printRow(const char* name, const std::function<void(std::size_t, int)>& cell) {
    std::printf("%-17s", name);
    for (std::size_t r = 0; r < options.rates.size(); ++r) {
        std::printf("  ");
        for (int hand : {kSteady, kTrembling}) cell(r, hand);
    }
}

void printTable() {
    std::printf("%-17s", "accepted");
    for (double rate : options.rates) std::printf("  %5.0f Hz: steady trembl.", rate);
    std::printf("\n");
    for (int k = 0; k < kKinds; ++k) {
        printRow(kKindNames[k], [&](std::size_t r, int hand) {
            std::printf(" %6.2f %%", tallies[k][r][hand].percent());
        });
        std::printf("   (%ld each)\n", tallies[k][0][kSteady].tried);
    }
    printRow("release cell", [&](std::size_t r, int hand) {
        long inside = 0, ends = 0;
        for (const auto& t : tallies) {
            inside += t[r][hand].releaseInside;
            ends += t[r][hand].endsAtRelease;
        }
        std::printf(" %6.2f %%", inside == 0 ? 0 : 100.0 * ends / inside);
    });
    std::printf("   (traces ending where the hand let go)\n");
    printRow("cells, right", [&](std::size_t r, int hand) {
        const Tally& t = tallies[Right][r][hand];
        std::printf(" %8.1f", t.tried == 0 ? 0 : static_cast<double>(t.cells) / t.tried);
    });
    std::printf("\n");
    printRow("cells, fold", [&](std::size_t r, int hand) {
        const Tally& t = tallies[Fold][r][hand];
        std::printf(" %8.1f", t.tried == 0 ? 0 : static_cast<double>(t.cells) / t.tried);
    });
    std::printf("\n%-17s", "steady as raw");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("  %17.2f %%", steadyTried[r] ? 100.0 * steadyAsRaw[r] / steadyTried[r] : 0);
    std::printf("   (steady verdicts the filter leaves as they are)\n%-17s", "  changed");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("  %17ld  ", steadyTried[r] - steadyAsRaw[r]);
    std::printf("   (of %ld steady attempts)\n", steadyTried[0]);
    if (options.direct) {
        std::printf("%-17s", "  traces changed");
        for (std::size_t r = 0; r < options.rates.size(); ++r)
            std::printf("  %17ld  ", steadyCellsChanged[r]);
        std::printf("   (steady traces whose cells the filter changes)\n");
    }
    std::printf("right strokes rejected for (position length direction shape corners):\n");
    for (std::size_t r = 0; r < options.rates.size(); ++r) {
        for (int hand : {kSteady, kTrembling}) {
            const Tally& t = tallies[Right][r][hand];
            std::printf("  %4.0f Hz %-9s %ld %ld %ld %ld %ld of %ld rejected\n", options.rates[r],
                        hand == kSteady ? "steady:" : "trembl.:", t.failed[0], t.failed[1],
                        t.failed[2], t.failed[3], t.failed[4], t.tried - t.accepted);
        }
    }
    std::printf("%-17s", "mean lag");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("  %9.2f px", lags[r].count ? lags[r].sum / lags[r].count : 0);
    std::printf("   (trembling hand, right strokes)\n%-17s", "lag at release");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("  %9.2f px", lags[r].releases ? lags[r].releaseSum / lags[r].releases : 0);
    std::printf("\n%-17s", "  worst");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("  %9.2f px", lags[r].releaseMax);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv)) {
        std::puts(
            "usage: bench_pointer_hand "
            "[raw|hysteresis:R|travel:R|leash:R|adaptive:R[:SPAN:WINDOW:HOLD:QUICK:STILL]|"
            "oneeuro[:MINCUTOFF:BETA]|frame] [--touch] [--direct] [--records N] [--every K]"
            " [--rates A,B,C]");
        return 2;
    }
    setHost(&sdl);
    resetProgramState();
    resetMouseServices();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        std::printf("graphics error: %s\n", grapherrormsg(graphresult()));
        return 1;
    }
    if (!options.touch && !sdl.pointerCaptured()) {
        std::puts("the window host has no relative mouse mode here (run it under Xvfb)");
        return 1;
    }
    sdl.setPointerFilter(current = options.host);
    setMouseSensitivity(mouseSensitivity);  // the program's default: a mickey a pixel
    if (::chdir(HANVELO_DATA_DIR) != 0 || !openDataFiles()) {
        std::printf("no data files in %s\n", HANVELO_DATA_DIR);
        return 1;
    }
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    canvas.moveTo(kLeft, kTop);
    mouseShow();
    const auto t0 = std::chrono::steady_clock::now();
    int records = characterFileLength() / kCharacterRecordSize;
    if (options.records >= 0) records = std::min(records, options.records);
    std::vector<std::vector<P>> beforeTrad, beforeSimp;
    for (int r = 0; r < records; r += options.every) {
        if (readRecord(r) != 1) continue;
        judgeForm(r, TraditionalStrokeFile, currentRecord.traditionalStrokeOffset,
                  currentRecord.traditionalStrokeCount, beforeTrad);
        judgeForm(r, SimplifiedStrokeFile, currentRecord.simplifiedStrokeOffset,
                  currentRecord.simplifiedStrokeCount, beforeSimp);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    closeDataFiles();
    std::printf("filter %s%s: %ld strokes of %d records, %.0f s\n", options.name.c_str(),
                options.touch ? " (touch)" : "", strokes, records, seconds);
    printTable();
    closegraph();
    return 0;
}
