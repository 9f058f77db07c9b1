// Stroke capture: one sample of the pointer extends the trace of a canvas by a gap-free line of
// cells, painted as it grows, up to 400 points.
#pragma once

class CharacterCanvas;

void captureTracePoint(CharacterCanvas& canvas);
