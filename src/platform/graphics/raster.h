// Internals shared by the graphics kit's files: the frame buffer, the kit's state and the
// clipped pixel helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/graphics.h"

namespace gfx {

// The kit's state; a fresh KitState holds the defaults that initgraph sets.
struct KitState {
    uint8_t colour = WHITE;
    uint8_t fillColour = WHITE;
    int thickness = NORM_WIDTH;
    int font = DEFAULT_FONT;
    int size = 1;
    int userMultX = 1, userDivX = 1, userMultY = 1, userDivY = 1;
    int x = 0, y = 0;
};

extern uint8_t frame[kScreenWidth * kScreenHeight];
extern KitState kit;
// Set when a drawing operation wrote a pixel; finishDrawing() turns it into a new frame
// version.
extern bool touched;

inline void plot(int64_t x, int64_t y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    frame[y * kScreenWidth + x] = colour;
    touched = true;
}

// Fills the rectangle, both corners included, clipped to the screen.
inline void fillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, kScreenWidth - 1);
    y2 = std::min<int64_t>(y2, kScreenHeight - 1);
    if (x1 > x2 || y1 > y2) return;
    for (int64_t y = y1; y <= y2; ++y) {
        std::memset(&frame[y * kScreenWidth + x1], colour, static_cast<size_t>(x2 - x1 + 1));
    }
    touched = true;
}

// A one-pixel line in the given colour, clipped.
void strokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour);

// Ends a drawing operation: advances the frame version when pixels were written.
void finishDrawing();

}  // namespace gfx
