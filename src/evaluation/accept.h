// Stroke acceptance by five tolerances that grow with the model's length, and the notice for a
// corner that was not drawn as a corner.
#pragma once

#include <cstdint>

#include "evaluation/compare.h"

class CharacterCanvas;

// True when every measurement lies strictly below its tolerance; failMask gets the bits
// 1 position, 2 length, 4 direction, 8 shape, 16 corners.
bool acceptStroke(const CharacterCanvas& canvas, const StrokeMetrics& metrics, uint16_t& failMask);

// Shows " WINKEL IST UNDEUTLICH" for 1 500 ms at (x, y) when failMask is exactly 16 and
// cornerFlags holds bit value 1.
void showAngleWarning(int x, int y, uint16_t cornerFlags, uint16_t failMask);
