// The drag of a learner who follows a model stroke along its path on a canvas. Shared by the
// scenario tests and the screen gallery, so it depends on nothing but the record format and the
// scripted host.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/records.h"
#include "platform/scripted_host.h"

namespace guided_test {

// The screen pixel of canvas cell (cx, cy) on a canvas whose corner is (x1, y1).
inline ScriptedHost::Point cellPixel(int x1, int y1, int cx, int cy) {
    return {x1 + 2 * cx, y1 + 2 * cy};
}

// The pointer positions of a learner who follows the model path of a stroke on the canvas at
// (x1, y1): path points in bitmap cells, margin 6, two pixels a cell, a sample every 2 pixels.
inline std::vector<ScriptedHost::Point> tracePath(const StrokeRecord& stroke, int x1, int y1) {
    std::vector<ScriptedHost::Point> points;
    const int n = pathPointCount(stroke);
    for (int k = 0; k < n; ++k) {
        const auto [x, y] = cellPixel(x1, y1, stroke.pathX[k] + 6, stroke.pathY[k] + 6);
        if (!points.empty()) {
            const auto [px, py] = points.back();
            const int steps = std::max(std::abs(x - px), std::abs(y - py)) / 2;
            for (int i = 1; i < steps; ++i) {
                points.push_back({px + (x - px) * i / steps, py + (y - py) * i / steps});
            }
        }
        points.push_back({x, y});
    }
    return points;
}

}  // namespace guided_test
