// The 76 x 76 panel that shows stroke bitmaps at their natural size, and the display of a
// romanization field with tone marks above the syllables.
#pragma once

#include <cstdint>

#include "widgets/region.h"

class StrokePanel : public ScreenRegion {
  public:
    StrokePanel();
    void show() override;  // guide lines at 26 and 51, black frame
    void showFrameOnly();
    void drawStroke(int k);  // StrokeBuffer slot k, black, at inset
    void frameCell();
    void guideCell();

    int16_t inset = 8;
};

// The four tone marks that may end a reading: v / \\ -.
bool isToneMark(char c);

void showRomanization(int x, int y, const char* text);       // default font, lines 14 apart
void showRomanizationLarge(int x, int y, const char* text);  // small font size 7 bold, 24 apart
