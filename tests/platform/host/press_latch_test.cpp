// The press latch between the device and the program's queries: a tap between two queries is a
// press the program sees, then its release; two taps are two; a stroke's last raw position is
// read with the button still held before the release; a state the program has seen long
// enough changes at once.
#include "platform/host/press_latch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Point = PressLatch::Point;
constexpr int kHold = PressLatch::kHoldQueries;

struct Read {
    int buttons;
    double x, y;
    bool operator==(const Read&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << "buttons " << r.buttons << " at " << r.x << ", " << r.y;
}

// What n queries read, one after the other.
std::vector<Read> queries(PressLatch& latch, int n) {
    std::vector<Read> out;
    for (int i = 0; i < n; ++i) {
        const int b = latch.query();
        out.push_back({b, latch.position().x, latch.position().y});
    }
    return out;
}

// n reads of the same thing.
std::vector<Read> times(int n, Read r) {
    return std::vector<Read>(static_cast<std::size_t>(n), r);
}

std::vector<Read> operator+(std::vector<Read> a, const std::vector<Read>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PressLatch, TapBetweenTwoQueriesIsAPressThenItsRelease) {
    PressLatch latch({100, 100});
    // Before the program's first query nothing is latched.
    latch.press(1, {10, 20});
    latch.release(1, {10, 20});
    EXPECT_FALSE(latch.waiting());
    EXPECT_EQ(queries(latch, 1), times(1, {0, 10, 20}));

    latch.press(1, {10, 20});
    latch.release(1, {10, 20});
    EXPECT_EQ(queries(latch, 2 * kHold), times(kHold, {1, 10, 20}) + times(kHold, {0, 10, 20}));

    // Two taps at two places before the program looks: two presses, each at its place, each
    // followed by its release. The right button's tap counts as well.
    latch.press(1, {30, 40});
    latch.release(1, {30, 40});
    latch.press(2, {50, 60});
    latch.release(2, {50, 60});
    EXPECT_EQ(queries(latch, 4 * kHold), times(kHold, {1, 30, 40}) + times(kHold, {0, 50, 60}) +
                                             times(kHold, {2, 50, 60}) + times(kHold, {0, 50, 60}));
    EXPECT_FALSE(latch.waiting());
}

TEST(PressLatch, StrokeEndsWithTheRawReleasePositionHeld) {
    PressLatch latch({0, 0});
    queries(latch, kHold);
    latch.press(1, {10, 10});
    EXPECT_EQ(queries(latch, 1), times(1, {1, 10, 10}));
    // While held, the position read is the conditioned one, as it moves.
    latch.move({14, 10});
    EXPECT_EQ(queries(latch, 1), times(1, {1, 14, 10}));
    latch.move({18, 10});
    EXPECT_EQ(queries(latch, kHold), times(kHold, {1, 18, 10}));
    // The conditioning held the position read at 18 while the hand reached 19.5: the button goes
    // up there. The program reads 19.5 with the button held, then the release; a move after the
    // release waits until the sample has been read.
    latch.release(1, {19.5, 10});
    latch.move({25, 10});
    EXPECT_EQ(queries(latch, kHold + 1), times(kHold, {1, 19.5, 10}) + times(1, {0, 25, 10}));
}

TEST(PressLatch, PressAfterAReleaseReadChangesAtTheNextQuery) {
    PressLatch latch({0, 0});
    queries(latch, 1);
    latch.press(1, {5, 5});
    EXPECT_EQ(queries(latch, 1), times(1, {1, 5, 5}));
    EXPECT_FALSE(latch.waiting());
    // A release the device reports twice, or of a button not held, changes nothing.
    latch.release(2, {6, 6});
    EXPECT_FALSE(latch.waiting());
    EXPECT_EQ(latch.held(), 1);
}

TEST(PressLatch, ProgramMovesThePointerWhileAStateWaits) {
    // The tap is read where the hand made it; the pointer is where the program put it after.
    PressLatch latch({0, 0});
    queries(latch, kHold);
    latch.press(1, {10, 10});
    latch.release(1, {10, 10});
    latch.place({300, 200});
    EXPECT_EQ(queries(latch, kHold + 1), times(kHold, {1, 10, 10}) + times(1, {0, 300, 200}));
}

TEST(PressLatch, ClicksPiledUpWhileTheProgramIsBusyGiveWayToTheLatest) {
    PressLatch latch({0, 0});
    queries(latch, kHold);
    for (int i = 0; i < 100; ++i) {
        latch.press(1, {static_cast<double>(i), 0});
        latch.release(1, {static_cast<double>(i), 0});
    }
    int presses = 0;
    Read last{};
    for (int i = 0; i < static_cast<int>(PressLatch::kMaxWaiting + 1) * kHold; ++i) {
        const Read r = queries(latch, 1)[0];
        if (r.buttons != 0 && last.buttons == 0) ++presses;
        last = r;
    }
    EXPECT_FALSE(latch.waiting());
    EXPECT_EQ(presses, static_cast<int>(PressLatch::kMaxWaiting / 2));
    EXPECT_EQ(last, (Read{0, 99, 0}));
    latch.clear();
    EXPECT_EQ(queries(latch, 1), times(1, {0, 99, 0}));
}

}  // namespace
