/*
 * Turns the palette frame into 32-bit window pixels and repaints only what differs from the
 * previous paint. resize() fixes the picture's box and the taps, which give each window column and
 * row two frame positions and the weight for mixing them. paint() then marks the dirty frame rows,
 * converts them to window colours with the arrow on top, mixes them into the window rows that use
 * them, and last stores frame and pointer for the next comparison.
 */
#include "platform/host/frame_painter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace frame_paint {

namespace {
// clang-format off
constexpr const char* kArrow[kArrowHeight] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       XX",
};
// clang-format on
constexpr int kFrameWidth = 640, kFrameHeight = 480;
}  // namespace

char arrowPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kArrowWidth || y >= kArrowHeight) return ' ';
    const std::string_view row = kArrow[y];
    // The strings of kArrow differ in length; a column past a string's end is transparent, so
    // arrowPixel(5, 1) on the row "XX" gives a blank.
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : ' ';
}

namespace {
// a and b mixed byte by byte, weight / 256 of b.
uint32_t mix(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF),
                  cb = static_cast<int>((b >> shift) & 0xFF);
        // Each byte is mixed alone: 0 and 255 at weight 128 give 255 * 128 / 256 = 127. For
        // weights 0 to 256 the result stays between ca and cb, so nothing spills into the
        // neighbouring byte.
        out |= static_cast<uint32_t>(ca + (cb - ca) * weight / 256) << shift;
    }
    return out;
}
}  // namespace

void FramePainter::resize(int windowWidth, int windowHeight) {
    width_ = std::max(windowWidth, 0);
    height_ = std::max(windowHeight, 0);
    const Scaling scaling = fill_ ? Scaling::Fill : Scaling::Whole;
    // The box comes first, because both tap tables are built for its width and height.
    box_ = letterbox(width_, height_, scaling);
    columns_ = scaleTaps(kFrameWidth, box_.w, scaling);
    rows_ = scaleTaps(kFrameHeight, box_.h, scaling);
    full_ = true;
}

void FramePainter::setColours(const PaintColours& colours) {
    colours_ = colours;
    full_ = true;
}

std::vector<uint8_t> FramePainter::changedRows(const uint8_t* frame,
                                               const PointerSprite& pointer) const {
    // Needs shown_ to hold a whole frame; paint() calls this only after checking its size.
    std::vector<uint8_t> dirty(kFrameHeight, 0);
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kFrameWidth;
        dirty[static_cast<std::size_t>(y)] =
            std::memcmp(frame + at, shown_.data() + at, kFrameWidth) != 0;
    }
    // A pointer hidden before and now has not moved, whatever its coordinates say.
    const bool moved = pointer.shown != drawn_.shown ||
                       (pointer.shown && (pointer.x != drawn_.x || pointer.y != drawn_.y));
    auto markPointer = [&dirty](int top) {
        for (int y = std::max(top, 0); y < std::min(top + kArrowHeight, kFrameHeight); ++y)
            dirty[static_cast<std::size_t>(y)] = 1;
    };
    // The rows at the old place are repainted to remove the arrow, those at the new place to draw
    // it.
    if (moved && drawn_.shown) markPointer(drawn_.y);
    if (moved && pointer.shown) markPointer(pointer.y);
    return dirty;
}

void FramePainter::clear(const WindowPixels& out) const {
    for (int y = 0; y < height_; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch);
        std::fill(row, row + width_, colours_.black);
    }
}

void FramePainter::frameRowColours(const uint8_t* frame, int sy, const PointerSprite& pointer,
                                   uint32_t* row) const {
    const uint8_t* src = frame + static_cast<std::size_t>(sy) * kFrameWidth;
    // The mask keeps the index inside the 16 palette entries.
    for (int x = 0; x < kFrameWidth; ++x) row[x] = colours_.palette[src[x] & 15];
    const int ay = sy - pointer.y;
    if (!pointer.shown || ay < 0 || ay >= kArrowHeight) return;
    // The arrow may hang over the screen's edge: the loop bound cuts it at the right, the check
    // below at the left.
    for (int ax = 0; ax < kArrowWidth && pointer.x + ax < kFrameWidth; ++ax) {
        if (pointer.x + ax < 0) continue;
        const char a = arrowPixel(ax, ay);
        if (a == 'X') row[pointer.x + ax] = colours_.black;
        if (a == '.') row[pointer.x + ax] = colours_.white;
    }
}

