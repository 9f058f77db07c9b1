// How a learner's hand fares through the window host's pointer conditioning: every stroke of
// the data set, drawn by a model hand at several mouse report rates, sent into the real
// window host as SDL events (relative motion in mickeys, left button down and up), captured by
// the program's stroke capture and judged by its comparison and acceptance, as in the
// exercises. Run under Xvfb (pointer_hand.sh): the host needs a window in relative mode.
//
//   bench_pointer_hand [FILTER] [--touch] [--records N] [--rates 125,500,1000]
//   FILTER: raw | hysteresis:R | leash:R (in the host, R in logical pixels; default
//           hysteresis:1.5, what the host uses)
//           oneeuro:MINCUTOFF:BETA (1 euro filter on the reports before the host, host raw)
//           frame (host raw, the program reading the pointer once a 60 Hz frame)
//   --touch: a finger on a touch screen instead of the mouse, its positions as the screen
//            reports them (fractions of the window), in a window at twice the picture's size
//
// The hand model, in screen pixels (a cell of the writing square is 2 pixels):
// - The stroke's median (its model path through the centres of its cells) is swept with a
//   minimum-jerk profile between corners (turns of 40 degrees or more), each part taking
//   0.1 s plus its length at a speed of 100 ... 200 px/s; the hand rests 40 ... 120 ms at each
//   corner, 30 ... 80 ms after the press and before the release.
// - Trembling hand: the whole stroke turned by up to 5 degrees, scaled by 0.9 ... 1.1 about its
//   centre and moved by an offset of sigma 1 cell in each axis; it starts up to 1 cell late
//   along the path and runs up to 1.5 cells past its end; a slow drift of 0.25 ... 1 cell at
//   1 ... 2.5 Hz and a tremor of 0.1 ... 0.5 cell at 6 ... 10 Hz, each a swing along a
//   direction of its own, with a phase of its own. Clean hand: the sweep alone.
// - The mouse reports at 125, 500 or 1000 Hz, the hand's position counted in whole mickeys
//   (one a pixel at the default speed); a report with no motion is not sent.
// - Wrong strokes, with the trembling hand and once more with the clean one: the due stroke
// reversed; the next stroke, the
//   previous stroke, the same-numbered stroke of the character before, in place of the due
//   one; the due stroke mirrored left to right about its centre; the due stroke with an extra
//   fold at its end (4 ... 8 cells back at a turn of 90 ... 150 degrees).
// Every attempt's hand is drawn from a seed made of the stroke and the attempt, so every filter
// meets the same hands. Lag: the mean distance between the position read and the hand's true
// position over all reports of right strokes, and the distance between the last captured
// position and the true position at the release; "release exact" counts releases after which
// the program reads the raw position.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    bool trembling = false;
    double rotate = 0, scale = 1, offX = 0, offY = 0;
    double lateStart = 0, overshoot = 0;
    double speed = 150;
    double restStart = 0.05, restEnd = 0.05;
    std::vector<double> cornerRest;
    double driftA = 0, driftF = 0, driftPh = 0, driftDir = 0;
    double tremA = 0, tremF = 0, tremPh = 0, tremDir = 0;
};

