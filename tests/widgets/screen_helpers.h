// Small helpers for the widget tests: a patterned screen and whole-screen snapshots.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// Every pixel a different neighbour colour, so a restore that is off by one pixel shows.
inline void paintPattern() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, (x * 7 + y * 3) % 16);
}

inline void paintWhite() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

inline std::vector<uint8_t> snapshot() {
    return std::vector<uint8_t>(frameBuffer(), frameBuffer() + kScreenWidth * kScreenHeight);
}

// Pixels of (x1, y1)-(x2, y2) that differ between two snapshots.
inline int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x1 = 0,
                           int y1 = 0, int x2 = kScreenWidth - 1, int y2 = kScreenHeight - 1) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += a[y * kScreenWidth + x] != b[y * kScreenWidth + x];
    return n;
}

inline int countColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += getpixel(x, y) == colour;
    return n;
}
