// The mouse-sensitivity control: a box that lowers the value, the value 1 ... 10, a box that
// raises it, and a caption. Every change is written into mouseSensitivity.
#pragma once

#include "widgets/region.h"

class SensitivitySlider : public ScreenRegion {
  public:
    SensitivitySlider(const char* caption, int startValue);
    void show() override;
    void hide() override;
    void moveTo(int16_t x, int16_t y) override;
    bool wasChanged();

    Panel minusBox;
    Panel plusBox;
    char caption[60];
    char valueText[3];
    int8_t value;
};
