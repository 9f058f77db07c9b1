// The graphics kit: frame buffer, state, shapes, image blocks and start/stop. Text lives in
// text.cpp, PNG output in png.cpp; both share the pixel helpers of raster.h.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/raster.h"
#include "platform/host/host.h"

const Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace gfx {

// One colour index per byte, row after row: pixel (x, y) lies at y * kScreenWidth + x.
uint8_t frame[kScreenWidth * kScreenHeight];
KitState kit;
// Marks pixels changed since the last finish(), which turns the mark into a single version step.
bool touched = false;

namespace {

uint32_t version = 1;
bool displayOpen = false;
// Outcome of the last initgraph(), kept until graphresult() reads it.
int lastResult = grOk;
std::string hostReason;
// Backs the pointer grapherrormsg() returns, so a returned text holds only until the next call.
std::string messageText;

// Image block header: width and height, 16 bits each, little-endian.
constexpr unsigned kHeaderBytes = 4;
// The largest side the 16-bit header fields can hold.
constexpr int64_t kMaxBlockSide = 0xFFFF;

// Division in C++ truncates toward zero; this steps down once more when the signs differ and a
// remainder is left, so -1 / 4 gives -1, not 0.
int64_t floorDiv(__int128 a, int64_t b) {
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int64_t>(q);
}

// A one-pixel line: the pixel of every step along the longer axis, the other coordinate
// rounded. Only the steps that fall on the screen are visited, so any length is cheap.
void rawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour, int thickness) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    // Along the major axis: start a, step sa, length n; the minor axis: start b, step sb.
    const int64_t a = xMajor ? x1 : y1, b = xMajor ? y1 : x1;
    // Taking directions apart from the lengths lets one loop serve all eight octants.
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const int64_t limit = (xMajor ? kScreenWidth : kScreenHeight) - 1;
    // Thick lines repeat the line beside itself across the major axis; the widening may
    // reach one step beyond the screen's edge in the minor axis, which plot() clips.
    const int64_t lo = sa > 0 ? std::max<int64_t>(0, -a) : std::max<int64_t>(0, a - limit);
    // lo and hi keep a + sa * i within 0 ... limit. A line wholly beyond the screen along its
    // major axis gets lo > hi and draws nothing.
    const int64_t hi = sa > 0 ? std::min<int64_t>(n, limit - a) : std::min<int64_t>(n, a);
    const int half = thickness >= 3 ? 1 : 0;
    for (int64_t i = lo; i <= hi; ++i) {
        const int64_t major = a + sa * i;
        // Halfway steps round toward the smaller coordinate, so a line drawn backwards covers
        // the same pixels.
        const int64_t offset = n == 0 ? 0 : floorDiv(__int128(2) * i * m + n - (sb > 0), 2 * n);
        const int64_t minor = b + sb * offset;
        for (int w = -half; w <= half; ++w) {
            if (xMajor) {
                plot(major, minor + w, colour);
            } else {
                plot(minor + w, major, colour);
            }
        }
    }
}

// Largest r with r * r <= v, and 0 for negative v. The floating-point root is only a first guess;
// the two loops correct its rounding in either direction.
int64_t isqrt(int64_t v) {
    if (v <= 0) return 0;
    auto r = static_cast<int64_t>(__builtin_sqrtl(static_cast<long double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// One point of a circle; thick circles widen it across the direction of the outline.
void circlePoint(int64_t x, int64_t y, bool vertical, uint8_t colour) {
    // The sides of the circle widen horizontally, the top and bottom (vertical set) vertically, so
    // the outline is three pixels thick all round.
    if (kit.thickness >= 3) {
        for (int w = -1; w <= 1; ++w) plot(vertical ? x : x + w, vertical ? y + w : y, colour);
    } else {
        plot(x, y, colour);
    }
}

// Ends a drawing call: however many pixels it changed, the version moves by one, and a call that
// changed nothing leaves it alone.
void finish() {
    if (touched) {
        ++version;
        touched = false;
    }
}

}  // namespace
}  // namespace gfx

using namespace gfx;

void initgraph(int* driver, int* mode, const char* /*path*/) {
    // The drawing state returns to its defaults even if opening the display then fails.
    kit = KitState{};
    // A display still open from an earlier call is closed first, so open and close calls to the
    // host stay paired.
    if (displayOpen) {
        host().closeDisplay();
        displayOpen = false;
    }
    hostReason.clear();
    if (!host().openDisplay(hostReason)) {
        // On failure the frame and its version stay as they were; the reason is kept for
        // grapherrormsg().
        lastResult = grNotDetected;
        if (driver) *driver = grNotDetected;
        return;
    }
    displayOpen = true;
    lastResult = grOk;
    if (driver) *driver = VGA;
    if (mode) *mode = VGAHI;
    std::memset(frame, 0, sizeof frame);
    // Clearing the frame does not go through touched, so the version is raised directly.
    ++version;
}

int graphresult() {
    // Reading the result resets it: a second call in a row returns grOk.
    const int result = lastResult;
    lastResult = grOk;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case grOk:
            messageText = "No error";
            break;
        case grNotDetected:
            messageText = "Graphics hardware not detected";
            if (!hostReason.empty()) messageText += ": " + hostReason;
            break;
        default:
            messageText = "Graphics error (" + std::to_string(code) + ")";
            break;
    }
    return messageText.c_str();
}

