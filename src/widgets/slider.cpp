/*
 * Shows a number between two clickable boxes and steps it by one per click. The boxes are panels
 * with their own saved backgrounds, so showing, hiding and moving must carry them along. Each
 * wasChanged call polls both and passes a click's result to mouseSensitivity.
 */
#include "widgets/slider.h"

#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"

SensitivitySlider::SensitivitySlider(const char* text, int startValue)
    : ScreenRegion(0, 0, 600, 20) {
    std::size_t n = 0;
    while (text != nullptr && n < sizeof caption - 1 && text[n] != '\0') {
        caption[n] = text[n];
        ++n;
    }
    caption[n] = '\0';
    valueText[0] = '\0';
    value = static_cast<int8_t>(startValue);
    if (value < 1 || value > 10) value = 5;
    minusBox.moveTo(0, 0);
    plusBox.moveTo(42, 0);
}

void SensitivitySlider::show() {
    if (visible == 1) return;
    ScreenRegion::show();
    mouseHide();
    // value always lies in 1 ... 10
    if (value >= 10) {
        valueText[0] = '1';
        valueText[1] = '0';
        valueText[2] = '\0';
    } else {
        valueText[0] = static_cast<char>('0' + value);
        valueText[1] = '\0';
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    // Both widths centre on x1 + 32: one 8-pixel digit starts at 28, the two of "10" at 24.
    outtextxy(x1 + (value == 10 ? 24 : 28), y1 + 6, valueText);
    outtextxy(x1 + 67, y1 + 6, caption);
    minusBox.show();
    plusBox.show();
    mouseShow();
}

void SensitivitySlider::hide() {
    if (visible != 1) return;
    minusBox.hide();
    plusBox.hide();
    ScreenRegion::hide();
}

void SensitivitySlider::moveTo(int16_t x, int16_t y) {
    const bool wasVisible = visible == 1;
    // Hiding first keeps the base moveTo from calling the overridden show while the boxes still
    // stand at the old place.
    if (wasVisible) hide();
    ScreenRegion::moveTo(x, y);
    minusBox.moveTo(x, y);
    plusBox.moveTo(static_cast<int16_t>(x + 42), y);
    if (wasVisible) show();
}

// A click on either box redraws the control and reports a change, even at the end of the
// range where the value stays as it was.
bool SensitivitySlider::wasChanged() {
    if (minusBox.isClicked()) {
        // show returns early while visible, so only hiding first gets the new number drawn.
        hide();
        if (value > 1) --value;
        mouseSensitivity = value;
        show();
        return true;
    }
    if (plusBox.isClicked()) {
        hide();
        if (value < 10) ++value;
        mouseSensitivity = value;
        show();
        return true;
    }
    return false;
}
