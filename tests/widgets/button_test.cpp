/*
 * Checks the button's label, its saved background and its reaction to clicks on the scripted
 * screen. The drawing tests take a frame of a patterned page, show, move or hide buttons, and
 * compare whole frames, so a stray pixel anywhere fails them. The click test instead polls the
 * button while the host plays timed mouse events.
 */
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/mouse.h"
#include "platform/cp437.h"
#include "support/fixtures.h"
#include "support/screen.h"

namespace {

class ButtonTest : public ScreenTest {};

// At 8 pixels a character, 69 characters give the 552 pixels used below. The umlaut must take one
// byte; in UTF-8 the text would be 70 bytes long.
const char* const kLongLabel =
    "Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp;

TEST_F(ButtonTest, LongLabelShowsAndHidesWithoutDamage) {
    ASSERT_EQ(std::strlen(kLongLabel), 69u);
    paintPattern();
    const auto before = snapshot();
    Button button(kLongLabel);
    EXPECT_STREQ(button.label, kLongLabel);
    // The label area runs from the box's right edge to 3 + 552 pixels beyond it.
    EXPECT_EQ(button.labelSaveSize, imagesize(20, 0, 20 + 3 + 552, 20));
    // The box then spans x 30 to 50, which puts the label's first column at 53 and its top row at
    // 206.
    button.moveTo(30, 200);
    button.show();
    // The label is written in black from x2 + 3, y1 + 6; nothing of it left of x2 + 3.
    EXPECT_GT(countColour(53, 206, 53 + 552, 213, BLACK), 100);
    EXPECT_EQ(getpixel(50, 210), BLACK);  // box edge column
    button.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(ButtonTest, LabelCopyStopsAtSixtyNineCharacters) {
    const std::string longer(80, 'x');
    Button button(longer.c_str());
    EXPECT_EQ(std::strlen(button.label), 69u);
    // The saved area must follow the shortened copy, not the 80 characters passed in.
    EXPECT_EQ(button.labelSaveSize, imagesize(20, 0, 20 + 3 + 69 * 8, 20));
}

TEST_F(ButtonTest, RepeatedShowAndHideAreIgnored) {
    paintPattern();
    const auto before = snapshot();
    Button button("WEITER");
    button.moveTo(200, 100);
    button.show();
    const auto shown = snapshot();
    button.show();  // must not save the button itself as its background
    EXPECT_EQ(differingPixels(shown, snapshot()), 0);
    button.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    // A second hide must not put an old background back.
    button.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(ButtonTest, MoveVisibleButtonRedrawsItCompleteElsewhere) {
    paintPattern();
    const auto before = snapshot();
    // A button shown directly at the target supplies the expected frame. As the whole screen is
    // compared, the moved button must also have cleared its old place.
    Button reference("ENDE");
    reference.moveTo(300, 300);
    reference.show();
    const auto atTarget = snapshot();
    reference.hide();

    Button button("ENDE");
    button.moveTo(50, 50);
    button.show();
    button.moveTo(300, 300);
    EXPECT_EQ(differingPixels(atTarget, snapshot()), 0);
    button.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(ButtonTest, OnlyTheBoxReactsToClicks) {
    paintWhite();
    Button button("HILFE");
    button.moveTo(100, 100);
    button.show();
    host.at(10).click(130, 108);   // on the label
    host.at(100).click(110, 110);  // on the box
    host.at(200).moveTo(0, 0);
    int clicks = 0;
    bool labelClicked = false;
    while (host.nowUs() < 200000) {
        const bool c = button.isClicked();
        // The press on the box comes at 100 ms, so an earlier click can only stem from the label.
        if (c && host.nowUs() < 100000) labelClicked = true;
        clicks += c;
    }
    EXPECT_FALSE(labelClicked);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