Hand drawHand(std::mt19937& rng, bool trembling) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::normal_distribution<double> offset(0, kCell);
    Hand h;
    h.trembling = trembling;
    h.speed = u(100, 200);
    h.restStart = u(0.03, 0.08);
    h.restEnd = u(0.03, 0.08);
    for (int i = 0; i < 40; ++i) h.cornerRest.push_back(u(0.04, 0.12));
    if (!trembling) return h;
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
    if (!h.trembling || path.empty()) return path;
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
// last the release.
std::vector<Sample> sweep(const std::vector<P>& modelPath, const Hand& h, double rate) {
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
        if (h.trembling) {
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
    int records = -1;
    std::vector<double> rates{125, 500, 1000};
    std::string name = "hysteresis:1.5";
};

Options options;
CharacterCanvas canvas;

struct Lag {
    double sum = 0;
    long count = 0;
    double releaseSum = 0, releaseMax = 0;
    long releases = 0, exact = 0;
};

struct Outcome {
    bool accepted = false;
    uint16_t failMask = 0;
};

Outcome judged() {
    Outcome o;
    StrokeMetrics metrics;
    uint16_t failMask = 0;
    if (compareStroke(canvas, metrics)) o.accepted = acceptStroke(canvas, metrics, failMask);
    o.failMask = failMask;
    return o;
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
    int16_t rx = 0, ry = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        at(Touch::Move, samples[i].p);
        if (options.perFrame) {
            if (samples[i].t < nextFrame) continue;
            while (nextFrame <= samples[i].t) nextFrame += 1.0 / 60;
        }
        captureTracePoint(canvas);
        if (lag != nullptr) {
            mouseGetPosition(rx, ry);
            lag->sum += dist({rx + 0.5, ry + 0.5}, truth[i].p);
            ++lag->count;
        }
    }
    captureTracePoint(canvas);
    mouseGetPosition(rx, ry);
    const P lastRead{rx + 0.5, ry + 0.5};
    at(Touch::Up, samples.back().p);
    captureTracePoint(canvas);
    mouseGetPosition(rx, ry);
    if (lag != nullptr) {
        const double d = dist(lastRead, truth.back().p);
        lag->releaseSum += d;
        lag->releaseMax = std::max(lag->releaseMax, d);
        ++lag->releases;
        // The finger's last position, as the host maps it from the window's pixels.
        const P end = samples.back().p;
        if (rx == std::floor(end.x) && ry == std::floor(end.y)) ++lag->exact;
    }
    return judged();
}

// Sends one attempt through the host and judges it against the stroke due on the canvas.
Outcome attempt(std::vector<Sample> samples, Lag* lag) {
    const std::vector<Sample> truth = samples;
    if (options.euro) oneEuro(samples, options.euroCutoff, options.euroBeta);
    auto pixel = [](double v) { return static_cast<int>(std::floor(v)); };
    if (options.touch) return touchAttempt(samples, truth, lag);
    int cx = pixel(samples[0].p.x), cy = pixel(samples[0].p.y);
    mouseSetPosition(static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    SdlProbe::pressLeftButton(true);
    captureTracePoint(canvas);
    double nextFrame = 1.0 / 60;
    bool pending = false;
    int16_t rx = 0, ry = 0;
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
        if (lag != nullptr) {
            mouseGetPosition(rx, ry);
            lag->sum += dist({rx + 0.5, ry + 0.5}, truth[i].p);
            ++lag->count;
        }
    }
    if (pending) captureTracePoint(canvas);
    mouseGetPosition(rx, ry);
    const P lastRead{rx + 0.5, ry + 0.5};
    SdlProbe::pressLeftButton(false);
    captureTracePoint(canvas);
    mouseGetPosition(rx, ry);
    if (lag != nullptr) {
        const double d = dist(lastRead, truth.back().p);
        lag->releaseSum += d;
        lag->releaseMax = std::max(lag->releaseMax, d);
        ++lag->releases;
        if (rx == cx && ry == cy) ++lag->exact;
    }
    return judged();
}

struct Tally {
    long tried = 0, accepted = 0;
    long failed[5] = {};  // rejections failing position, length, direction, shape, corners
    void add(const Outcome& o) {
        ++tried;
        accepted += o.accepted;
        for (int b = 0; b < 5; ++b) failed[b] += (o.failMask >> b) & 1;
    }
    double percent() const { return tried == 0 ? 0 : 100.0 * accepted / tried; }
};

enum Kind { Clean, Trembling, Reversed, Next, Previous, Mirrored, OtherCharacter, Fold, kKinds };
const char* const kKindNames[kKinds] = {"right, clean",    "right, trembling", "reversed",
                                        "next stroke",     "previous stroke",  "mirrored",
                                        "other character", "extra fold"};

std::vector<P> pathPixels(const StrokeRecord& s) {
    std::vector<P> p;
    for (int i = 0; i < pathPointCount(s); ++i)
        p.push_back({kLeft + kCell * (s.pathX[i] + 6) + 1, kTop + kCell * (s.pathY[i] + 6) + 1});
    return p;
}

