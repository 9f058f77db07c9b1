// The window picture: the frame buffer scaled into 32-bit window pixels with the arrow pointer
// drawn over it, repainting only what changed. The window host paints its window with it, the
// browser host its canvas when the screen fills a page by other than whole factors.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/scaling.h"

namespace frame_paint {

// The arrow pointer: kArrowWidth x kArrowHeight, hot spot at the top left; 'X' black outline,
// '.' white, anything else transparent.
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 19;
char arrowPixel(int x, int y);

// The colours of a paint, as window pixel values: the 16 screen colours, and the pointer's
// black outline and white inside.
struct PaintColours {
    uint32_t palette[16] = {};
    uint32_t black = 0, white = 0;
};

// The arrow pointer over the picture: shown or not, its hot spot at x, y (screen pixels).
struct PointerSprite {
    bool shown = false;
    int x = 0, y = 0;
};

// The window picture painted into: 4 bytes a pixel, pitch bytes a row.
struct WindowPixels {
    uint8_t* pixels = nullptr;
    int pitch = 0;
};

// Window rows [first, end) that a paint changed.
using RowRuns = std::vector<std::pair<int, int>>;

// Paints the frame buffer (one palette index a pixel, 640 x 480) scaled into a 32-bit window
// picture, with the pointer drawn over it when shown. It remembers what it painted, so a
// repaint touches only the rows whose pixels changed and those the pointer left or entered.
class FramePainter {
  public:
    // Scaling::Fill instead of Scaling::Whole; takes effect with the next resize.
    void setFill(bool fill) { fill_ = fill; }
    // A new window picture size; the next paint repaints everything, bars included.
    void resize(int windowWidth, int windowHeight);
    // The colours of the window's pixel format; the next paint repaints everything.
    void setColours(const PaintColours& colours);
    void repaintAll() { full_ = true; }
    const Letterbox& box() const { return box_; }

    // Paints frame with pointer over it into out; returns the window rows painted.
    RowRuns paint(const uint8_t* frame, const PointerSprite& pointer, const WindowPixels& out);

  private:
    // Frame rows that differ from what was painted, and those the pointer leaves or enters.
    std::vector<uint8_t> changedRows(const uint8_t* frame, const PointerSprite& pointer) const;
    void clear(const WindowPixels& out) const;
    // Frame row sy in window colours with the pointer drawn over it, into row.
    void frameRowColours(const uint8_t* frame, int sy, const PointerSprite& pointer,
                         uint32_t* row) const;
    // Window row y of the picture from the frame rows above and below it.
    void scaleRow(const uint32_t* upper, const uint32_t* lower, int weight, uint32_t* row) const;
    void remember(const uint8_t* frame, const std::vector<uint8_t>& rows, bool full,
                  const PointerSprite& pointer);

    int width_ = 0, height_ = 0;
    Letterbox box_;
    bool fill_ = false;
    PaintColours colours_;
    std::vector<Tap> columns_;    // picture column -> frame columns
    std::vector<Tap> rows_;       // picture row -> frame rows
    std::vector<uint8_t> shown_;  // the frame as last painted
    bool full_ = true;
    PointerSprite drawn_;  // the pointer as last painted
};

}  // namespace frame_paint
