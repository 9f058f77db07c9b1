// Stroke capture: one sample of the pointer extends the trace of a canvas by a gap-free line of
// cells, painted as it grows, up to 400 points.
#pragma once

#include <functional>

class CharacterCanvas;

void captureTracePoint(CharacterCanvas& canvas);

// The integer line of cells from (lx, ly), excluded, to (cx, cy), included, each handed to
// `cell` in order: the cells that join two samples of a trace.
void forEachCellOfLine(int lx, int ly, int cx, int cy, const std::function<void(int, int)>& cell);
