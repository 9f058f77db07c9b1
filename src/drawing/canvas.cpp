#include "drawing/canvas.h"

#include <array>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics/graphics.h"

namespace {
constexpr int kCells = 64;
constexpr int kCellCount = kCells * kCells;

// The slope factor K = 2.4 is taken as the double nearest 2.4, a hair below it. For whole
// numbers a and b, K * a >= b then holds exactly when 12a > 5b, or 12a = 5b with a <= 0; and
// K * a <= b exactly when 12a < 5b, or 12a = 5b with a >= 0. So a rise of 5 over a run of 12
// does not count as steep, nor a run of 5 under a descent of 12 as flat.
bool kTimesAtLeast(int a, int b) {
    return 12 * a > 5 * b || (12 * a == 5 * b && a <= 0);
}
bool kTimesAtMost(int a, int b) {
    return 12 * a < 5 * b || (12 * a == 5 * b && a >= 0);
}

using SweepTable = std::array<uint16_t, kCellCount>;

void add(SweepTable& t, int& k, int x, int y) {
    t[k++] = static_cast<uint16_t>(y * kCells + x);
}

// The cells of diagonal c = x - y, by increasing x.
void addDiagonal(SweepTable& t, int& k, int c) {
    for (int x = c > 0 ? c : 0; x <= (c < 0 ? 63 + c : 63); ++x) add(t, k, x, x - c);
}

SweepTable buildSweep(SweepOrder order) {
    SweepTable t{};
    int k = 0;
    switch (order) {
        case SweepOrder::Rising:
            for (int c = -63; c <= 63; ++c) addDiagonal(t, k, c);
            break;
        case SweepOrder::Columns:
            for (int x = 0; x < kCells; ++x)
                for (int y = 0; y < kCells; ++y) add(t, k, x, y);
            break;
        case SweepOrder::DownRight:
            for (int s = 0; s <= 126; ++s)
                for (int x = s > 63 ? s - 63 : 0; x <= (s < 63 ? s : 63); ++x) add(t, k, x, s - x);
            break;
        case SweepOrder::DownLeft:
            for (int c = 63; c >= -63; --c) addDiagonal(t, k, c);
            break;
        case SweepOrder::Rows:
            for (int y = 0; y < kCells; ++y)
                for (int x = 0; x < kCells; ++x) add(t, k, x, y);
            break;
    }
    return t;
}

const std::array<SweepTable, 5> kSweeps = {
    buildSweep(SweepOrder::Rising), buildSweep(SweepOrder::Columns),
    buildSweep(SweepOrder::DownRight), buildSweep(SweepOrder::DownLeft),
    buildSweep(SweepOrder::Rows)};

// The eight smoothing runs around a cell: an edge with the empty side across (acrossX, acrossY),
// walked along (alongX, alongY) away from a diagonal neighbour, up to kSmoothingRunCells cells.
struct SmoothingRun {
    int acrossX, acrossY, alongX, alongY;
};
constexpr int kSmoothingRunCells = 8;
constexpr SmoothingRun kSmoothingRuns[] = {
    {0, -1, 1, 0}, {0, -1, -1, 0},  // above the cell, walking right and left
    {0, 1, 1, 0},  {0, 1, -1, 0},   // below
    {-1, 0, 0, 1}, {-1, 0, 0, -1},  // left of the cell, walking down and up
    {1, 0, 0, 1},  {1, 0, 0, -1},   // right
};

// A slot outside the stroke buffer reads as an empty stroke.
const StrokeRecord* strokeInSlot(int slot) {
    if (slot < 0 || slot >= kStrokeSlots) return nullptr;
    return &strokeBuffer[static_cast<std::size_t>(slot)];
}
}  // namespace

SweepOrder chooseSweepOrder(int x0, int y0, int xl, int yl) {
    if (y0 > yl) return kTimesAtLeast(y0 - yl, xl - x0) ? SweepOrder::Rising : SweepOrder::Columns;
    if (kTimesAtMost(yl - y0, xl - x0)) return SweepOrder::Columns;
    if (kTimesAtLeast(xl - x0, yl - y0)) return SweepOrder::DownRight;
    if (x0 > xl && kTimesAtLeast(x0 - xl, yl - y0)) return SweepOrder::DownLeft;
    return SweepOrder::Rows;
}

const uint16_t* sweepCells(SweepOrder order) {
    return kSweeps[static_cast<std::size_t>(order)].data();
}

void drawStrokeBitmap(int k, int left, int top, int colour) {
    const StrokeRecord* stroke = strokeInSlot(k);
    if (stroke == nullptr) return;
    for (int x = 0; x < kCells; ++x) {
        for (int y = 0; y < kCells; ++y) {
            if (strokeCell(*stroke, x, y)) putpixel(left + x, top + y, colour);
        }
    }
}

CharacterCanvas::CharacterCanvas() : ScreenRegion(0, 0, 150, 150) {}

