// Screen helpers for the tests: snapshots of the frame buffer, pixels and colours counted in a
// rectangle of a snapshot or of the live screen, reference drawings on a white page, and the
// patterned and white pages that the widget tests start from.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/graphics.h"

using Frame = std::vector<uint8_t>;

inline Frame snapshot() {
    return Frame(frameBuffer(), frameBuffer() + kScreenWidth * kScreenHeight);
}

inline uint8_t pixelAt(const Frame& f, int x, int y) {
    return f[y * kScreenWidth + x];
}

// The screen that draw() leaves on an all-white page.
inline Frame renderReference(const std::function<void()>& draw) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    setcolor(BLACK);
    draw();
    return snapshot();
}

// Pixels of (x1, y1)-(x2, y2) that differ between two frames; the whole screen by default.
inline int differingPixels(const Frame& a, const Frame& b, int x1 = 0, int y1 = 0,
                           int x2 = kScreenWidth - 1, int y2 = kScreenHeight - 1) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += pixelAt(a, x, y) != pixelAt(b, x, y);
    }
    return n;
}

// Pixels inside the rectangle that are black in one frame and not in the other.
inline int differingBlack(const Frame& a, const Frame& b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            n += (pixelAt(a, x, y) == BLACK) != (pixelAt(b, x, y) == BLACK);
    }
    return n;
}

inline int countColour(const Frame& f, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += pixelAt(f, x, y) == colour;
    }
    return n;
}

// Pixels of the colour in (x1, y1)-(x2, y2) of the live screen.
inline int countColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += getpixel(x, y) == colour;
    return n;
}

// Every pixel a different neighbour colour, so a restore that is off by one pixel shows.
inline void paintPattern() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, (x * 7 + y * 3) % 16);
}

inline void paintWhite() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}
