// Pointer motion in relative mode: mickeys at the driver's ratio, fractions carried, the edges.
#include "platform/sdl/mickeys.h"

#include <gtest/gtest.h>

using namespace sdl_detail;

namespace {

TEST(SdlPointer, MickeysMoveByEightOverRatioWithCarriedFractions) {
    for (int ratio : {3, 5, 8, 16}) {
        MickeyAxis axis{100, 0};
        for (int n = 1; n <= 40; ++n) {
            axis.move(1, ratio, 639);
            ASSERT_EQ(axis.position, 100 + 8 * n / ratio) << "ratio " << ratio << " step " << n;
        }
        // Back by the same amount of hand motion: exactly where it started, no drift.
        for (int n = 0; n < 40; ++n) axis.move(-1, ratio, 639);
        EXPECT_EQ(axis.position, 100) << "ratio " << ratio;
    }
    MickeyAxis fast{0, 0};
    fast.move(7, 8, 479);
    EXPECT_EQ(fast.position, 7);  // default ratio: one mickey, one pixel
}

TEST(SdlPointer, StaysOnScreenAndLeavesTheEdgeAtOnce) {
    MickeyAxis axis{10, 0};
    axis.move(-1000, 8, 639);
    EXPECT_EQ(axis.position, 0);
    axis.move(1, 8, 639);
    EXPECT_EQ(axis.position, 1);  // no debt piled up beyond the edge
    axis.move(100000, 3, 639);
    EXPECT_EQ(axis.position, 639);
    axis.move(-1, 8, 639);
    EXPECT_EQ(axis.position, 638);
    axis.move(5, 0, 639);  // a nonsense ratio behaves as 1, never divides by zero
    EXPECT_EQ(axis.position, 639);
}

}  // namespace
