// The three fonts of the graphics layer as compiled-in tables. The tables are generated at
// build time by tools/fonts (from the console 8 x 8 font and the Hershey stroke fonts).
#pragma once

#include <cstdint>

namespace gfx {

// 8 x 8 bitmap font: 256 glyphs in code page 437 order, 8 rows each, bit 7 = leftmost pixel.
extern const uint8_t kBitmapFont8x8[256 * 8];

// Marks the end of a stroke (pen up) in a stroked glyph's point list.
constexpr int8_t kPenUp = -128;

// One stroked glyph: its points in font units (x right, y down, x relative to the glyph's
// centre line), each pen-down run ending with a kPenUp pair. The glyph advances by
// right - left units; its ink starts at x = left.
struct StrokeGlyph {
    int8_t left;
    int8_t right;
    uint16_t first;  // index of the first point pair in the font's points
    uint16_t count;  // number of point pairs, pen-up markers included
};

struct StrokeFont {
    const StrokeGlyph* glyphs;      // 256 glyphs in code page 437 order
    const StrokeGlyph* userGlyphs;  // the same at the user size (size 0), small tone marks
    const int8_t* points;           // x, y pairs of both tables
    int8_t cellTop;                 // y of the top of the text cell, a little above the capitals
    int8_t baseline;                // y of the baseline: the bottom of the text cell
};

extern const StrokeFont kSmallStrokeFont;
extern const StrokeFont kTriplexStrokeFont;

}  // namespace gfx
