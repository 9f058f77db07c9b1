// Mouse services through the scripted host: the show counter, click waits, the wait for a click
// or a key, the pointer speed and the driver check.
#include <gtest/gtest.h>

#include "input/keys.h"
#include "input/mouse.h"
#include "platform/host/scripted_host.h"

namespace {
// Counts the driver's show and hide calls.
struct CountingHost : ScriptedHost {
    // Visibility alone cannot reveal a redundant driver call, so the calls are counted. Both
    // overrides still forward to ScriptedHost, which keeps pointerVisible() correct.
    int shows = 0, hides = 0;
    void mousePointerOn() override {
        ++shows;
        ScriptedHost::mousePointerOn();
    }
    void mousePointerOff() override {
        ++hides;
        ScriptedHost::mousePointerOff();
    }
};

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The show counter lives outside the fixture and would otherwise carry over: the nesting
        // test, for one, leaves it at 1.
        resetMouseServices();
        setHost(&host);
    }
    void TearDown() override { setHost(nullptr); }

    CountingHost host;
};
}  // namespace

TEST_F(MouseTest, ShowAndHideNestAndCallTheDriverOnlyAtTheEdge) {
    mouseShow();
    ASSERT_TRUE(host.pointerVisible());
    mouseShow();  // counter 2: no driver call
    EXPECT_EQ(host.shows, 1);
    mouseHide();  // back to 1: still visible
    EXPECT_TRUE(host.pointerVisible());
    EXPECT_EQ(host.hides, 0);

    // This hide takes the counter from 1 to 0 and switches the pointer off. The next one goes to
    // -1 without a driver call, so two shows are then needed before the pointer returns.
    mouseHide();
    EXPECT_FALSE(host.pointerVisible());
    mouseHide();
    EXPECT_EQ(mouseShowCounter(), -1);
    EXPECT_EQ(host.hides, 1);
    mouseShow();
    EXPECT_FALSE(host.pointerVisible());  // counter 0
    mouseShow();
    EXPECT_TRUE(host.pointerVisible());
    EXPECT_EQ(mouseShowCounter(), 1);
    EXPECT_EQ(host.shows, 2);
}

TEST_F(MouseTest, ClickWaitsForTheReleaseThenPauses25Ms) {
    // The wait ends at 150 ms, inside the press from 100 to 300 ms. The click test must then hold
    // on until the release and add its pause: 300 + 25 = 325 ms, with less than 1 ms allowed for
    // polling.
    host.at(100).press(kMouseLeft).at(300).release();
    host.waitMs(150);
    ASSERT_TRUE(mouseLeftDown());
    EXPECT_TRUE(mouseLeftClicked());
    EXPECT_GE(host.nowUs(), 325000u);
    EXPECT_LT(host.nowUs(), 326000u);
    EXPECT_FALSE(mouseAnyDown());
}

TEST_F(MouseTest, ClickTestsReturnAtOnceWhenTheButtonIsUp) {
    host.at(1000).key('x');  // something left in the script
    const uint64_t before = host.nowUs();
    EXPECT_FALSE(mouseLeftClicked());
    EXPECT_FALSE(mouseRightClicked());
    EXPECT_FALSE(mouseClicked());
    EXPECT_LT(host.nowUs() - before, 1000u);
}

TEST_F(MouseTest, BothButtonsGiveOneClickOnTheLeftButton) {
    // One release and one pause end at 200 + 25 = 225 ms. A second pause for the right button
    // would end at 250 ms and break the upper bound.
    host.press(kMouseLeft | kMouseRight).at(200).release();
    host.waitMs(10);
    EXPECT_TRUE(mouseClicked());
    EXPECT_GE(host.nowUs(), 225000u);
    EXPECT_LT(host.nowUs(), 226000u);
}

TEST_F(MouseTest, RightButtonAloneIsARightClick) {
    host.press(kMouseRight).at(50).release();
    host.waitMs(1);
    EXPECT_TRUE(mouseRightDown());
    // The left test must leave the right press unconsumed, because the general test after it still
    // has to report that click.
    EXPECT_FALSE(mouseLeftClicked());
    EXPECT_TRUE(mouseClicked());
    EXPECT_GE(host.nowUs(), 75000u);
}