void FramePainter::scaleRow(const uint32_t* upper, const uint32_t* lower, int weight,
                            uint32_t* row) const {
    for (int x = 0; x < box_.w; ++x) {
        const Tap& tx = columns_[static_cast<std::size_t>(x)];
        uint32_t c = mix(upper[tx.first], upper[tx.second], tx.weight);
        // Columns are mixed first, then the two rows; at weight 0 lower is not read.
        if (weight != 0) c = mix(c, mix(lower[tx.first], lower[tx.second], tx.weight), weight);
        row[x] = c;
    }
}

void FramePainter::remember(const uint8_t* frame, const std::vector<uint8_t>& rows, bool full,
                            const PointerSprite& pointer) {
    // The full copy also gives shown_ its size on the first paint.
    if (full)
        shown_.assign(frame, frame + kFrameWidth * kFrameHeight);
    else
        for (int y = 0; y < kFrameHeight; ++y)
            if (rows[static_cast<std::size_t>(y)])
                std::memcpy(shown_.data() + static_cast<std::size_t>(y) * kFrameWidth,
                            frame + static_cast<std::size_t>(y) * kFrameWidth, kFrameWidth);
    full_ = false;
    drawn_ = pointer;
}

RowRuns FramePainter::paint(const uint8_t* frame, const PointerSprite& pointer,
                            const WindowPixels& out) {
    RowRuns runs;
    // Returning here leaves full_ set, so the full repaint is still due once there is a picture to
    // paint.
    if (width_ == 0 || height_ == 0 || box_.w == 0) return runs;
    const bool full =
        full_ || shown_.size() != static_cast<std::size_t>(kFrameWidth * kFrameHeight);
    const std::vector<uint8_t> dirty =
        full ? std::vector<uint8_t>(kFrameHeight, 1) : changedRows(frame, pointer);
    if (full) {
        clear(out);
        // This one run covers the whole window, which is why no runs are added below when full is
        // set.
        runs.push_back({0, height_});
    }
    // The two frame rows a window row mixes, in window colours, kept while the next window
    // rows show them too.
    uint32_t source[2][kFrameWidth];
    // No frame row is numbered -1, so the first use of each slot converts its row.
    int sourceRow[2] = {-1, -1};
    auto colours = [&](int slot, int sy) {
        if (sourceRow[slot] != sy) frameRowColours(frame, sy, pointer, source[slot]);
        sourceRow[slot] = sy;
        return source[slot];
    };
    int runStart = -1;
    for (int y = 0; y < box_.h; ++y) {
        const Tap& ty = rows_[static_cast<std::size_t>(y)];
        if (!dirty[static_cast<std::size_t>(ty.first)] &&
            !dirty[static_cast<std::size_t>(ty.second)]) {
            // The end is exclusive: with box_.y = 10 and picture rows 4 to 6 painted, the clean
            // row 7 closes the run as {14, 17}.
            if (runStart >= 0 && !full) runs.push_back({box_.y + runStart, box_.y + y});
            runStart = -1;
            continue;
        }
        if (runStart < 0) runStart = y;
        auto* row = reinterpret_cast<uint32_t*>(
                        out.pixels + static_cast<std::ptrdiff_t>(box_.y + y) * out.pitch) +
                    box_.x;
        // The row above may be copied only if this run has painted it; at the start of a run there
        // is none.
        const Tap* above =
            y > 0 && runStart < y ? &rows_[static_cast<std::size_t>(y - 1)] : nullptr;
        if (above != nullptr && ty.weight == 0 && above->weight == 0 && above->first == ty.first) {
            // The row above, just painted, shows the same picture row: copy it.
            std::memcpy(row, reinterpret_cast<const uint8_t*>(row) - out.pitch,
                        static_cast<std::size_t>(box_.w) * 4);
            continue;
        }
        const uint32_t* upper = colours(0, ty.first);
        // An unmixed row passes upper twice, which saves converting a second frame row.
        scaleRow(upper, ty.weight != 0 ? colours(1, ty.second) : upper, ty.weight, row);
    }
    // A run that reaches the picture's last row has no clean row after it to close it.
    if (runStart >= 0 && !full) runs.push_back({box_.y + runStart, box_.y + box_.h});
    remember(frame, dirty, full, pointer);
    return runs;
}

}  // namespace frame_paint