void closegraph() {
    // Makes a repeated call, or one after a failed initgraph(), do nothing.
    if (!displayOpen) return;
    displayOpen = false;
    host().closeDisplay();
}

void setcolor(int colour) {
    // Keeps the index within the 16 palette entries: 17 becomes 1 and -1 becomes 15.
    kit.colour = static_cast<uint8_t>(colour & 15);
}
int getcolor() {
    return kit.colour;
}

void setfillstyle(int pattern, int colour) {
    // The empty pattern fills with the background colour; every other pattern fills solid.
    kit.fillColour = static_cast<uint8_t>(pattern == 0 ? 0 : colour & 15);
}

void setlinestyle(int /*style*/, unsigned /*pattern*/, int thickness) {
    // Only two widths exist; anything below THICK_WIDTH counts as normal.
    kit.thickness = thickness >= THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void bar(int x1, int y1, int x2, int y2) {
    fillRect(x1, y1, x2, y2, kit.fillColour);
    finish();
}

void rectangle(int x1, int y1, int x2, int y2) {
    // The corners may come in any order, since rawLine() runs in either direction. A single
    // finish() makes the four edges one change.
    rawLine(x1, y1, x2, y1, kit.colour, kit.thickness);
    rawLine(x2, y1, x2, y2, kit.colour, kit.thickness);
    rawLine(x2, y2, x1, y2, kit.colour, kit.thickness);
    rawLine(x1, y2, x1, y1, kit.colour, kit.thickness);
    finish();
}

void line(int x1, int y1, int x2, int y2) {
    rawLine(x1, y1, x2, y2, kit.colour, kit.thickness);
    finish();
}

// Ignores the line style's thickness and leaves out finish(), so many strokes can count as one
// change; the caller ends the series with finishDrawing().
void gfx::strokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
    rawLine(x1, y1, x2, y2, colour, 1);
}

