#include "widgets/region.h"

#include "input/mouse.h"
#include "platform/graphics/graphics.h"

ScreenRegion::ScreenRegion(int16_t x1_, int16_t y1_, int16_t x2_, int16_t y2_)
    : x1(x1_), y1(y1_), x2(x2_), y2(y2_), saveSize(imagesize(x1_, y1_, x2_, y2_)) {
    saveBuffer.resize(saveSize);
}

// A block that does not hold the whole rectangle is never copied into or out of.
void ScreenRegion::saveBackground() {
    if (saveSize == 0 || saveBuffer.size() < saveSize) return;
    getimage(x1, y1, x2, y2, saveBuffer.data());
}

void ScreenRegion::restoreBackground() {
    if (saveSize == 0 || saveBuffer.size() < saveSize) return;
    putimage(x1, y1, saveBuffer.data(), COPY_PUT);
}

void ScreenRegion::show() {
    mouseHide();
    saveBackground();
    visible = 1;
    mouseShow();
}

void ScreenRegion::hide() {
    if (visible != 1) return;
    mouseHide();
    restoreBackground();
    visible = 0;
    mouseShow();
}

void ScreenRegion::moveTo(int16_t x, int16_t y) {
    const int16_t dx = static_cast<int16_t>(x - x1);
    const int16_t dy = static_cast<int16_t>(y - y1);
    const bool wasVisible = visible == 1;
    if (wasVisible) hide();
    x1 = static_cast<int16_t>(x1 + dx);
    x2 = static_cast<int16_t>(x2 + dx);
    y1 = static_cast<int16_t>(y1 + dy);
    y2 = static_cast<int16_t>(y2 + dy);
    if (wasVisible) show();
}

bool ScreenRegion::isMouseOver() const {
    return mouseInRect(x1, y1, x2, y2) && visible == 1;
}

namespace {
// The bevelled box: light grey face, black outline, two-pixel light and shadow edges. The
// drawing state is left at colour black and solid white fill.
void drawBox(int x1, int y1, int x2, int y2, int light, int shadow) {
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x1, y1, x2, y2);
    setcolor(BLACK);
    rectangle(x1, y1, x2, y2);
    setcolor(light);
    line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    line(x1 + 1, y1 + 1, x1 + 1, y2 - 1);
    line(x1 + 2, y1 + 2, x2 - 2, y1 + 2);
    line(x1 + 2, y1 + 2, x1 + 2, y2 - 2);
    setcolor(shadow);
    line(x2 - 1, y1 + 2, x2 - 1, y2 - 1);
    line(x2 - 2, y1 + 3, x2 - 2, y2 - 2);
    line(x1 + 2, y2 - 1, x2 - 1, y2 - 1);
    line(x1 + 3, y2 - 2, x2 - 2, y2 - 2);
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, WHITE);
}
}  // namespace

Panel::Panel() : ScreenRegion(0, 0, 20, 20) {}

void Panel::show() {
    mouseHide();
    ScreenRegion::show();
    drawBox(x1, y1, x2, y2, WHITE, DARKGRAY);
    visible = 1;
    mouseShow();
}

void Panel::drawRaised() {
    mouseHide();
    drawBox(x1, y1, x2, y2, WHITE, DARKGRAY);
    visible = 1;
    mouseShow();
}

void Panel::drawPressed() {
    mouseHide();
    drawBox(x1, y1, x2, y2, DARKGRAY, WHITE);
    mouseShow();
}

// A click is a press inside the box followed by a release inside it. The press may begin
// outside: the test looks only at the moment of the call, so a held pointer that enters the
// box counts as a press.
bool Panel::isClicked() {
    if (visible != 1) return false;
    bool pressed = false;
    if (mouseInRect(x1, y1, x2, y2) && mouseAnyDown()) {
        drawPressed();
        while (mouseInRect(x1, y1, x2, y2) && mouseAnyDown()) {
        }
        pressed = true;
    }
    const bool held = mouseAnyDown();
    if (pressed) drawRaised();
    return pressed && !held;
}
