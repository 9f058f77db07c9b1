// Stroke acceptance by five tolerances that grow with the model's length, and the notice for a
// corner that was not drawn as a corner.
#pragma once

#include <cstdint>

#include "evaluation/compare.h"

class CharacterCanvas;

// The five tolerances for a model stroke of length L and chord c, in single precision. The
// direction tolerance needs c > 0; without a chord it is not a number and every direction
// fails it.
struct StrokeTolerances {
    float xdxy, xdlength, xddirection, xrms, xrmsv;
};
StrokeTolerances strokeTolerances(float lengthmodel, float chordmodel, bool firstStroke);

// The judging of measured metrics: bit values 1 position, 2 length, 4 direction, 8 shape,
// 16 corners, each set when its measurement does not lie strictly below its tolerance (a
// measurement that is not a number fails too). Returns true when failMask is 0.
bool judgeStroke(const StrokeMetrics& metrics, bool firstStroke, uint16_t& failMask);

// True when every measurement lies strictly below its tolerance; failMask gets the bits
// 1 position, 2 length, 4 direction, 8 shape, 16 corners. The first stroke of a character
// (strokesDone = 0) has the wider position tolerance.
bool acceptStroke(const CharacterCanvas& canvas, const StrokeMetrics& metrics, uint16_t& failMask);

// Shows " WINKEL IST UNDEUTLICH" for 1 500 ms at (x, y) when failMask is exactly 16 and
// cornerFlags holds bit value 1.
void showAngleWarning(int x, int y, uint16_t cornerFlags, uint16_t failMask);
