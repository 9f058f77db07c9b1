// A white screen with a hidden canvas placed at (100, 80) and an empty stroke buffer.
#pragma once

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "support/fixtures.h"
#include "support/screen.h"

class CanvasScreenTest : public ScreenTest {
  protected:
    static constexpr int kLeft = 100, kTop = 80;

    void SetUp() override {
        ScreenTest::SetUp();
        for (auto& s : strokeBuffer) clearStrokeRecord(s);
        paintWhite();
        canvas.moveTo(kLeft, kTop);
    }
    // All four pixels of canvas cell (cx, cy) are black.
    bool cellBlack(int cx, int cy) {
        const int left = kLeft + 2 * cx, top = kTop + 2 * cy;
        return countColour(left, top, left + 1, top + 1, BLACK) == 4;
    }

    CharacterCanvas canvas;
};
