// Helpers for the scenarios of the practice sheets, the introduction and the technical notes,
// on top of the screen and data-set helpers of the exercise scenarios.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/datafiles.h"
#include "support/fixtures.h"
#include "support/scenario.h"

namespace pages_test {

using scenario::FixtureCharacter;

// Pixels of (x1, y1)-(x2, y2) that are not white.
inline int countInk(const Frame& f, int x1, int y1, int x2, int y2) {
    return (x2 - x1 + 1) * (y2 - y1 + 1) - countColour(f, x1, y1, x2, y2, WHITE);
}

// A 66 x 66 picture frame of the introduction with its top-left corner at (x, y).
inline bool framedAt(const Frame& f, int x, int y) {
    for (int k = 0; k <= 65; ++k) {
        if (pixelAt(f, x + k, y) != BLACK || pixelAt(f, x + k, y + 65) != BLACK) return false;
        if (pixelAt(f, x, y + k) != BLACK || pixelAt(f, x + 65, y + k) != BLACK) return false;
    }
    return true;
}

// A stroke of exactly the given cells, with a two-point path.
inline StrokeRecord cellsStroke(const std::vector<std::pair<int, int>>& cells) {
    StrokeRecord s;
    clearStrokeRecord(s);
    for (auto [x, y] : cells) setStrokeCell(s, x, y);
    s.pathX[0] = static_cast<uint8_t>(cells.front().first);
    s.pathY[0] = static_cast<uint8_t>(cells.front().second);
    s.pathX[1] = static_cast<uint8_t>(cells.back().first);
    s.pathY[1] = static_cast<uint8_t>(cells.back().second);
    return s;
}

// A scripted machine with a small data set of its own, opened as the program opens it.
class SmallDataSetTest : public ScreenTest {
  protected:
    void TearDown() override {
        closeDataFiles();
        folder_.reset();
        ScreenTest::TearDown();
    }

    void openDataSet(const std::vector<FixtureCharacter>& characters) {
        folder_ = std::make_unique<TempFolder>();
        scenario::writeFixtureDataSet(*folder_, characters);
        ASSERT_TRUE(openDataFiles()) << host.consoleText();
    }

  private:
    std::unique_ptr<TempFolder> folder_;
};

}  // namespace pages_test
