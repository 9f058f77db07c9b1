/*
 * Turns a stroke's model path into pointer positions, filling the gap between neighbouring path
 * points with evenly spaced samples.
 */
#include "drawing/stroke_path.h"

#include <algorithm>
#include <cstdlib>

std::pair<int, int> canvasCellPixel(int x1, int y1, int cx, int cy) {
    return {x1 + 2 * cx, y1 + 2 * cy};
}

std::vector<std::pair<int, int>> strokeTracePath(const StrokeRecord& stroke, int x1, int y1) {
    std::vector<std::pair<int, int>> points;
    const int n = pathPointCount(stroke);
    for (int k = 0; k < n; ++k) {
        const auto [x, y] = canvasCellPixel(x1, y1, stroke.pathX[k] + 6, stroke.pathY[k] + 6);
        if (!points.empty()) {
            const auto [px, py] = points.back();
            // Points 10 pixels apart give 5 steps, so 4 samples between them. A repeated point
            // gives 0 steps, and the loop with its division is skipped.
            const int steps = std::max(std::abs(x - px), std::abs(y - py)) / 2;
            for (int i = 1; i < steps; ++i) {
                points.push_back({px + (x - px) * i / steps, py + (y - py) * i / steps});
            }
        }
        points.push_back({x, y});
    }
    return points;
}
