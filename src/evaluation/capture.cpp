#include "evaluation/capture.h"

#include <cstdlib>

#include "drawing/canvas.h"
#include "input/mouse.h"
#include "platform/graphics.h"

TraceCell lastTraceCell = {0, 0};

namespace {
// Paints a cell of the trace and stores it while there is room.
void emitCell(CharacterCanvas& canvas, int x, int y) {
    canvas.plotCell(static_cast<int16_t>(x), static_cast<int16_t>(y), false);
    if (canvas.pointCount < CharacterCanvas::kMaxTracePoints) {
        canvas.traceX[canvas.pointCount] = static_cast<int16_t>(x);
        canvas.traceY[canvas.pointCount] = static_cast<int16_t>(y);
        ++canvas.pointCount;
    }
}

// The integer line of cells from (lx, ly), excluded, to (cx, cy), included. The walk steps
// one cell at a time along the longer axis (along x when both are equal) and moves along the
// other axis when the error term e says so.
void joinCells(CharacterCanvas& canvas, int lx, int ly, int cx, int cy) {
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
        emitCell(canvas, wx, wy);
    } while (major != majorEnd);
}
}  // namespace

void captureTracePoint(CharacterCanvas& canvas) {
    int16_t px = 0, py = 0;
    mouseGetPosition(px, py);
    if (!mouseAnyDown()) return;
    // The right column and the bottom row of the canvas belong to no cell of their own.
    if (px < canvas.x1 || px > canvas.x2 - 1 || py < canvas.y1 || py > canvas.y2 - 1) return;
    if (canvas.pointCount >= CharacterCanvas::kMaxTracePoints) return;

    const int cx = (px - canvas.x1) / canvas.cellSize;
    const int cy = (py - canvas.y1) / canvas.cellSize;
    setfillstyle(SOLID_FILL, BLACK);

    if (canvas.pointCount == 0) {
        // The picture before the trace, which the comparison puts back to wipe it.
        mouseHide();
        canvas.saveTracePicture();
        canvas.plotCell(static_cast<int16_t>(cx), static_cast<int16_t>(cy), false);
        canvas.traceX[0] = static_cast<int16_t>(cx);
        canvas.traceY[0] = static_cast<int16_t>(cy);
        canvas.pointCount = 1;
        lastTraceCell = {static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
        mouseShow();
        return;
    }

    if (cx == lastTraceCell.x && cy == lastTraceCell.y) return;
    mouseHide();
    joinCells(canvas, lastTraceCell.x, lastTraceCell.y, cx, cy);
    lastTraceCell = {static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
    mouseShow();
}
