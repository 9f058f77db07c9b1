// Judging one stroke (measuring a 400-point trace against a 39-point model, wiping it,
// accepting or rejecting it) and painting a whole character on the canvas.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/compare.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"

namespace {

// Times the judging of a stroke with and without a canvas around it, and the painting of a
// character. The two judging benchmarks work on the synthetic stroke of Fixture; the painting one
// needs the data set and is skipped without it. Both canvas benchmarks call startGraphics first
// and fill strokeBuffer, which they share, before their timed loops.
ScriptedHost machine;

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count; the flag keeps later calls from resetting the state and opening the graphics again.
void startGraphics() {
    static bool started = false;
    if (started) return;
    started = true;
    resetProgramState();
    resetMouseServices();
    setHost(&machine);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

// A winding model of 39 points about 10 cells apart across the bitmap, with corners, and a
// trace of 400 adjacent cells that follows it with a wobble.
struct Fixture {
    StrokeRecord model;
    std::vector<int16_t> tx, ty;
    Fixture() {
        clearStrokeRecord(model);
        for (int i = 0; i < 39; ++i) {
            // Three rows of 13 points, the middle one shifted right by 4: i = 14 gives x = 4 + 4 +
            // 4 = 12 and y = 8 + 20 + 0 = 28.
            const int x = 4 + (i % 13) * 4 + (i / 13 % 2 == 0 ? 0 : 4);
            const int y = 8 + (i / 13) * 20 + (i % 2) * 3;
            model.pathX[i] = static_cast<uint8_t>(x);
            model.pathY[i] = static_cast<uint8_t>(y);
        }
        tx.push_back(model.pathX[0] + 6);
        ty.push_back(model.pathY[0] + 6);
        for (int i = 1; i < 39 && tx.size() < 400; ++i) {
            const int gx = model.pathX[i] + 6, gy = model.pathY[i] + 6 + (i % 3 == 0 ? 1 : 0);
            while ((tx.back() != gx || ty.back() != gy) && tx.size() < 400) {
                // Each pass moves at most one cell per axis, so from (10, 14) to the target (14,
                // 17) it takes three diagonal steps and one level one.
                tx.push_back(static_cast<int16_t>(tx.back() + (gx > tx.back()) - (gx < tx.back())));
                ty.push_back(static_cast<int16_t>(ty.back() + (gy > ty.back()) - (gy < ty.back())));
            }
        }
        // Back and forth along the last row until the trace holds 400 points.
        int dir = 1;
        while (tx.size() < 400) {
            // Keeps x within 6 ... 69: at 69 the next step would give 70, so dir flips and 68 is
            // appended.
            if (tx.back() + dir < 6 || tx.back() + dir > 69) dir = -dir;
            tx.push_back(static_cast<int16_t>(tx.back() + dir));
            ty.push_back(ty.back());
        }
    }
};

void BM_CompareAndAccept(benchmark::State& state) {
    startGraphics();
    static Fixture f;
    strokeBuffer[0] = f.model;
    CharacterCanvas canvas;
    canvas.moveTo(240, 160);
    canvas.setStrokeCount(1);
    canvas.show();
    StrokeMetrics m;
    uint16_t mask = 0;
    for (auto _ : state) {
        // Every pass starts from the same full trace, so the clearing and the 400 appends count in
        // the measured time.
        canvas.trace().clear();
        for (int k = 0; k < 400; ++k) canvas.trace().append(f.tx[k], f.ty[k]);
        benchmark::DoNotOptimize(compareStroke(canvas, m));
        benchmark::DoNotOptimize(acceptStroke(canvas, m, mask));
    }
    state.counters["rms"] = m.rms;
    state.counters["failMask"] = mask;
}
BENCHMARK(BM_CompareAndAccept)->Unit(benchmark::kMicrosecond);

void BM_MeasureOnly(benchmark::State& state) {
    static Fixture f;
    std::vector<int16_t> mx, my;
    for (int i = 0; i < 39; ++i) {
        // The same shift of 6 that Fixture gives the trace, so that both lie in the same
        // coordinates.
        mx.push_back(static_cast<int16_t>(f.model.pathX[i] + 6));
        my.push_back(static_cast<int16_t>(f.model.pathY[i] + 6));
    }
    StrokeMetrics m;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            measureStroke(f.tx.data(), f.ty.data(), 400, mx.data(), my.data(), 39, m));
    }
}
BENCHMARK(BM_MeasureOnly)->Unit(benchmark::kMicrosecond);

// The character of the data set with the most traditional strokes, painted stroke by stroke
// without pauses.
void BM_AnimateFullCharacter(benchmark::State& state) {
    startGraphics();
    // Evaluated on the first call only; the files stay open for the later ones.
    static bool opened = ::chdir(HANVELO_DATA_DIR) == 0 && openDataFiles();
    if (!opened) {
        state.SkipWithError("no data set in " HANVELO_DATA_DIR);
        return;
    }
    const int records = characterFileLength() / kCharacterRecordSize;
    int best = 0, bestCount = 0;
    for (int r = 0; r < records; ++r) {
        readRecord(r);
        if (currentRecord.traditionalStrokeCount > bestCount) {
            best = r;
            bestCount = currentRecord.traditionalStrokeCount;
        }
    }
    // The search leaves the last record in currentRecord, so the chosen one is read again before
    // its strokes are loaded.
    readRecord(best);
    simplifiedMode = 0;
    const int16_t count = loadCharacterStrokes();
    CharacterCanvas canvas;
    canvas.moveTo(240, 160);
    canvas.setStrokeCount(count);
    canvas.show();
    for (auto _ : state) {
        canvas.restart();
        for (int k = 0; k < count; ++k) canvas.animateNextStroke(0);
    }
    state.counters["strokes"] = count;
}
BENCHMARK(BM_AnimateFullCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
