// The lesson menu's buttons 2 to 6 start the writing, pronunciation and meaning exercises on
// the chosen lesson, and each returns to the menu with Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/state.h"
#include "shell/lesson_menu.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

using LessonMenuExercisesTest = DataSetTest;

TEST_F(LessonMenuExercisesTest, ButtonsTwoToSixStartTheirExercises) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int left = textwidth("4") + 10, pitch = textheight("4") + 12;
    std::vector<Frame> shots;
    std::vector<int32_t> shown;
    host.at(100).type("2").key(13).after(300);
    for (int row = 5; row <= 9; ++row) {
        host.click(left + 10, pitch * row + 10).after(400).call([&] {
            shots.push_back(snapshot());
            shown.push_back(currentRecordIndex);
        });
        host.key(27).after(300);
    }
    host.key(27).after(300).key(27);
    runLessonMenu();

    ASSERT_EQ(shots.size(), 5u);
    for (int32_t index : shown) {
        EXPECT_GE(index, 15);
        EXPECT_LE(index, 29);
    }
    const auto prompt = [](const char* second) {
        return renderReference([&] {
            settextstyle(SMALL_FONT, HORIZ_DIR, 6);
            outTextBold(25, 260, second);
        });
    };
    // Tracing without the strip: the model panel beside the canvas at (245, 70).
    EXPECT_EQ(pixelAt(shots[0], 70, 145), BLACK);
    EXPECT_EQ(pixelAt(shots[0], 245, 70), BLACK);
    // From memory: the canvas without a model panel.
    EXPECT_EQ(pixelAt(shots[1], 70, 145), WHITE);
    EXPECT_EQ(pixelAt(shots[1], 245, 70), BLACK);
    // The pronunciation exercise in either dialect, canvas at (100, 70).
    EXPECT_EQ(pixelAt(shots[2], 100, 70), BLACK);
    EXPECT_EQ(differingPixels(shots[2], prompt("Ideogramms im mandarinischen Dialekt: "), 0, 257,
                              639, 275),
              0);
    EXPECT_EQ(differingPixels(shots[3], prompt("Ideogramms im kantonesischen Dialekt: "), 0, 257,
                              639, 275),
              0);
    // The meaning exercise: the model panel's frame at (30, 50) and the first choice box.
    EXPECT_EQ(pixelAt(shots[4], 30, 50), BLACK);
    EXPECT_EQ(pixelAt(shots[4], 160, 100), LIGHTGRAY);
    EXPECT_TRUE(host.scriptDone());
}

}  // namespace