std::vector<P> mirrored(std::vector<P> path) {
    double cx = 0;
    for (const P& p : path) cx += p.x;
    cx /= static_cast<double>(path.size());
    for (P& p : path) p.x = 2 * cx - p.x;
    return path;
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

Tally tallies[kKinds][3];
Tally steadyWrong[kKinds][3];  // the wrong strokes once more, with the clean hand
Lag lags[3];
long strokes = 0;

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
        if (paths[k].empty()) {
            canvas.animateNextStroke(0);
            continue;
        }
        for (std::size_t r = 0; r < options.rates.size(); ++r) {
            const double rate = options.rates[r];
            auto rngFor = [&](int kind) {
                return std::mt19937(static_cast<unsigned>(record * 7919 + file * 104729 + k * 131 +
                                                          kind * 17 + r * 3 + 1));
            };
            auto run = [&](Kind kind, const std::vector<P>& path, bool trembling, Lag* lag) {
                std::mt19937 rng = rngFor(kind);
                const Hand h = drawHand(rng, trembling);
                tallies[kind][r].add(attempt(sweep(path, h, rate), lag));
                if (kind < Reversed) return;
                std::mt19937 steadyRng = rngFor(kind);
                steadyWrong[kind][r].add(
                    attempt(sweep(path, drawHand(steadyRng, false), rate), nullptr));
            };
            run(Clean, paths[k], false, nullptr);
            run(Trembling, paths[k], true, &lags[r]);
            run(Reversed, {paths[k].rbegin(), paths[k].rend()}, true, nullptr);
            if (k + 1 < count && !paths[k + 1].empty()) run(Next, paths[k + 1], true, nullptr);
            if (k > 0 && !paths[k - 1].empty()) run(Previous, paths[k - 1], true, nullptr);
            run(Mirrored, mirrored(paths[k]), true, nullptr);
            if (!before.empty() && !before[k % before.size()].empty())
                run(OtherCharacter, before[k % before.size()], true, nullptr);
            std::mt19937 foldRng = rngFor(100);
            run(Fold, folded(paths[k], foldRng), true, nullptr);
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
        } else if (a.rfind("leash:", 0) == 0) {
            options.host = {pointer_filter::Mode::Leash, std::atof(a.c_str() + 6)};
            options.name = a;
        } else if (a.rfind("oneeuro", 0) == 0) {
            options.host = {pointer_filter::Mode::Raw, 0};
            options.euro = true;
            if (a.size() > 8)
                std::sscanf(a.c_str() + 8, "%lf:%lf", &options.euroCutoff, &options.euroBeta);
            options.name = a;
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

}  // namespace

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv)) {
        std::puts(
            "usage: bench_pointer_hand [raw|hysteresis:R|leash:R|oneeuro[:MINCUTOFF:BETA]|frame]"
            " [--records N] [--rates A,B,C]");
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
    sdl.setPointerFilter(options.host);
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
    for (int r = 0; r < records; ++r) {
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
    std::printf("%-18s", "accepted");
    for (double rate : options.rates) std::printf(" %9.0f Hz", rate);
    std::printf("\n");
    for (int k = 0; k < kKinds; ++k) {
        std::printf("%-18s", kKindNames[k]);
        for (std::size_t r = 0; r < options.rates.size(); ++r)
            std::printf("   %7.2f %%", tallies[k][r].percent());
        std::printf("   (%ld each)\n", tallies[k][0].tried);
    }
    std::puts("wrong strokes, clean hand:");
    for (int k = Reversed; k < kKinds; ++k) {
        std::printf("%-18s", kKindNames[k]);
        for (std::size_t r = 0; r < options.rates.size(); ++r)
            std::printf("   %7.2f %%", steadyWrong[k][r].percent());
        std::printf("\n");
    }
    std::printf(
        "right strokes rejected for (trembling hand; position length direction shape "
        "corners):\n");
    for (std::size_t r = 0; r < options.rates.size(); ++r) {
        const Tally& t = tallies[Trembling][r];
        std::printf("  %4.0f Hz: %ld %ld %ld %ld %ld of %ld rejected\n", options.rates[r],
                    t.failed[0], t.failed[1], t.failed[2], t.failed[3], t.failed[4],
                    t.tried - t.accepted);
    }
    std::printf("%-18s", "mean lag");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("   %6.2f px", lags[r].count ? lags[r].sum / lags[r].count : 0);
    std::printf("\n%-18s", "lag at release");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("   %6.2f px", lags[r].releases ? lags[r].releaseSum / lags[r].releases : 0);
    std::printf("\n%-18s", "  worst");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("   %6.2f px", lags[r].releaseMax);
    std::printf("\n%-18s", "release exact");
    for (std::size_t r = 0; r < options.rates.size(); ++r)
        std::printf("   %7.2f %%", lags[r].releases ? 100.0 * lags[r].exact / lags[r].releases : 0);
    std::printf("\n");
    closegraph();
    return 0;
}
