// The 151 x 151 writing square: light-grey guide grid in a black frame, the model strokes
// painted cell by cell in animated sweeps, and the learner's trace while it is drawn.
#pragma once

#include <cstdint>

#include "drawing/trace.h"
#include "widgets/region.h"

enum class SweepOrder { Rising, Columns, DownRight, DownLeft, Rows };

// The order in which a stroke from (x0, y0) to (xl, yl) is painted.
SweepOrder chooseSweepOrder(int x0, int y0, int xl, int yl);

// The 4 096 bitmap cells in the order a sweep visits them, each as y * 64 + x.
const uint16_t* sweepCells(SweepOrder order);

// Paints the set cells of StrokeBuffer slot k one pixel each, cell (x, y) at (left + x,
// top + y); clear cells stay untouched, a slot outside the buffer paints nothing.
void drawStrokeBitmap(int k, int left, int top, int colour);

class CharacterCanvas : public ScreenRegion {
  public:
    CharacterCanvas();
    void show() override;
    void setStrokeCount(int16_t n) { strokeCount = n; }
    int16_t strokesDone() const { return strokesDone_; }
    bool hasTrace() const { return !trace_.empty(); }
    Trace& trace() { return trace_; }
    const Trace& trace() const { return trace_; }
    void restart();
    void removeGuideLines();
    void removeFrame();
    void plotCell(int16_t cx, int16_t cy, bool smooth);
    void smoothCell(int16_t x, int16_t y);
    void animateNextStroke(int delayMs);

    // The picture under a trace: saved into saveBuffer when a trace begins, put back to wipe
    // it. The callers hide the pointer around them.
    void saveTracePicture() { saveBackground(); }
    void restoreTracePicture() { restoreBackground(); }

    int16_t marginCells = 6;
    int16_t strokeCount = 0;
    int16_t cellSize = 2;
    int16_t firstGuide = 49;
    int16_t secondGuide = 99;

  private:
    int16_t strokesDone_ = 0;
    Trace trace_;
};
