#include "evaluation/capture.h"

#include <cstdlib>

#include "drawing/canvas.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"

namespace {
// Paints a cell of the trace and stores it while there is room.
void emitCell(CharacterCanvas& canvas, int x, int y) {
    canvas.plotCell(static_cast<int16_t>(x), static_cast<int16_t>(y), false);
    canvas.trace().append(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Paints and stores the cells from (lx, ly), excluded, to (cx, cy), included.
void joinCells(CharacterCanvas& canvas, int lx, int ly, int cx, int cy) {
    forEachCellOfLine(lx, ly, cx, cy, [&canvas](int x, int y) { emitCell(canvas, x, y); });
}
}  // namespace

// The walk steps one cell at a time along the longer axis (along x when both are equal) and
// moves along the other axis when the error term e says so.
void forEachCellOfLine(int lx, int ly, int cx, int cy, const std::function<void(int, int)>& cell) {
    const int DX = std::abs(cx - lx);
    const int DY = std::abs(cy - ly);
    const bool steep = DY > DX;
    int wx = lx, wy = ly;
    int& major = steep ? wy : wx;
    int& minor = steep ? wx : wy;
    const int majorEnd = steep ? cy : cx;
    const int dMajor = steep ? DY : DX, dMinor = steep ? DX : DY;
    const int sMajor = (steep ? cy > ly : cx > lx) ? 1 : -1;
    const int sMinor = (steep ? cx > lx : cy > ly) ? 1 : -1;
    int e = 2 * dMinor - dMajor;
    do {
        major += sMajor;
        if (e >= 0) {
            minor += sMinor;
            e += 2 * (dMinor - dMajor);
        } else {
            e += 2 * dMinor;
        }
        cell(wx, wy);
    } while (major != majorEnd);
}

void captureTracePoint(CharacterCanvas& canvas) {
    int16_t px = 0, py = 0;
    mouseGetPosition(px, py);
    if (!mouseAnyDown()) return;
    // The right column and the bottom row of the canvas belong to no cell of their own.
    if (px < canvas.x1 || px > canvas.x2 - 1 || py < canvas.y1 || py > canvas.y2 - 1) return;
    Trace& trace = canvas.trace();
    if (trace.full()) return;

    const int cx = (px - canvas.x1) / canvas.cellSize;
    const int cy = (py - canvas.y1) / canvas.cellSize;
    setfillstyle(SOLID_FILL, BLACK);

    const auto cellX = static_cast<int16_t>(cx), cellY = static_cast<int16_t>(cy);
    if (trace.empty()) {
        // The picture before the trace, which the comparison puts back to wipe it.
        mouseHide();
        canvas.saveTracePicture();
        canvas.plotCell(cellX, cellY, false);
        trace.begin(cellX, cellY);
        mouseShow();
        return;
    }

    const TraceCell last = trace.lastCell();
    if (cellX == last.x && cellY == last.y) return;
    mouseHide();
    joinCells(canvas, last.x, last.y, cx, cy);
    trace.setLastCell(cellX, cellY);
    mouseShow();
}
