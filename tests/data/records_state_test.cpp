// The program's random generator.
#include <gtest/gtest.h>

#include <set>

#include "data/state.h"
#include "platform/host/scripted_host.h"

TEST(RandomGenerator, RandomBelowStaysInRangeAndReachesBothEnds) {
    seedRandomWith(12345);
    // For n = 1 both ends are 0. The largest n, 32768, is the full span of nextRandom; 200000
    // draws give about six per value, and the fixed seed makes the outcome repeatable.
    for (int n : {1, 2, 3, 1000, 32768}) {
        std::set<int> seen;
        for (int i = 0; i < 200000; ++i) {
            const int r = randomBelow(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            seen.insert(r);
        }
        EXPECT_TRUE(seen.count(0) == 1 && seen.count(n - 1) == 1) << "n = " << n;
    }
    for (int i = 0; i < 100000; ++i) {
        const int r = nextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(RandomGenerator, SeedIsTheTimeOfDayInSecondsCutTo16Bits) {
    ScriptedHost h;
    setHost(&h);
    h.setTimeOfDay(70000);  // 19:26:40, above 16 bits
    seedRandom();
    const int fromClock[3] = {nextRandom(), nextRandom(), nextRandom()};
    // 70000 - 65536 = 4464 is the seed that remains after the cut.
    seedRandomWith(static_cast<uint16_t>(70000 & 0xFFFF));
    EXPECT_EQ(nextRandom(), fromClock[0]);
    EXPECT_EQ(nextRandom(), fromClock[1]);
    EXPECT_EQ(nextRandom(), fromClock[2]);
    // One second later the seed is 4465, which must already change the first number.
    seedRandomWith(70001 & 0xFFFF);
    EXPECT_NE(nextRandom(), fromClock[0]);
    setHost(nullptr);
}