void circle(int x, int y, int radius) {
    // Widened before negating, because the smallest int has no positive counterpart.
    const int64_t r = radius < 0 ? -int64_t{radius} : radius;
    const int64_t cx = x, cy = y;
    // Nothing to draw when the outline misses the screen entirely.
    if (cx + r + 1 < 0 || cx - r - 1 >= kScreenWidth || cy + r + 1 < 0 ||
        cy - r - 1 >= kScreenHeight) {
        return;
    }
    const uint8_t c = kit.colour;
    // The octant loop's work grows with the radius, so larger circles take the branch bounded by
    // the screen size.
    if (r <= 4096) {
        // Midpoint circle, eight octants.
        int64_t px = r, py = 0, err = 1 - r;
        // err tells whether the next point would lie inside the circle (negative, keep px) or not
        // (step px inward). Radius 3 starts with err = -2 and visits (3,0), (3,1) and (2,2); the
        // eight mirrored points complete the outline.
        while (px >= py) {
            circlePoint(cx + px, cy + py, false, c);
            circlePoint(cx - px, cy + py, false, c);
            circlePoint(cx + px, cy - py, false, c);
            circlePoint(cx - px, cy - py, false, c);
            circlePoint(cx + py, cy + px, true, c);
            circlePoint(cx - py, cy + px, true, c);
            circlePoint(cx + py, cy - px, true, c);
            circlePoint(cx - py, cy - px, true, c);
            ++py;
            if (err < 0) {
                err += 2 * py + 1;
            } else {
                --px;
                err += 2 * (py - px) + 1;
            }
        }
    } else {
        // Huge circles: only the screen's rows and columns are visited.
        for (int64_t sy = 0; sy < kScreenHeight; ++sy) {
            const int64_t dy = sy - cy;
            if (dy < -r || dy > r) continue;
            const int64_t dx = isqrt(r * r - dy * dy);
            // Rows supply only the steep left and right arcs, where neighbouring rows differ by at
            // most about a pixel. The flatter arcs would show gaps here and are left to the column
            // pass below.
            if ((dy < 0 ? -dy : dy) > dx) continue;
            circlePoint(cx - dx, sy, false, c);
            circlePoint(cx + dx, sy, false, c);
        }
        for (int64_t sx = 0; sx < kScreenWidth; ++sx) {
            const int64_t dx = sx - cx;
            if (dx < -r || dx > r) continue;
            const int64_t dy = isqrt(r * r - dx * dx);
            // The counterpart of the row test: only the top and bottom arcs, up to the diagonals.
            if ((dx < 0 ? -dx : dx) > dy) continue;
            circlePoint(sx, cy - dy, true, c);
            circlePoint(sx, cy + dy, true, c);
        }
    }
    finish();
}

// Fills the area around (x, y) up to the border colour, replacing every other colour on the way.
// It works span by span with its own stack instead of recursion; a start on the border or off the
// screen does nothing.
void floodfill(int x, int y, int border) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    const uint8_t edge = static_cast<uint8_t>(border & 15);
    const uint8_t fill = kit.fillColour;
    if (frame[y * kScreenWidth + x] == edge) return;
    // Filled pixels usually still differ from the border colour, so the frame alone cannot show
    // what is done; without this map the fill would never end.
    std::vector<uint8_t> seen(kScreenWidth * kScreenHeight, 0);
    auto open = [&](int px, int py) {
        const int i = py * kScreenWidth + px;
        return !seen[i] && frame[i] != edge;
    };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        const auto [sx, sy] = stack.back();
        stack.pop_back();
        // Several spans can push seeds into the same run, which may have been filled since.
        if (!open(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        while (right < kScreenWidth - 1 && open(right + 1, sy)) ++right;
        uint8_t* row = &frame[sy * kScreenWidth];
        for (int i = left; i <= right; ++i) {
            row[i] = fill;
            seen[sy * kScreenWidth + i] = 1;
        }
        // The row is written directly, so the change is marked here for finish().
        touched = true;
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kScreenHeight) continue;
            bool inRun = false;
            // One seed per open run is enough, as the run is widened when popped. Looking only
            // from left to right keeps the fill from slipping diagonally through a border.
            for (int i = left; i <= right; ++i) {
                const bool o = open(i, ny);
                if (o && !inRun) stack.push_back({i, ny});
                inRun = o;
            }
        }
    }
    finish();
}

void putpixel(int x, int y, int colour) {
    plot(x, y, static_cast<uint8_t>(colour & 15));
    finish();
}

int getpixel(int x, int y) {
    // Off the screen reads as 0, the value getimage() stores there.
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return frame[y * kScreenWidth + x];
}

namespace {
// The normalized rectangle of an image block, or false when no block can hold it.
bool blockRect(int x1, int y1, int x2, int y2, int64_t& left, int64_t& top, int64_t& width,
               int64_t& height) {
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    // Both corners belong to the block, hence the + 1: x from 10 to 19 is 10 wide. The difference
    // is taken in 64 bits, as two ints can lie further apart than an int can hold.
    width = int64_t{std::max(x1, x2)} - left + 1;
    height = int64_t{std::max(y1, y2)} - top + 1;
    return width <= kMaxBlockSide && height <= kMaxBlockSide;
}
}  // namespace

