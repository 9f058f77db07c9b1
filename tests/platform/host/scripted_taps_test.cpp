// Taps through the scripted host: a press and its release at the same moment (a finger's tap
// that falls between two polls) is a click on a button, on the sensitivity slider and in the
// meaning exercise's boxes; two quick taps while the program is busy are two clicks.
#include <gtest/gtest.h>

#include "data/state.h"
#include "exercises/meaning.h"
#include "input/tones.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "widgets/region.h"
#include "widgets/slider.h"

namespace {

class TapTest : public DataSetTest {
  protected:
    // A tap at (x, y) at the script's cursor: press and release at the same moment.
    void tap(int x, int y) { host.moveTo(x, y).press().release(); }
    // Polls as an exercise does until the script's end at endMs; counts the passes that saw
    // something.
    template <typename Poll>
    int passesUntil(uint64_t endMs, Poll poll) {
        host.at(endMs).call([] {});
        int n = 0;
        while (!host.scriptDone()) n += poll() ? 1 : 0;
        return n;
    }
};

TEST_F(TapTest, ZeroLengthClicksOnAButtonEachCount) {
    Panel button;
    button.moveTo(100, 100);
    button.show();
    for (int i = 0; i < 3; ++i) {
        host.at(50 + 100 * static_cast<uint64_t>(i));
        tap(110, 110);
    }
    EXPECT_EQ(passesUntil(400, [&] { return button.isClicked(); }), 3);
}

TEST_F(TapTest, TwoQuickTapsWhileTheProgramIsBusyAreTwoClicks) {
    // The program plays for 100 ms (no poll) while the finger taps twice, 20 ms apart; then it
    // polls the button as an exercise does.
    Panel button;
    button.moveTo(100, 100);
    button.show();
    host.at(30);
    tap(110, 110);
    host.at(50);
    tap(110, 110);
    EXPECT_FALSE(button.isClicked());
    delayMs(100);
    EXPECT_EQ(passesUntil(300, [&] { return button.isClicked(); }), 2);
}

TEST_F(TapTest, ZeroLengthClicksMoveTheSlider) {
    SensitivitySlider slider("Empfindlichkeit", 5);
    slider.moveTo(20, 400);
    slider.show();
    for (int i = 0; i < 3; ++i) {
        host.at(50 + 100 * static_cast<uint64_t>(i));
        tap(72, 410);  // the plus box
    }
    host.at(400);
    tap(30, 410);  // the minus box
    EXPECT_EQ(passesUntil(500, [&] { return slider.wasChanged(); }), 4);
    EXPECT_EQ(slider.value, 7);
}

TEST_F(TapTest, ZeroLengthClickInAMeaningBoxIsAnAnswer) {
    // A tap in each of the six boxes, 1.5 s apart (a wrong answer's notice stands a second):
    // each is answered, five with the warning and one with the chime.
    seedRandomWith(3);
    for (int m = 0; m < 6; ++m) {
        host.at(300 + 1500 * static_cast<uint64_t>(m));
        tap(150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10);
    }
    host.after(1500).key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    const std::vector<int> hz = scenario::tones(host);
    int warnings = 0, chimes = 0;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        warnings += hz[i] == 512;
        chimes +=
            hz[i] == scenario::kChime[0] && i + 1 < hz.size() && hz[i + 1] == scenario::kChime[1];
    }
    EXPECT_EQ(warnings, 5);
    EXPECT_EQ(chimes, 1);
}

}  // namespace
