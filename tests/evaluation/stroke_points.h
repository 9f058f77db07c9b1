// Point lists for the evaluation tests: model paths and traces built cell by cell.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "evaluation/compare.h"

struct PointList {
    std::vector<int16_t> x, y;
    void add(int px, int py) {
        x.push_back(static_cast<int16_t>(px));
        y.push_back(static_cast<int16_t>(py));
    }
    // Adjacent cells from the last point (excluded) to (px, py), straight or diagonal.
    void walkTo(int px, int py) {
        while (x.back() != px || y.back() != py) {
            const int nx = x.back() + (px > x.back()) - (px < x.back());
            const int ny = y.back() + (py > y.back()) - (py < y.back());
            add(nx, ny);
        }
    }
    int size() const { return static_cast<int>(x.size()); }
    PointList shifted(int dx, int dy) const {
        PointList p;
        for (int i = 0; i < size(); ++i) p.add(x[i] + dx, y[i] + dy);
        return p;
    }
    PointList reversed() const {
        PointList p;
        for (int i = size() - 1; i >= 0; --i) p.add(x[i], y[i]);
        return p;
    }
};

inline PointList pointList(std::initializer_list<std::pair<int, int>> pts) {
    PointList p;
    for (auto [px, py] : pts) p.add(px, py);
    return p;
}

inline bool measure(const PointList& trace, const PointList& model, StrokeMetrics& m,
                    CornerDetail* detail = nullptr) {
    return measureStroke(trace.x.data(), trace.y.data(), trace.size(), model.x.data(),
                         model.y.data(), model.size(), m, detail);
}

// The straight model of seven points (10, 20) ... (40, 20) and the right-angle model
// (10, 10) ... (30, 10) ... (30, 30), in bitmap cells; add 6 for canvas cells.
inline PointList straightModelPath() {
    PointList p;
    for (int x = 10; x <= 40; x += 5) p.add(x, 20);
    return p;
}
inline PointList rightAngleModelPath() {
    PointList p;
    for (int x = 10; x <= 30; x += 5) p.add(x, 10);
    for (int y = 15; y <= 30; y += 5) p.add(30, y);
    return p;
}
// Row 16 from x = 16 to 36, then down column 36 to y = 36: 41 cells.
inline PointList sharpCornerTrace() {
    PointList t;
    t.add(16, 16);
    t.walkTo(36, 16);
    t.walkTo(36, 36);
    return t;
}
// The same with the corner cut by a diagonal from (31, 16): 36 cells.
inline PointList cutCornerTrace() {
    PointList t;
    t.add(16, 16);
    t.walkTo(31, 16);
    t.walkTo(36, 21);
    t.walkTo(36, 36);
    return t;
}