TEST_F(MouseTest, InRectIncludesAllFourEdges) {
    struct Case {
        int x, y;
        bool inside;
    };
    // Three corners lie inside. The other four points each miss one side by a single pixel: x = 9
    // on the left, x = 31 on the right, y = 41 below and y = 19 above.
    const Case cases[] = {{10, 20, true},  {30, 40, true},  {30, 20, true}, {9, 20, false},
                          {31, 40, false}, {20, 41, false}, {20, 19, false}};
    for (const Case& c : cases) {
        mouseSetPosition(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
        EXPECT_EQ(mouseInRect(10, 20, 30, 40), c.inside) << c.x << ", " << c.y;
    }
    // The pointer still stands where the last case put it, so reading it back gives (20, 19).
    int16_t x = 0, y = 0;
    mouseGetPosition(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 19);
}

TEST_F(MouseTest, WaitClickOrKeyReturnsTheLastWaitingKey) {
    host.at(0).type("abc");
    host.waitMs(1);
    // All three waiting keys are consumed and the last one wins, which leaves nothing behind for a
    // later key read.
    EXPECT_EQ(waitClickOrKey(), 'c');
    EXPECT_EQ(host.keysQueued(), 0u);

    host.at(100).extendedKey(59);  // F1: 0, then its scan code
    // The result is the bare scan code 59, not the 1059 that readKeyCode() gives for the same key.
    EXPECT_EQ(waitClickOrKey(), 59);
    host.at(200).key(27);
    EXPECT_EQ(waitClickOrKey(), 27);
    host.at(300).click(100, 100);
    // A click is reported as 1, and only after the button has been released.
    EXPECT_EQ(waitClickOrKey(), 1);
    // Release at 330 ms, read once the release sample has been read (a few polls of 10 us),
    // then the 25 ms pause.
    EXPECT_GE(host.nowUs(), 355000u);
    EXPECT_LT(host.nowUs(), 356000u);
}

TEST_F(MouseTest, SensitivityMapsToTheMickeyRatio) {
    // Entry s - 1 belongs to sensitivity s and applies to both axes. The ratio falls as
    // sensitivity rises, because fewer mickeys are then needed for the same pointer travel.
    const int ratio[] = {16, 14, 12, 10, 8, 7, 6, 5, 4, 3};
    for (int s = 1; s <= 10; ++s) {
        setMouseSensitivity(s);
        EXPECT_EQ(host.mickeyRatio(), (ScriptedHost::Point{ratio[s - 1], ratio[s - 1]}))
            << "sensitivity " << s;
    }
    // Set directly, the two axes may differ; the order is horizontal, then vertical.
    setMickeyRatio(8, 16);
    EXPECT_EQ(host.mickeyRatio(), (ScriptedHost::Point{8, 16}));
}

TEST_F(MouseTest, MissingDriverShowsTheDriverMessageAndWaitsForAKey) {
    host.setMouseDriverPresent(false);
    EXPECT_FALSE(checkMouseDriver());
    EXPECT_EQ(host.consoleText(),
              "\nMOUSE DRIVER NOT DETECTED!\n\n"
              "Please check for MOUSE.COM in the AUTOEXEC.BAT file or for MOUSE.SYS\n"
              "in the CONFIG.SYS file. Even if present, it is possible that the driver\n"
              "is not referencing the proper COM port.\n\n"
              "Although Windows programs may run perfectly well without a mouse driver,\n"
              "this is because Windows uses its own internal mouse driver and does not\n"
              "need a properly configured MOUSE.COM or MOUSE.SYS.\n\n"
              "                               Press any key to continue...");
    // The message asks for a key, so exactly one console key wait must follow it.
    EXPECT_EQ(host.consoleKeyWaits(), 1);
}

TEST_F(MouseTest, ButtonCountDecidesWithoutWaitingForAKey) {
    struct Case {
        int buttons;
        bool passes;
    };
    // Two buttons are the lowest count that passes. 0xFFFF must pass too, so the count may not be
    // treated as a signed 16-bit -1.
    for (const Case& c :
         {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{0xFFFF, true}}) {
        SCOPED_TRACE(c.buttons);
        // A new host for each count keeps console text and key waits from adding up across the
        // cases. It takes the place of the fixture's host for this pass.
        CountingHost h;
        setHost(&h);
        h.setMouseButtons(c.buttons);
        EXPECT_EQ(checkMouseDriver(), c.passes);
        EXPECT_EQ(h.consoleText(), c.passes ? "" : "Program requires two-button mouse");
        EXPECT_EQ(h.consoleKeyWaits(), 0);
    }
}
