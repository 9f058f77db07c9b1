/*
 * Checks that screen regions and panels give back the background they cover, and how a panel
 * looks, moves and answers the mouse. The drawing tests compare frames taken before and after, or
 * probe single pixels of the outline, edges and face. The click tests script mouse events on the
 * host and poll a visible panel until a given time, counting the clicks it reports.
 */
#include "widgets/region.h"

#include <gtest/gtest.h>

#include "input/mouse.h"
#include "support/fixtures.h"
#include "support/screen.h"

namespace {

class RegionTest : public ScreenTest {};

TEST_F(RegionTest, ShowThenHideRestoresPatternExactly) {
    paintPattern();
    const auto before = snapshot();
    ScreenRegion region(100, 50, 220, 130);
    region.show();
    EXPECT_EQ(region.visible, 1);
    // Draw over the region as a subclass would.
    setfillstyle(SOLID_FILL, YELLOW);
    bar(100, 50, 220, 130);
    region.hide();
    EXPECT_EQ(region.visible, 0);
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    EXPECT_EQ(mouseShowCounter(), 0);
}

// Neither object has saved a background yet, so hide must leave the screen alone.
TEST_F(RegionTest, HideWithoutShowChangesNothing) {
    paintPattern();
    const auto before = snapshot();
    ScreenRegion region(10, 10, 60, 60);
    region.hide();
    Panel panel;
    panel.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(RegionTest, RegionPartlyOffScreenShowsAndHidesSafely) {
    paintPattern();
    const auto before = snapshot();
    // Only 40 by 30 pixels of this region, (600, 450) to (639, 479), lie on the screen; those must
    // come back exactly.
    ScreenRegion region(600, 450, 700, 520);
    region.show();
    setfillstyle(SOLID_FILL, YELLOW);
    bar(600, 450, 639, 479);
    region.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(RegionTest, PanelRaisedAndPressedLooks) {
    paintWhite();
    Panel panel;
    // The panel now covers (40, 30) to (60, 50). Pressing swaps the light and shadow edges just
    // inside the outline, while the face keeps its colour.
    panel.moveTo(40, 30);
    panel.show();
    EXPECT_EQ(getpixel(40, 30), BLACK);  // outline
    EXPECT_EQ(getpixel(60, 50), BLACK);
    EXPECT_EQ(getpixel(41, 41), WHITE);  // light edges
    EXPECT_EQ(getpixel(42, 42), WHITE);
    EXPECT_EQ(getpixel(59, 40), DARKGRAY);  // shadow edges
    EXPECT_EQ(getpixel(50, 49), DARKGRAY);
    EXPECT_EQ(getpixel(50, 40), LIGHTGRAY);  // face
    EXPECT_EQ(getcolor(), BLACK);
    panel.drawPressed();
    EXPECT_EQ(getpixel(41, 41), DARKGRAY);
    EXPECT_EQ(getpixel(59, 40), WHITE);
    EXPECT_EQ(getpixel(50, 40), LIGHTGRAY);
    panel.drawRaised();
    EXPECT_EQ(getpixel(41, 41), WHITE);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(RegionTest, MoveVisiblePanelRestoresOldPlace) {
    paintPattern();
    const auto before = snapshot();
    Panel panel;
    panel.show();
    // The move has to restore the old place and save the background of the new one, or the final
    // hide would paint the wrong pixels at (100, 50).
    panel.moveTo(100, 50);
    EXPECT_EQ(panel.x1, 100);
    EXPECT_EQ(panel.y2, 70);
    EXPECT_EQ(differingPixels(before, snapshot(), 0, 0, 20, 20), 0);
    EXPECT_EQ(getpixel(100, 50), BLACK);
    EXPECT_EQ(getpixel(120, 70), BLACK);
    EXPECT_EQ(getpixel(110, 60), LIGHTGRAY);
    panel.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(RegionTest, MoveHiddenPanelOnlyShiftsIt) {
    paintPattern();
    const auto before = snapshot();
    Panel panel;
    // While hidden, only the coordinates change; the background is to be saved at the new place by
    // the later show.
    panel.moveTo(300, 200);
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    EXPECT_EQ(panel.x1, 300);
    EXPECT_EQ(panel.x2, 320);
    panel.show();
    EXPECT_EQ(getpixel(300, 200), BLACK);
    panel.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(RegionTest, MouseOverCoversTwentyOnePixelsAndNeedsVisible) {
    Panel panel;
    panel.moveTo(100, 100);
    // The pointer is already inside while the panel is hidden, so the first result depends on
    // visibility alone.
    host.mouseMoveTo(110, 110);
    EXPECT_FALSE(panel.isMouseOver());
    panel.show();
    EXPECT_TRUE(panel.isMouseOver());
    // Both corners belong to the box: 100 to 120 is inside, 121 is the first column outside.
    host.mouseMoveTo(120, 120);
    EXPECT_TRUE(panel.isMouseOver());
    host.mouseMoveTo(121, 110);
    EXPECT_FALSE(panel.isMouseOver());
}

// Starts each click test with a raised panel at (100, 100) to (120, 120) on a white page. The base
// SetUp must run first, since it starts the graphics that the painting needs.
class PanelClickTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        paintWhite();
        panel.moveTo(100, 100);
        panel.show();
    }
    // Polls the panel once per pass, as a screen's loop does, until the script has run.
    int clicksUntil(uint64_t endMs) {
        int clicks = 0;
        while (host.nowUs() < endMs * 1000) {
            // Counts every report, so a single press that is reported on two passes gives 2 and
            // fails the test.
            clicks += panel.isClicked() ? 1 : 0;
            mouseAnyDown();  // the rest of the loop polls the mouse too
        }
        return clicks;
    }
    Panel panel;
};

TEST_F(PanelClickTest, PressAndReleaseInsideIsAClick) {
    int pressedLookSeen = -1;
    host.at(10).moveTo(110, 110).press();
    // Samples an inner edge at 40 ms, between the press at 10 and the release at 50. The starting
    // value -1 is no colour, so a callback that never ran fails the check.
    host.at(40).call([&] { pressedLookSeen = getpixel(101, 101); });
    host.at(50).release().at(100).moveTo(300, 300);
    EXPECT_EQ(clicksUntil(100), 1);
    EXPECT_EQ(pressedLookSeen, DARKGRAY);
    EXPECT_EQ(getpixel(101, 101), WHITE);  // raised again
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(PanelClickTest, DragOutIsNoClickAndRaisesTheBox) {
    host.at(10).moveTo(110, 110).press();
    // The pointer leaves with the button still down, and the release at 60 ms happens outside.
    // That must cancel the click and leave no pressed look behind.
    host.at(40).moveTo(200, 110);
    host.at(60).release().at(100).moveTo(300, 300);
    EXPECT_EQ(clicksUntil(100), 0);
    EXPECT_EQ(getpixel(101, 101), WHITE);
}

TEST_F(PanelClickTest, EnteringWithButtonHeldThenReleasingIsAClick) {
    // The press happens outside the box. The release inside at 70 ms is enough for a click, so the
    // panel must not insist on having seen the press.
    host.at(10).moveTo(200, 200).press();
    host.at(40).moveTo(105, 115);
    host.at(70).release().at(100).moveTo(300, 300);
    EXPECT_EQ(clicksUntil(100), 1);
}

TEST_F(PanelClickTest, HiddenPanelIsNeverClicked) {
    // SetUp has shown the panel, so it is hidden here before the same press and release that would
    // otherwise count.
    panel.hide();
    host.at(10).moveTo(110, 110).press();
    host.at(50).release().at(100).moveTo(300, 300);
    EXPECT_EQ(clicksUntil(100), 0);
}

}  // namespace
