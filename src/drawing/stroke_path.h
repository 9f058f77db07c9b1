// The pointer path of a learner who follows the model path of a stroke on a canvas: what the
// scripted scenarios and the screen gallery drag along to write a character.
#pragma once

#include <utility>
#include <vector>

#include "data/records.h"

// The screen pixel of canvas cell (cx, cy) on a canvas whose corner is (x1, y1).
std::pair<int, int> canvasCellPixel(int x1, int y1, int cx, int cy);

// The pointer positions along the model path of the stroke on the canvas at (x1, y1): path
// points in bitmap cells, margin 6, two pixels a cell, a sample every 2 pixels.
std::vector<std::pair<int, int>> strokeTracePath(const StrokeRecord& stroke, int x1, int y1);