void CharacterCanvas::show() {
    if (visible == 1) return;
    mouseHide();
    saveBackground();
    setcolor(LIGHTGRAY);
    line(x1 + firstGuide, y1, x1 + firstGuide, y2);
    line(x1 + secondGuide, y1, x1 + secondGuide, y2);
    line(x1, y1 + firstGuide, x2, y1 + firstGuide);
    line(x1, y1 + secondGuide, x2, y1 + secondGuide);
    setcolor(BLACK);
    rectangle(x1, y1, x2, y2);
    visible = 1;
    strokesDone_ = 0;
    mouseShow();
}

void CharacterCanvas::restart() {
    mouseHide();
    setfillstyle(SOLID_FILL, WHITE);
    bar(x1, y1, x2, y2);
    setfillstyle(SOLID_FILL, BLACK);
    visible = 0;
    show();
    mouseShow();
}

// Light-grey guide pixels become white; stroke pixels and the frame crossing the guides stay.
void CharacterCanvas::removeGuideLines() {
    mouseHide();
    for (int x = x1 + 1; x <= x2 - 1; ++x) {
        for (int y : {y1 + firstGuide, y1 + secondGuide})
            if (getpixel(x, y) == LIGHTGRAY) putpixel(x, y, WHITE);
    }
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        for (int x : {x1 + firstGuide, x1 + secondGuide})
            if (getpixel(x, y) == LIGHTGRAY) putpixel(x, y, WHITE);
    }
    mouseShow();
}

void CharacterCanvas::removeFrame() {
    mouseHide();
    setcolor(WHITE);
    rectangle(x1, y1, x2, y2);
    setcolor(BLACK);
    mouseShow();
}

void CharacterCanvas::plotCell(int16_t cx, int16_t cy, bool smooth) {
    const int left = x1 + cx * cellSize;
    const int top = y1 + cy * cellSize;
    bar(left, top, left + 1, top + 1);
    if (smooth)
        smoothCell(static_cast<int16_t>(cx - marginCells), static_cast<int16_t>(cy - marginCells));
}

// Fills half of each stair step around bitmap cell (x, y) of the current model stroke: beside
// an edge run of up to 8 cells that meets a diagonal neighbour, one pixel per cell, starting at
// the corner where the neighbour touches.
void CharacterCanvas::smoothCell(int16_t x, int16_t y) {
    const StrokeRecord* stroke = strokeInSlot(strokesDone_);
    if (stroke == nullptr) return;
    const auto B = [stroke](int u, int v) { return strokeCell(*stroke, u, v); };
    const auto inside = [](int u, int v) { return u >= 0 && u < kCells && v >= 0 && v < kCells; };
    const int s = cellSize;
    const int L = x1 + s * (x + marginCells);
    const int T = y1 + s * (y + marginCells);

    for (const SmoothingRun& run : kSmoothingRuns) {
        // The empty cell across the edge and the set diagonal neighbour behind the run's start.
        const int acrossX = x + run.acrossX, acrossY = y + run.acrossY;
        const int behindX = acrossX - run.alongX, behindY = acrossY - run.alongY;
        if (!inside(acrossX, acrossY) || !inside(behindX, behindY)) continue;
        if (B(acrossX, acrossY) || !B(behindX, behindY)) continue;
        // The first pixel: just across the edge, at the end of the cell the walk starts from.
        const int px = run.acrossX < 0   ? L - 1
                       : run.acrossX > 0 ? L + s
                       : run.alongX > 0  ? L
                                         : L + s - 1;
        const int py = run.acrossY < 0   ? T - 1
                       : run.acrossY > 0 ? T + s
                       : run.alongY > 0  ? T
                                         : T + s - 1;
        for (int k = 0; k < kSmoothingRunCells; ++k) {
            const int u = x + k * run.alongX, v = y + k * run.alongY;
            // The walk stays off the grid's last cell in the direction it goes.
            const int along = run.alongX != 0 ? u : v;
            if ((run.alongX + run.alongY > 0) ? along >= kCells - 1 : along <= 0) break;
            if (B(u + run.acrossX, v + run.acrossY) || !B(u, v)) break;
            putpixel(px + k * run.alongX, py + k * run.alongY, inkColour);
        }
    }
}

void CharacterCanvas::animateNextStroke(int delayMs) {
    if (strokesDone_ >= strokeCount) return;
    setfillstyle(SOLID_FILL, inkColour);
    mouseHide();
    if (const StrokeRecord* stroke = strokeInSlot(strokesDone_)) {
        // A stroke without path points is painted by columns; its picture is the same in any
        // order.
        const int n = pathPointCount(*stroke);
        SweepOrder order = SweepOrder::Columns;
        if (n > 0) {
            order = chooseSweepOrder(stroke->pathX[0], stroke->pathY[0], stroke->pathX[n - 1],
                                     stroke->pathY[n - 1]);
        }
        const uint16_t* cells = sweepCells(order);
        for (int k = 0; k < kCellCount; ++k) {
            const int x = cells[k] % kCells;
            const int y = cells[k] / kCells;
            if (!strokeCell(*stroke, x, y)) continue;
            plotCell(static_cast<int16_t>(x + marginCells), static_cast<int16_t>(y + marginCells),
                     true);
            if (delayMs > 0) ::delayMs(delayMs);
        }
    }
    ++strokesDone_;
    mouseShow();
}
