#include "evaluation/compare.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "input/mouse.h"

namespace {
constexpr int kMaxTrace = Trace::kMaxPoints;
constexpr int kMaxModel = 40;
constexpr int kFarAway = 20000;  // start of every nearest-point search
constexpr int kTraceSpan = 6;    // trace points are adjacent cells
constexpr int kModelSpan = 2;    // model points are the vertices of a polyline
constexpr int kCoordinateLimit = 1000;

struct Point {
    int x, y;
};

int squaredDistance(Point a, Point b) {
    const int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double pointDistance(Point a, Point b) {
    return std::sqrt(static_cast<double>(squaredDistance(a, b)));
}

// Direction of the screen vector a -> b (y downward).
double directionOf(Point a, Point b) {
    return strokeDirection(-(b.y - a.y), b.x - a.x);
}

// Whole degrees of the turn between two directions, brought into -180 ... 180.
int turnBetween(double before, double after) {
    int turn = static_cast<int>(after - before);  // truncated toward zero
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    return turn;
}

// Turning angle at every point that has `span` neighbours on both sides; the others keep 0.
void turningAngles(const Point* p, int count, int span, int* turn) {
    for (int k = 0; k < count; ++k) turn[k] = 0;
    if (count <= 2 * span) return;
    // dir[k] is the direction from point k to point k + span; each serves two turns.
    double dir[kMaxTrace];
    for (int k = 0; k + span < count; ++k) dir[k] = directionOf(p[k], p[k + span]);
    for (int k = span; k < count - span; ++k) turn[k] = turnBetween(dir[k - span], dir[k]);
}

// Keeps only the strongest turn of each bend of the model: a turn weaker than its successor is
// dropped on the way forward, then one weaker than its predecessor on the way back.
void thinModelTurns(int* turn, int m) {
    for (int i = 2; i <= m - 4; ++i)
        if (std::abs(turn[i]) < std::abs(turn[i + 1])) turn[i] = 0;
    for (int i = m - 3; i >= 3; --i)
        if (std::abs(turn[i]) < std::abs(turn[i - 1])) turn[i] = 0;
}

// The two one-sided mean squared nearest-point distances, model to trace (A) and trace to
// model (B), each distance capped at 20000. One pass over all pairs serves both.
void meanNearest(const Point* model, int m, const Point* trace, int n, float& A, float& B) {
    // The model's coordinates apart and padded to the full 40 with points far outside (their
    // distances never count), so that the inner loop has a fixed length and runs in vector
    // registers.
    constexpr int kOutside = 10000;
    int mx[kMaxModel], my[kMaxModel], nearestToModel[kMaxModel];
    for (int i = 0; i < kMaxModel; ++i) {
        mx[i] = i < m ? model[i].x : kOutside;
        my[i] = i < m ? model[i].y : kOutside;
        nearestToModel[i] = kFarAway;
    }
    float sumB = 0;
    for (int j = 0; j < n; ++j) {
        const int tx = trace[j].x, ty = trace[j].y;
        int best = kFarAway;
        for (int i = 0; i < kMaxModel; ++i) {
            const int dx = mx[i] - tx, dy = my[i] - ty;
            const int d = dx * dx + dy * dy;
            best = std::min(best, d);
            nearestToModel[i] = std::min(nearestToModel[i], d);
        }
        sumB += static_cast<float>(best);
    }
    float sumA = 0;
    for (int i = 0; i < m; ++i) sumA += static_cast<float>(nearestToModel[i]);
    A = sumA / static_cast<float>(m);
    B = sumB / static_cast<float>(n);
}

// For every corner of `corners` (a turn of at least `threshold` in either sense), the nearest
// point of `partners` whose turn has the same sense and at least `partnerThreshold` is added
// to S. Returns true when the last corner examined found no partner.
bool matchCorners(const Point* corners, const int* cornerTurn, int nCorners, int threshold,
                  const Point* partners, const int* partnerTurn, int nPartners,
                  int partnerThreshold, float& S, int& K) {
    int last = 0;
    for (int a = 0; a < nCorners; ++a) {
        int sense = 0;
        if (cornerTurn[a] >= threshold) {
            sense = 1;
        } else if (cornerTurn[a] <= -threshold) {
            sense = -1;
        } else {
            continue;
        }
        last = kFarAway;
        for (int b = 0; b < nPartners; ++b) {
            const bool sameSense = sense > 0 ? partnerTurn[b] >= partnerThreshold
                                             : partnerTurn[b] <= -partnerThreshold;
            if (!sameSense) continue;
            const int d = squaredDistance(corners[a], partners[b]);
            if (d < last) last = d;
        }
        S += static_cast<float>(last);
        ++K;
    }
    return last == kFarAway;
}

// Nearest integer, halves rounded up (2.5 -> 3, -2.5 -> -2).
int roundHalfUp(float v) {
    const double f = std::floor(static_cast<double>(v));
    return static_cast<int>(f) + (static_cast<double>(v) - f >= 0.5 ? 1 : 0);
}
}  // namespace

double strokeDirection(double up, double right) {
    if (up == 0 && right == 0) return 180;
    const double theta = std::atan2(up, right) * (180.0 / std::numbers::pi);
    return theta >= 90 ? theta - 90 : theta + 270;
}

bool measureStroke(const int16_t* traceX, const int16_t* traceY, int n, const int16_t* modelX,
                   const int16_t* modelY, int m, StrokeMetrics& metrics, CornerDetail* detail) {
    if (n > kMaxTrace) n = kMaxTrace;
    if (m > kMaxModel) m = kMaxModel;
    if (n <= 0 || m <= 0) return false;

    // Canvas cells and path points lie within a few hundred cells of the origin; bounding the
    // coordinates keeps every squared distance well inside 32 bits, whatever the caller passes.
    const auto bounded = [](int16_t v) {
        return std::clamp<int>(v, -kCoordinateLimit, kCoordinateLimit);
    };
    Point T[kMaxTrace], P[kMaxModel], Q[kMaxModel];
    float sumTx = 0, sumTy = 0, sumPx = 0, sumPy = 0;
    for (int j = 0; j < n; ++j) {
        T[j] = {bounded(traceX[j]), bounded(traceY[j])};
        sumTx += static_cast<float>(T[j].x);
        sumTy += static_cast<float>(T[j].y);
    }
    for (int i = 0; i < m; ++i) {
        P[i] = {bounded(modelX[i]), bounded(modelY[i])};
        sumPx += static_cast<float>(P[i].x);
        sumPy += static_cast<float>(P[i].y);
    }

    StrokeMetrics r;
    // Position: the offset between the centroids.
    r.dx = sumTx / static_cast<float>(n) - sumPx / static_cast<float>(m);
    r.dy = sumTy / static_cast<float>(n) - sumPy / static_cast<float>(m);
    r.dxy = static_cast<float>(
        std::sqrt(static_cast<double>(r.dx) * r.dx + static_cast<double>(r.dy) * r.dy));

    // Length and chord.
    float traceLength = 0, modelLength = 0;
    for (int j = 1; j < n; ++j) traceLength += static_cast<float>(pointDistance(T[j], T[j - 1]));
    for (int i = 1; i < m; ++i) modelLength += static_cast<float>(pointDistance(P[i], P[i - 1]));
    r.lengthmodel = modelLength;
    r.dlength = traceLength - modelLength;
    r.chordmodel = static_cast<float>(pointDistance(P[m - 1], P[0]));

    // Direction, first point to last; no wrap-around.
    r.ddirection = static_cast<float>(directionOf(T[0], T[n - 1])) -
                   static_cast<float>(directionOf(P[0], P[m - 1]));

    // Shape: the model laid on the trace by the rounded centroid offset.
    const int rx = roundHalfUp(r.dx), ry = roundHalfUp(r.dy);
    for (int i = 0; i < m; ++i) Q[i] = {P[i].x + rx, P[i].y + ry};
    float A = 0, B = 0;
    meanNearest(Q, m, T, n, A, B);
    r.rms = static_cast<float>(
        (std::sqrt(static_cast<double>(A)) + std::sqrt(static_cast<double>(B))) / 2);

    // Corners: the end points, each model corner against the trace's corners, each sharp trace
    // corner against the model's.
    int traceTurn[kMaxTrace], modelTurn[kMaxModel];
    turningAngles(T, n, kTraceSpan, traceTurn);
    turningAngles(Q, m, kModelSpan, modelTurn);
    thinModelTurns(modelTurn, m);
    float S = static_cast<float>(squaredDistance(Q[0], T[0])) +
              static_cast<float>(squaredDistance(Q[m - 1], T[n - 1]));
    int K = 2;
    r.cornerFlags = 0;
    if (matchCorners(Q, modelTurn, m, 60, T, traceTurn, n, 60, S, K)) r.cornerFlags |= 1;
    if (matchCorners(T, traceTurn, n, 80, Q, modelTurn, m, 30, S, K)) r.cornerFlags |= 2;
    r.rmsv = static_cast<float>(std::sqrt(static_cast<double>(S) / K));

    metrics = r;
    if (detail != nullptr) {
        for (int j = 0; j < n; ++j) detail->traceTurn[j] = traceTurn[j];
        for (int i = 0; i < m; ++i) detail->modelTurn[i] = modelTurn[i];
        detail->S = S;
        detail->K = K;
    }
    return true;
}

bool compareStroke(CharacterCanvas& canvas, StrokeMetrics& metrics) {
    const Trace& trace = canvas.trace();
    if (trace.empty()) return false;

    const int slot = canvas.strokesDone();
    int m = 0;
    int16_t modelX[kMaxModel], modelY[kMaxModel];
    if (slot >= 0 && slot < kStrokeSlots) {
        const StrokeRecord& stroke = strokeBuffer[static_cast<std::size_t>(slot)];
        m = pathPointCount(stroke);
        for (int i = 0; i < m; ++i) {
            modelX[i] = static_cast<int16_t>(stroke.pathX[i] + canvas.marginCells);
            modelY[i] = static_cast<int16_t>(stroke.pathY[i] + canvas.marginCells);
        }
    }
    if (!measureStroke(trace.xs(), trace.ys(), trace.size(), modelX, modelY, m, metrics)) {
        // No model path: nothing to measure against. Zero model length and chord make the
        // stroke fail its judging.
        metrics = StrokeMetrics{};
    }

    // Wipe the trace: the canvas as it was when the trace began.
    mouseHide();
    canvas.restoreTracePicture();
    mouseShow();
    canvas.trace().clear();
    return true;
}
