// A Panel box with a text label to its right (default 8 x 8 font). Showing saves what lies
// under the box and the label; hiding puts both back.
#pragma once

#include "widgets/region.h"

class Button : public Panel {
  public:
    explicit Button(const char* label);  // code page 437, at most 69 characters are kept
    void show() override;
    void hide() override;

    uint32_t labelSaveSize;
    std::vector<uint8_t> labelSaveBuffer;
    char label[70];
    int16_t labelGap = 3;

  private:
    // The label area runs from the box's right edge column, x2, to x2 + labelGap + labelWidth.
    int16_t labelWidth = 0;  // width of the label in the default font at size 1
    void saveLabelArea();
    void restoreLabelArea();
};
