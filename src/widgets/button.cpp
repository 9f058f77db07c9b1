#include "widgets/button.h"

#include <cstring>

#include "input/mouse.h"
#include "platform/graphics/graphics.h"

Button::Button(const char* text) {
    std::size_t n = 0;
    while (text != nullptr && n < sizeof label - 1 && text[n] != '\0') {
        label[n] = text[n];
        ++n;
    }
    label[n] = '\0';
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    labelWidth = static_cast<int16_t>(textwidth(label));
    labelSaveSize = imagesize(x2, y1, x2 + labelGap + labelWidth, y2);
    labelSaveBuffer.resize(labelSaveSize);
}

void Button::saveLabelArea() {
    if (labelSaveSize == 0 || labelSaveBuffer.size() < labelSaveSize) return;
    getimage(x2, y1, x2 + labelGap + labelWidth, y2, labelSaveBuffer.data());
}

void Button::restoreLabelArea() {
    if (labelSaveSize == 0 || labelSaveBuffer.size() < labelSaveSize) return;
    putimage(x2, y1, labelSaveBuffer.data(), COPY_PUT);
}

// The box's background is saved before the box is drawn and the label area (which overlaps
// the box's right edge column) after it; hiding undoes the two in the opposite order, so the
// edge column ends up as it was before the button appeared.
void Button::show() {
    if (visible == 1) return;
    mouseHide();
    Panel::show();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    saveLabelArea();
    outtextxy(x2 + labelGap, y1 + 6, label);
    mouseShow();
}

void Button::hide() {
    if (visible != 1) return;
    mouseHide();
    restoreLabelArea();
    ScreenRegion::hide();
    mouseShow();
}
