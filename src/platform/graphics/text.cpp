// Text of the graphics kit: the 8 x 8 bitmap font and the two stroked fonts at the kit's sizes.
//
// Stroked sizes: size 4 is a font's natural size; the other sizes scale it by the factors of
// kSizeScale; size 0 scales it by the user factors of setusercharsize. The text cell reaches
// from a little above the capitals (room for their accents) to the baseline: textheight() is
// its height, and outtextxy puts its top at y. Descenders reach below the cell. Every character
// advances by its own rounded width, so the width of a text is the sum of the widths of its parts.
//
// At a few sizes the small font is fitted to the texts the screens set in fixed places, as a
// font's device metrics fit it to single sizes: whole-pixel changes of the advances of some
// characters (the ink stays centred in the changed advance), and at size 7 a cell that reaches
// higher above the letters.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace gfx {
namespace {

struct Ratio {
    int64_t num, den;
};

// Scale factors of the stroked sizes 1 ... 10 relative to the natural size 4.
constexpr Ratio kSizeScale[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                  {5, 3}, {2, 1}, {5, 2}, {3, 1}, {10, 3}};

// Pixels per font unit at the natural size. Small font: at size 6 the capitals (21 units) are
// about 9 pixels high and the cell 11; the font is set a little wider than high so that body
// text keeps its natural weight at an average advance of about 9 pixels. Triplex: capitals
// 30 pixels high.
constexpr Ratio kSmallNaturalX = {8, 25};
constexpr Ratio kSmallNaturalY = {33, 125};
constexpr Ratio kTriplexNatural = {10, 7};

struct StrokeScale {
    Ratio x, y;
};

// Size 7 sets the large readings, with their tone marks drawn at the user size just above the
// cell top: the cell reaches 8 units higher, so that the ascenders and the i-dots keep a blank
// pixel row below the marks.
constexpr int kSize7ExtraTop = 8;

// Whole-pixel changes of advances at one size of the small font.
struct AdvanceFit {
    int size;
    int pixels;
    const char* characters;
};

constexpr AdvanceFit kAdvanceFits[] = {
    // Size 4, the captions under the six basic strokes of the introduction: set a little
    // looser, so that each caption stands under the middle of its picture.
    {4, 2, "Pknrtuü"_cp},
    {4, 1, "ce"},
    // Size 5, the notice of a wrong choice in the meaning exercise: the blank and the capitals
    // with the widest side bearings one pixel tighter, so that the bold notice stays inside the
    // area that is wiped for it.
    {5, -1, " EHNRUÜ"_cp},
};

using FitTable = std::array<std::array<int8_t, 256>, 11>;

consteval FitTable buildFitTable() {
    FitTable table{};
    for (const AdvanceFit& fit : kAdvanceFits) {
        for (const char* c = fit.characters; *c; ++c) {
            table[fit.size][static_cast<uint8_t>(*c)] = static_cast<int8_t>(fit.pixels);
        }
    }
    return table;
}

constexpr FitTable kFitTable = buildFitTable();

int64_t roundDiv(int64_t num, int64_t den) {
    // Rounds num / den (den > 0) to the nearest integer, halves upward.
    const int64_t twice = 2 * num + den, d = 2 * den;
    return twice >= 0 ? twice / d : -((-twice + d - 1) / d);
}

const StrokeFont* strokeFont() {
    switch (kit.font) {
        case TRIPLEX_FONT:
            return &kTriplexStrokeFont;
        case SMALL_FONT:
        case SANS_SERIF_FONT:
            return &kSmallStrokeFont;
        default:
            return nullptr;
    }
}

StrokeScale strokeScale() {
    const bool triplex = kit.font == TRIPLEX_FONT;
    const Ratio nx = triplex ? kTriplexNatural : kSmallNaturalX;
    const Ratio ny = triplex ? kTriplexNatural : kSmallNaturalY;
    Ratio fx = kSizeScale[kit.size], fy = kSizeScale[kit.size];
    if (kit.size == USER_CHAR_SIZE) {
        fx = {kit.userMultX, kit.userDivX};
        fy = {kit.userMultY, kit.userDivY};
    }
    return {{nx.num * fx.num, nx.den * fx.den}, {ny.num * fy.num, ny.den * fy.den}};
}

bool isSmallFont() {
    return kit.font == SMALL_FONT || kit.font == SANS_SERIF_FONT;
}

// The whole-pixel change of a character's advance in the current style.
int advanceFit(uint8_t c) {
    return isSmallFont() ? kFitTable[kit.size][c] : 0;
}

// y of the top of the text cell in font units, in the current style.
int cellTop(const StrokeFont& font) {
    return font.cellTop - (isSmallFont() && kit.size == 7 ? kSize7ExtraTop : 0);
}

// The glyph table of the current size: the user size has its own tone marks.
const StrokeGlyph* glyphTable(const StrokeFont& font) {
    return kit.size == USER_CHAR_SIZE ? font.userGlyphs : font.glyphs;
}

int bitmapScale() {
    return kit.size < 1 ? 1 : kit.size;
}

int64_t glyphAdvance(const StrokeFont& font, const StrokeScale& s, uint8_t c) {
    const StrokeGlyph& g = glyphTable(font)[c];
    return roundDiv((g.right - g.left) * s.x.num, s.x.den) + advanceFit(c);
}

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

void drawBitmapText(int64_t x, int64_t y, const uint8_t* text, uint8_t colour) {
    const int n = bitmapScale();
    for (; *text; ++text, x += 8 * n) {
        if (x >= kScreenWidth || y >= kScreenHeight || y + 8 * n <= 0) {
            if (x >= kScreenWidth) break;
            continue;
        }
        if (x + 8 * n <= 0) continue;
        const uint8_t* rows = &kBitmapFont8x8[*text * 8];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (rows[r] & (0x80 >> c)) {
                    fillRect(x + c * n, y + r * n, x + c * n + n - 1, y + r * n + n - 1, colour);
                }
            }
        }
    }
}

