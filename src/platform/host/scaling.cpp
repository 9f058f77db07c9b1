#include "platform/host/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frame_paint {

Letterbox letterbox(int windowWidth, int windowHeight, Scaling scaling) {
    constexpr int kW = 640, kH = 480;
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0) return box;
    const int whole = std::min(windowWidth / kW, windowHeight / kH);
    if (scaling == Scaling::Whole && whole >= 1) {
        box.w = kW * whole;
        box.h = kH * whole;
    } else if (static_cast<int64_t>(windowWidth) * kH <= static_cast<int64_t>(windowHeight) * kW) {
        // The larger picture that fits: limited by the width or by the height.
        box.w = windowWidth;
        box.h = static_cast<int>(static_cast<int64_t>(windowWidth) * kH / kW);
    } else {
        box.h = windowHeight;
        box.w = static_cast<int>(static_cast<int64_t>(windowHeight) * kW / kH);
    }
    box.w = std::max(box.w, 1);
    box.h = std::max(box.h, 1);
    box.x = (windowWidth - box.w) / 2;
    box.y = (windowHeight - box.h) / 2;
    return box;
}

std::vector<Tap> scaleTaps(int sourceSize, int size, Scaling scaling) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(size, 0)));
    if (size <= 0 || sourceSize <= 0) return taps;
    const int64_t S = sourceSize, B = size;
    for (int x = 0; x < size; ++x) {
        Tap& t = taps[static_cast<std::size_t>(x)];
        // Window pixel x covers [x * S / B, (x + 1) * S / B) of the picture.
        const int64_t from = int64_t{x} * S, to = (int64_t{x} + 1) * S;  // in 1 / B pixels
        t.first = t.second = static_cast<int>(from / B);
        if (scaling == Scaling::Whole || size < sourceSize) continue;
        const int64_t border = (from / B + 1) * B;  // where the next picture pixel begins
        if (border >= to || from / B + 1 >= S) continue;
        t.second = t.first + 1;
        t.weight = static_cast<int>((to - border) * 256 / S);
        if (t.weight == 0) t.second = t.first;
    }
    return taps;
}

int windowToScreen(int windowPos, int boxPos, int boxSize, int screenSize) {
    if (boxSize <= 0) return 0;
    const int64_t offset = static_cast<int64_t>(windowPos) - boxPos;
    const int64_t pos = offset < 0 ? -1 : offset * screenSize / boxSize;
    return static_cast<int>(std::clamp<int64_t>(pos, 0, screenSize - 1));
}

double windowToLogical(double windowPos, int boxPos, int boxSize, int screenSize) {
    if (boxSize <= 0) return 0;
    const double pos = (windowPos - boxPos) * screenSize / boxSize;
    return std::clamp(pos, 0.0, std::nextafter(static_cast<double>(screenSize), 0.0));
}

int screenToWindow(int screenPos, int boxPos, int boxSize, int screenSize) {
    if (screenSize <= 0 || boxSize <= 0) return boxPos;
    // The window pixels showing screen pixel p are those x with x * screenSize / boxSize == p,
    // as the painter maps them: from ceil(p * boxSize / screenSize) up to the next one's.
    auto firstOf = [&](int64_t p) { return (p * boxSize + screenSize - 1) / screenSize; };
    const int64_t p = std::clamp(screenPos, 0, screenSize - 1);
    return boxPos + static_cast<int>((firstOf(p) + firstOf(p + 1) - 1) / 2);
}

}  // namespace frame_paint
