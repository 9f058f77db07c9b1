// The technical notes driven through the scripted host: four inputs always lead back, keys
// typed while a page draws are discarded, and the drawing of the mouse ball and its rollers.
#include "info/technical_notes.h"

#include <gtest/gtest.h>

#include <vector>

#include "info/pages_support.h"
#include "platform/graphics/graphics.h"

using namespace pages_test;

namespace {

class TechnicalNotesTest : public ScreenTest {};

Frame pageAlone(void (*draw)()) {
    draw();
    return snapshot();
}

Frame mouseCarePage() {
    showMouseCarePage(220, 210);
    return snapshot();
}

// The script's inputs, 200 ms apart (a click ends 55 ms after its press): a key byte, -1 for a
// click, -2 for the F2 key (two bytes).
void scriptInputs(ScriptedHost& host, const std::vector<int>& inputs) {
    uint64_t t = 100;
    for (int input : inputs) {
        host.at(t);
        if (input == -1) {
            host.click(320, 240);
        } else if (input == -2) {
            host.extendedKey(60);
        } else {
            host.key(input);
        }
        t += 200;
    }
}

TEST_F(TechnicalNotesTest, FourInputsOfAnyKindLeadBackAfterTheFourthPage) {
    const std::vector<std::vector<int>> scripts = {
        {27, 27, 27, 27},
        {-1, -1, -1, -1},
        {'a', 27, -2, -1},
    };
    const Frame lastPage = pageAlone(showScreenPrintPage);
    for (const std::vector<int>& inputs : scripts) {
        SCOPED_TRACE(::testing::PrintToString(inputs));
        ScriptedHost fresh;
        setHost(&fresh);
        std::vector<Frame> pages;
        for (int i = 0; i < 4; ++i) {
            fresh.at(50 + 200 * i).call([&pages] { pages.push_back(snapshot()); });
        }
        scriptInputs(fresh, inputs);
        showTechnicalNotes();
        EXPECT_TRUE(fresh.scriptDone());
        EXPECT_EQ(fresh.keysQueued(), 0u);
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_EQ(pages[0], mouseCarePage());
        EXPECT_EQ(pages[1], pageAlone(showChildrenPage));
        EXPECT_EQ(pages[2], pageAlone(showWindowsPage));
        EXPECT_EQ(pages[3], lastPage);
        setHost(&host);
    }
}

TEST_F(TechnicalNotesTest, KeysTypedWhileAPageDrawsAreDiscarded) {
    host.at(0).key('x').key(27);
    Frame shown;
    host.at(100).call([&shown] { shown = snapshot(); });
    scriptInputs(host, {-1, -1, -1, -1});
    showTechnicalNotes();
    EXPECT_EQ(shown, mouseCarePage());
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(TechnicalNotesTest, NoTextRunsOffTheRightEdge) {
    for (Frame page : {mouseCarePage(), pageAlone(showChildrenPage), pageAlone(showWindowsPage),
                       pageAlone(showScreenPrintPage)}) {
        EXPECT_EQ(countInk(page, 634, 0, 639, 479), 0);
    }
}

// The ball is light grey inside its black circle with "KUGEL" just above its centre; the three
// light-blue bars lie on the three rollers; each roller has its label beside it.
TEST_F(TechnicalNotesTest, BallRollersDirtAndLabels) {
    const Frame f = mouseCarePage();
    struct Expected {
        int x, y, colour;
    };
    constexpr Expected kPixels[] = {
        // the ball's inside and its circle
        {290, 300, LIGHTGRAY},
        {250, 280, LIGHTGRAY},
        {330, 280, LIGHTGRAY},
        {290, 240, LIGHTGRAY},
        {290, 330, LIGHTGRAY},
        {234, 280, BLACK},
        {290, 336, BLACK},
        // dirt: 3 pixels wide, across the middle of each roller
        {290, 213, LIGHTBLUE},
        {289, 218, LIGHTBLUE},
        {291, 224, LIGHTBLUE},
        {246, 324, LIGHTBLUE},
        {241, 329, LIGHTBLUE},
        {346, 280, LIGHTBLUE},
        {352, 279, LIGHTBLUE},
        {357, 281, LIGHTBLUE},
        // roller outlines where no dirt covers them
        {280, 214, BLACK},
        {300, 224, BLACK},
        {242, 312, BLACK},
        {258, 328, BLACK},
        {250, 336, BLACK},
        {234, 320, BLACK},
        {346, 270, BLACK},
        {356, 290, BLACK},
    };
    for (const Expected& e : kPixels) {
        EXPECT_EQ(pixelAt(f, e.x, e.y), e.colour) << e.x << ", " << e.y;
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int h = textheight("KUGEL");
    EXPECT_GT(countColour(f, 250, 280 - h, 330, 279, BLACK), 0);
    EXPECT_EQ(countColour(f, 250, 282, 330, 300, BLACK), 0);  // bold reaches one row lower

    // Labels in the 8 x 8 font: above the top roller, left of the lower-left, right of the
    // right one.
    for (auto [x, y] : {std::pair{218, 205}, {94, 328}, {362, 277}}) {
        EXPECT_GT(countColour(f, x, y, x + 143, y + 7, BLACK), 40) << x << ", " << y;
        EXPECT_EQ(countColour(f, x - 5, y, x - 1, y + 7, BLACK), 0) << x << ", " << y;
    }
}

}  // namespace