// Calls segment(x1, y1, x2, y2) for every line of the stroked text drawn at (x, y).
template <typename Segment>
void walkStrokeText(int64_t x, int64_t y, const uint8_t* text, Segment&& segment) {
    const StrokeFont& font = *strokeFont();
    const StrokeScale s = strokeScale();
    const StrokeGlyph* glyphs = glyphTable(font);
    const int top = cellTop(font);
    for (; *text; ++text) {
        const StrokeGlyph& g = glyphs[*text];
        const int64_t inkX = x + advanceFit(*text) / 2;
        const int8_t* p = font.points + 2 * g.first;
        bool penDown = false;
        int64_t lastX = 0, lastY = 0;
        for (int i = 0; i < g.count; ++i, p += 2) {
            if (p[0] == kPenUp) {
                penDown = false;
                continue;
            }
            const int64_t px = inkX + roundDiv((p[0] - g.left) * s.x.num, s.x.den);
            const int64_t py = y + roundDiv((p[1] - top) * s.y.num, s.y.den);
            if (penDown) segment(lastX, lastY, px, py);
            lastX = px;
            lastY = py;
            penDown = true;
        }
        x += glyphAdvance(font, s, *text);
    }
}

void drawStrokeText(int64_t x, int64_t y, const uint8_t* text, uint8_t colour) {
    walkStrokeText(x, y, text, [colour](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        strokeLine(x1, y1, x2, y2, colour);
    });
}

}  // namespace
}  // namespace gfx

using namespace gfx;

void settextstyle(int font, int /*direction*/, int size) {
    kit.font = (font >= DEFAULT_FONT && font <= SANS_SERIF_FONT) ? font : DEFAULT_FONT;
    kit.size = std::clamp(size, 0, 10);
}

void setusercharsize(int multX, int divX, int multY, int divY) {
    // Factors are kept positive and bounded, so sizes stay finite.
    auto bounded = [](int v) { return std::clamp(v, 1, 1000); };
    kit.userMultX = bounded(multX);
    kit.userDivX = bounded(divX);
    kit.userMultY = bounded(multY);
    kit.userDivY = bounded(divY);
}

void outtextxy(int x, int y, const char* text) {
    if (!text) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    if (strokeFont()) {
        drawStrokeText(x, y, bytes, kit.colour);
    } else {
        drawBitmapText(x, y, bytes, kit.colour);
    }
    finishDrawing();
}

int textwidth(const char* text) {
    if (!text) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    int64_t width = 0;
    if (const StrokeFont* font = strokeFont()) {
        const StrokeScale s = strokeScale();
        for (; *bytes; ++bytes) width += glyphAdvance(*font, s, *bytes);
    } else {
        width = static_cast<int64_t>(std::strlen(text)) * 8 * bitmapScale();
    }
    return clampToInt(width);
}

bool textinkbox(const char* text, int& left, int& top, int& right, int& bottom) {
    if (!text) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
    auto cover = [&](int64_t x, int64_t y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    };
    if (strokeFont()) {
        walkStrokeText(0, 0, bytes, [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
            cover(ax, ay);
            cover(bx, by);
        });
    } else {
        const int n = bitmapScale();
        for (int64_t x = 0; *bytes; ++bytes, x += 8 * n) {
            const uint8_t* rows = &kBitmapFont8x8[*bytes * 8];
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    if (!(rows[r] & (0x80 >> c))) continue;
                    cover(x + c * n, r * n);
                    cover(x + c * n + n - 1, r * n + n - 1);
                }
            }
        }
    }
    if (x2 < x1) return false;
    left = clampToInt(x1);
    top = clampToInt(y1);
    right = clampToInt(x2);
    bottom = clampToInt(y2);
    return true;
}

int textheight(const char* /*text*/) {
    if (const StrokeFont* font = strokeFont()) {
        const StrokeScale s = strokeScale();
        return clampToInt(roundDiv((font->baseline - cellTop(*font)) * s.y.num, s.y.den));
    }
    return 8 * bitmapScale();
}
