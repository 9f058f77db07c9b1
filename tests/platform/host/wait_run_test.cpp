#include "platform/host/wait_run.h"

#include <gtest/gtest.h>

// A wait that follows the last one closely starts from its deadline; a late or first wait starts
// from the clock.
TEST(WaitRun, ChainsOnlyCloseFollowers) {
    struct Case {
        const char* what;
        uint64_t returnUs, nextUs;  // the last wait (deadline 10 000) returned, the next begins
        uint64_t expectedStart;
    } cases[] = {
        {"right after its return", 10300, 10300, 10000},
        {"2 ms after its return", 10300, 12300, 10000},
        {"just over 2 ms after its return", 10300, 12301, 12301},
        {"returned 50 ms late, called at once", 60000, 60000, 10000},
        {"returned over 50 ms late", 60001, 60001, 60001},
    };
    for (const Case& c : cases) {
        WaitRun run;
        run.ended(10000, c.returnUs);
        EXPECT_EQ(run.deadlineUs(c.nextUs, 1000), c.expectedStart + 1000) << c.what;
        EXPECT_EQ(run.eventTimeUs(c.nextUs), c.expectedStart) << c.what;
    }
    WaitRun first;
    EXPECT_EQ(first.deadlineUs(5000, 1000), 6000u);
}

TEST(WaitRun, BiosTicksCountFromMidnightAndWrap) {
    EXPECT_EQ(biosTicksAt(0), 0u);
    EXPECT_EQ(biosTicksAt(3600), 65543u);  // 18.2065 a second
    EXPECT_EQ(biosTicksAt(86400.0), 0u);   // midnight again
}
