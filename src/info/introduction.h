// The five introduction pages on Chinese characters and stroke order.
#pragma once

#include <cstdint>
#include <vector>

#include "data/data_check.h"
#include "widgets/region.h"

// A 66 x 66 framed picture of single strokes at their natural size. Interior point (x, y),
// x and y 0 ... 63, is the screen pixel just inside the frame at (x1 + 1 + x, y1 + 1 + y).
class IllustrationPanel : public ScreenRegion {
  public:
    IllustrationPanel();
    void show() override;  // saves the background, draws the black frame

    void putPanelPixel(int x, int y, int colour);
    void drawPanelStroke(int k);  // StrokeBuffer slot k in black; clear cells stay untouched
};

void showIntroduction();
// The runs of the traditional stroke file that the pictures of the pages draw from.
std::vector<StrokeRun> introductionStrokeRuns();
