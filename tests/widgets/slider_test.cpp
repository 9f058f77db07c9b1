/*
 * Plays scripted mouse input to a SensitivitySlider and checks its value, the shared
 * mouseSensitivity and the pixels it leaves behind. Clicks are queued on host with times in
 * milliseconds; changesUntil() then polls the slider until the host clock reaches the end time and
 * counts the reported changes. Expected pictures come from a second slider drawn by drawnWith(),
 * which whitens the whole screen, so a test asks for them before it shows its own slider.
 */
#include "widgets/slider.h"

#include <gtest/gtest.h>

#include "data/state.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "support/fixtures.h"
#include "support/screen.h"

namespace {

const char* const kCaption = "Änderung der Maus-Empfindlichkeit"_cp;

class SliderTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        paintWhite();
        setcolor(BLACK);
    }
    // Runs the slider's click handling once per pass until the script has run.
    int changesUntil(SensitivitySlider& slider, uint64_t endMs) {
        // One click must be reported in one pass only: a report repeated on the next pass would
        // raise the count to 2.
        int n = 0;
        while (host.nowUs() < endMs * 1000) n += slider.wasChanged() ? 1 : 0;  // polls the boxes
        return n;
    }
    // The slider drawn fresh at (x, y) with the given value, on a white screen.
    std::vector<uint8_t> drawnWith(int value, int16_t x, int16_t y) {
        paintWhite();
        SensitivitySlider fresh(kCaption, value);
        fresh.moveTo(x, y);
        fresh.show();
        auto shot = snapshot();
        fresh.hide();
        return shot;
    }
};

TEST_F(SliderTest, OutOfRangeStartValuesBecomeFive) {
    for (int start : {0, 11, -3, 300}) {
        SensitivitySlider slider(kCaption, start);
        EXPECT_EQ(slider.value, 5) << start;
    }
    SensitivitySlider ten(kCaption, 10);
    EXPECT_EQ(ten.value, 10);
    SensitivitySlider one(kCaption, 1);
    EXPECT_EQ(one.value, 1);
}

TEST_F(SliderTest, LayoutOfBoxesValueAndCaption) {
    paintPattern();
    const auto before = snapshot();
    SensitivitySlider slider(kCaption, 7);
    slider.moveTo(20, 400);
    slider.show();
    EXPECT_EQ(slider.minusBox.x1, 20);
    // The plus box starts 42 pixels right of the minus box: 20 + 42 = 62.
    EXPECT_EQ(slider.plusBox.x1, 62);
    EXPECT_EQ(getpixel(20, 400), BLACK);      // minus box outline
    EXPECT_EQ(getpixel(30, 410), LIGHTGRAY);  // plain face, no symbol
    EXPECT_EQ(getpixel(72, 410), LIGHTGRAY);
    EXPECT_STREQ(slider.valueText, "7");
    slider.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(SliderTest, MinusAtOneStaysOneButReportsAChange) {
    const auto expected = drawnWith(1, 10, 300);
    SensitivitySlider slider(kCaption, 1);
    slider.moveTo(10, 300);
    slider.show();
    // Starts away from 1, so the check below shows that the click writes the value out even though
    // the value itself stays 1.
    mouseSensitivity = 4;
    host.at(10).click(15, 305).at(100).moveTo(0, 0);
    EXPECT_EQ(changesUntil(slider, 100), 1);
    EXPECT_EQ(slider.value, 1);
    EXPECT_EQ(mouseSensitivity, 1);
    EXPECT_EQ(differingPixels(expected, snapshot()), 0);
}

TEST_F(SliderTest, NineToTenAndBackLeavesNoTraceOfTheSecondDigit) {
    const auto drawnTen = drawnWith(10, 10, 300);
    const auto drawnNine = drawnWith(9, 10, 300);
    SensitivitySlider slider(kCaption, 9);
    slider.moveTo(10, 300);
    slider.show();
    host.at(10).click(60, 310).at(100).moveTo(0, 0);
    EXPECT_EQ(changesUntil(slider, 100), 1);
    EXPECT_EQ(slider.value, 10);
    EXPECT_EQ(mouseSensitivity, 10);
    EXPECT_STREQ(slider.valueText, "10");
    EXPECT_EQ(differingPixels(drawnTen, snapshot()), 0);
    // "10" starts at x1 + 24, a single digit at x1 + 28.
    EXPECT_GT(countColour(34, 306, 37, 313, BLACK), 0);
    host.at(110).click(12, 302).at(200).moveTo(0, 0);
    EXPECT_EQ(changesUntil(slider, 200), 1);
    EXPECT_EQ(slider.value, 9);
    EXPECT_EQ(differingPixels(drawnNine, snapshot()), 0);
    // With x1 = 10, columns 34 to 37 are x1 + 24 to x1 + 27, left of where a single digit starts,
    // so leftover ink of the 1 would show here.
    EXPECT_EQ(countColour(34, 306, 37, 313, BLACK), 0);
}

TEST_F(SliderTest, PlusAtTenStaysTen) {
    SensitivitySlider slider(kCaption, 10);
    slider.show();
    host.at(10).click(50, 10).at(100).moveTo(300, 300);
    EXPECT_EQ(changesUntil(slider, 100), 1);
    EXPECT_EQ(slider.value, 10);
}

TEST_F(SliderTest, PressReleasedOutsideChangesNothing) {
    SensitivitySlider slider(kCaption, 5);
    slider.moveTo(10, 300);
    slider.show();
    // Taken with the slider up, so a box still drawn as pressed after the release would show as a
    // difference.
    const auto before = snapshot();
    mouseSensitivity = 5;
    // Pressed inside the plus box, which starts at x 52, then dragged 40 pixels down and off it
    // before the release.
    host.at(10).moveTo(55, 310).press().at(40).moveTo(55, 350).at(60).release();
    host.at(100).moveTo(0, 0);
    EXPECT_EQ(changesUntil(slider, 100), 0);
    EXPECT_EQ(slider.value, 5);
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(SliderTest, MovingAVisibleSliderRedrawsItAtTheNewPlace) {
    paintPattern();
    const auto before = snapshot();
    SensitivitySlider slider(kCaption, 3);
    slider.show();
    slider.moveTo(30, 200);
    EXPECT_EQ(differingPixels(before, snapshot(), 0, 0, 639, 20), 0);
    EXPECT_EQ(slider.plusBox.x1, 72);
    EXPECT_EQ(getpixel(72, 200), BLACK);
    // Hiding after the move must bring back the pattern at the new place too, not remains of the
    // first drawing.
    slider.hide();
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

}  // namespace