unsigned imagesize(int x1, int y1, int x2, int y2) {
    int64_t left, top, width, height;
    if (!blockRect(x1, y1, x2, y2, left, top, width, height)) return 0;
    // One byte per pixel after the header, so 10 x 10 needs 104 bytes. Even the largest block,
    // 65535 on each side, fits 32 bits; 0 means the block is too large.
    return static_cast<unsigned>(kHeaderBytes + width * height);
}

void getimage(int x1, int y1, int x2, int y2, void* block) {
    int64_t left, top, width, height;
    // The caller provides at least imagesize() bytes for the same corners. When that returns 0,
    // nothing is written here, not even the header.
    if (!block || !blockRect(x1, y1, x2, y2, left, top, width, height)) return;
    auto* out = static_cast<uint8_t*>(block);
    out[0] = static_cast<uint8_t>(width & 0xFF);
    out[1] = static_cast<uint8_t>(width >> 8);
    out[2] = static_cast<uint8_t>(height & 0xFF);
    out[3] = static_cast<uint8_t>(height >> 8);
    uint8_t* data = out + kHeaderBytes;
    // Pixels off the screen are stored as 0.
    const int64_t cl = std::max<int64_t>(left, 0);
    // cl and cr bound the visible columns, cr exclusive. With left = -3 and width = 10 they are 0
    // and 7: each visible row gets three zero bytes, then seven pixels.
    const int64_t cr = std::min<int64_t>(left + width, kScreenWidth);
    for (int64_t r = 0; r < height; ++r) {
        uint8_t* row = data + r * width;
        const int64_t sy = top + r;
        if (sy < 0 || sy >= kScreenHeight || cl >= cr) {
            std::memset(row, 0, static_cast<size_t>(width));
            continue;
        }
        if (cl > left) std::memset(row, 0, static_cast<size_t>(cl - left));
        std::memcpy(row + (cl - left), &frame[sy * kScreenWidth + cl],
                    static_cast<size_t>(cr - cl));
        if (left + width > cr) {
            std::memset(row + (cr - left), 0, static_cast<size_t>(left + width - cr));
        }
    }
}

// Copies a block laid out by getimage() with its top left corner at (x, y). The operation is
// ignored: every visible byte, 0 included, replaces the pixel beneath.
void putimage(int x, int y, const void* block, int /*op*/) {
    if (!block) return;
    const auto* in = static_cast<const uint8_t*>(block);
    const int64_t width = in[0] | (in[1] << 8);
    const int64_t height = in[2] | (in[3] << 8);
    const uint8_t* data = in + kHeaderBytes;
    const int64_t left = x, top = y;
    const int64_t cl = std::max<int64_t>(left, 0);
    const int64_t cr = std::min<int64_t>(left + width, kScreenWidth);
    if (cl >= cr) return;
    // Only rows that land on the screen are copied: with y = -2 and height 5, block rows 2 to 4 go
    // to screen rows 0 to 2. If none does, touched stays unset and the version stands still.
    const int64_t r0 = std::max<int64_t>(0, -top);
    const int64_t r1 = std::min<int64_t>(height, kScreenHeight - top);
    for (int64_t r = r0; r < r1; ++r) {
        std::memcpy(&frame[(top + r) * kScreenWidth + cl], data + r * width + (cl - left),
                    static_cast<size_t>(cr - cl));
        touched = true;
    }
    finish();
}

void moveto(int x, int y) {
    kit.x = x;
    kit.y = y;
}

void moverel(int dx, int dy) {
    // Added in 64 bits and clamped, so the position stops at the int limits instead of
    // overflowing.
    kit.x = static_cast<int>(std::clamp<int64_t>(int64_t{kit.x} + dx, INT32_MIN, INT32_MAX));
    kit.y = static_cast<int>(std::clamp<int64_t>(int64_t{kit.y} + dy, INT32_MIN, INT32_MAX));
}

int getx() {
    return kit.x;
}
int gety() {
    return kit.y;
}

// Hands out the live frame, not a copy; later drawing shows through the same pointer.
const uint8_t* frameBuffer() {
    return frame;
}
// Comparing this with an earlier value tells whether the picture has changed since.
uint32_t frameVersion() {
    return version;
}

// Gives code outside this file access to finish(), which is local here; needed after strokeLine().
void gfx::finishDrawing() {
    finish();
}
