// Tracing without the stroke-order strip and writing from memory: what each mode shows of the
// character, the readings and meanings in the large font at their fixed places, the script
// label, the angle warning's place and the lesson number left as it was. On the real data set,
// and on small data sets where a case needs a character made for it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/drawing_exercise.h"
#include "exercises/exercise_scenarios.h"
#include "exercises/stroke_panel.h"
#include "platform/cp437.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "support/temp_data.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

constexpr int kModelX = 70, kModelY = 145;

int readingsIn(const char* field) {
    int n = 1;
    for (int i = 0; i < 25 && field[i] != '\0'; ++i) n += field[i] == ' ';
    return n;
}

// The texts below the canvas as the large display draws them: readings at fixed places, the
// meanings (a word of Pinyin in them with its marks) with their header above them.
void drawLargeTexts(const std::vector<std::string>& meanings) {
    exercise_test::drawReadingBlock(10, 165, 250, "MANDARINISCH", currentRecord.mandarin,
                                    Romanization::Pinyin, true);
    exercise_test::drawReadingBlock(10, 165, 345, "KANTONESISCH", currentRecord.cantonese,
                                    Romanization::Yale, true);
    for (std::size_t i = 0; i < meanings.size(); ++i) {
        showMeaning(300, 280 + 20 * static_cast<int>(i), meanings[i].c_str(), {SMALL_FONT, 7, true},
                    20);
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    outTextBold(300, 250, meanings.size() == 1 ? "BEDEUTUNG" : "BEDEUTUNGEN");
}

bool strokePainted(const StrokeRecord& s, const Frame& f) {
    return exercise_test::strokePaintedOn(f, kDrawingCanvasX, kCanvasY, s);
}

int canvasBlack(const Frame& f) {
    return countColour(f, kDrawingCanvasX + 1, kCanvasY + 1, kDrawingCanvasX + 149, kCanvasY + 149,
                       BLACK);
}

class DrawingTest : public DataSetTest {
  protected:
    // Runs the exercise on record index; the script ends with Esc 100 ms after its last event.
    void run(int32_t index, DrawingMode mode) {
        currentRecordIndex = index;
        host.after(100).key(27);
        runDrawingExercise(mode);
    }
    // The model panel with every stroke, on a white page.
    Frame modelReference(int32_t index) {
        const std::vector<StrokeRecord> strokes = exercise_test::strokesOf(index);
        return renderReference([&] {
            StrokePanel panel;
            panel.moveTo(kModelX, kModelY);
            panel.show();
            for (std::size_t k = 0; k < strokes.size(); ++k) panel.drawStroke(static_cast<int>(k));
        });
    }
};

TEST_F(DrawingTest, FromMemoryNoPictureOfTheCharacterUntilAStrokeIsHelpedOrTraced) {
    for (const int16_t script : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "simplifiedMode " << script);
        const int32_t index = exercise_test::firstRecordWhere([](const CharacterRecord& r) {
            return r.simplifiedStrokeCount >= 2 && r.traditionalStrokeCount >= 2;
        });
        ASSERT_GE(index, 0);
        simplifiedMode = script;
        const std::vector<StrokeRecord> strokes = exercise_test::strokesOf(index);
        Frame fresh, helped, traced;
        host.after(300).call([&] { fresh = snapshot(); });
        host.click(kHilfe.first, kHilfe.second).after(1500).call([&] { helped = snapshot(); });
        host.drag(strokeTracePath(strokes[1], kDrawingCanvasX, kCanvasY)).after(1500).call([&] {
            traced = snapshot();
        });
        run(index, DrawingMode::FromMemory);

        // Nothing of the character anywhere above the texts: the canvas holds only its grid,
        // no model panel stands beside it.
        EXPECT_EQ(canvasBlack(fresh), 0);
        EXPECT_EQ(countColour(fresh, 0, 45, kDrawingCanvasX - 1, 240, BLACK), 0);
        EXPECT_EQ(countColour(fresh, kDrawingCanvasX + 151, 45, 639, 240, BLACK), 0);
        // HILFE paints the first stroke, a traced second stroke is accepted and painted.
        EXPECT_TRUE(strokePainted(strokes[0], helped));
        EXPECT_FALSE(strokePainted(strokes[1], helped));
        EXPECT_TRUE(strokePainted(strokes[1], traced));
        EXPECT_EQ(countColour(traced, 0, 45, kDrawingCanvasX - 1, 240, BLACK), 0);
    }
}

struct ModeCase {
    DrawingMode mode;
    bool withModel;
};

class DrawingModes : public DrawingTest, public ::testing::WithParamInterface<ModeCase> {};

// Tracing without the strip has the model panel beside the canvas and the script label under
// it; from memory there is no model and the label stands under the canvas.
TEST_P(DrawingModes, ModelPanelAndScriptLabel) {
    const ModeCase& c = GetParam();
    const int32_t index = exercise_test::firstRecordWhere(
        [](const CharacterRecord& r) { return r.simplifiedStrokeCount > 0; });
    ASSERT_GE(index, 0);
    Frame traditional, simplified;
    host.at(300).call([&] { traditional = snapshot(); });
    host.click(kSchreibweise.first, kSchreibweise.second).after(300).call([&] {
        simplified = snapshot();
    });
    run(index, c.mode);

    const int labelX = c.withModel ? 64 : 276;
    const auto label = [](int x, const char* text) {
        return renderReference([&] {
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            setcolor(LIGHTRED);
            outtextxy(x, 225, text);
        });
    };
    EXPECT_EQ(differingPixels(traditional, label(labelX, "herkömmlich"_cp), 0, 222, 639, 236), 0);
    EXPECT_EQ(differingPixels(simplified, label(labelX + 4, "vereinfacht"), 0, 222, 639, 236), 0);

    simplifiedMode = 0;
    Frame model = modelReference(index);
    if (!c.withModel) model = renderReference([] {});
    EXPECT_EQ(differingPixels(traditional, model, 0, 45, kDrawingCanvasX - 1, 221), 0);
    simplifiedMode = 1;
    model = c.withModel ? modelReference(index) : renderReference([] {});
    EXPECT_EQ(differingPixels(simplified, model, 0, 45, kDrawingCanvasX - 1, 221), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawingModes,
                         ::testing::Values(ModeCase{DrawingMode::TracingWithoutStrip, true},
                                           ModeCase{DrawingMode::FromMemory, false}));

// Three Mandarin readings stand 24 pixels apart from y = 250 to y = 298; the Cantonese block
// still starts at y = 345. No stroke-order strip, and the lesson number is the menu's.
TEST_F(DrawingTest, ThreeReadingsInTheLargeFontAndNoStrip) {
    const int32_t index = exercise_test::firstRecordWhere([](const CharacterRecord& r) {
        return readingsIn(r.mandarin) == 3 && readingsIn(r.cantonese) == 1 &&
               std::strchr(r.mandarin, '*') == nullptr && r.traditionalStrokeCount >= 2 &&
               r.traditionalStrokeCount <= 16;
    });
    ASSERT_GE(index, 0);
    std::strcpy(lessonNumberText, "007");
    Frame f;
    host.at(300).call([&] { f = snapshot(); });
    run(index, DrawingMode::TracingWithoutStrip);

    readRecord(index);
    unpackMeanings(currentRecord, meaningSlots);
    std::vector<std::string> meanings;
    for (int i = 0; i < kMeaningSlots && meaningSlots[i][0] != '\0' && meaningSlots[i][0] != '*';
         ++i) {
        meanings.emplace_back(meaningSlots[i]);
    }
    const Frame want = renderReference([&] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(288, 35, "LEKTION");
        outtextxy(354, 35, "007");
        drawLargeTexts(meanings);
    });
    EXPECT_EQ(differingPixels(f, want, 0, 29, 639, 69), 0);
    EXPECT_EQ(differingPixels(f, want, 0, 240, 639, 479), 0);
    EXPECT_STREQ(lessonNumberText, "007");

    // The numbers of the three readings, and nothing more before the Cantonese block.
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    const int h = textheight("4");
    for (int y : {250, 274, 298}) EXPECT_GT(countColour(f, 165, y, 180, y + h, BLACK), 0) << y;
    EXPECT_EQ(countColour(f, 0, 298 + h + 2, 299, 344, BLACK), 0);
    EXPECT_GT(countColour(f, 10, 345, 150, 345 + h, BLACK), 0);
    // Neither "Strichfolge:" nor a thumbnail.
    EXPECT_EQ(countColour(f, 0, 243, 9, 479, BLACK), 0);
    EXPECT_EQ(countColour(f, 20, 290, 150, 320, BLACK), 0);
}

// Small data sets written for the case at hand (see exercise_test::OpenFixture).
using DrawingFixtureTest = ScreenTest;

// The meaning list runs down to y = 440 for nine entries; "*" entries end it in traditional
// mode and stand without their "*" in simplified mode; one entry has the singular header.
TEST_F(DrawingFixtureTest, MeaningListInTheLargeFont) {
    // The literal stands outside the list: clang 14 crashes when it prints a literal of the
    // code page 437 operator while evaluating such a list.
    const char* const fuenf = "fünf"_cp;
    const std::vector<std::string> nine{"eins",  "zwei",   "drei", "vier", fuenf,
                                        "sechs", "sieben", "acht", "neun"};
    const exercise_test::OpenFixture fixture(
        {{"a", "b", nine, {lineStroke(8, 20, 56, 20)}, {}},
         {"a", "b", {"eins", "*zwei", "*drei"}, {lineStroke(8, 20, 56, 20)}, {}}});
    ASSERT_TRUE(fixture.opened);
    struct Case {
        int32_t record;
        int16_t simplified;
        std::vector<std::string> shown;
    };
    for (const Case& c :
         {Case{0, 0, nine}, Case{1, 0, {"eins"}}, Case{1, 1, {"eins", "zwei", "drei"}}}) {
        simplifiedMode = c.simplified;
        Frame f;
        host.after(300).call([&] { f = snapshot(); }).after(100).key(27);
        currentRecordIndex = c.record;
        runDrawingExercise(DrawingMode::FromMemory);
        readRecord(c.record);
        const Frame want = renderReference([&] { drawLargeTexts(c.shown); });
        EXPECT_EQ(differingPixels(f, want, 300, 240, 639, 479), 0) << c.record;
    }
}

// A corner cut short fails on the corner alone: "WINKEL IST UNDEUTLICH" stands at (250, 120).
TEST_F(DrawingFixtureTest, AngleWarningBesideTheMovedCanvas) {
    const exercise_test::OpenFixture fixture(
        {{"a", "b", {"x"}, {polylineStroke({{10, 10}, {30, 10}, {30, 30}})}, {}}});
    ASSERT_TRUE(fixture.opened);
    // Along the top to four cells before the corner, a diagonal across it, down the side.
    std::vector<ScriptedHost::Point> cut;
    const auto along = [&](int x0, int y0, int x1, int y1) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            cut.push_back(canvasCellPixel(kDrawingCanvasX, kCanvasY, x0 + (x1 - x0) * i / steps,
                                          y0 + (y1 - y0) * i / steps));
        }
    };
    along(16, 16, 31, 16);
    along(32, 17, 35, 20);
    along(36, 21, 36, 36);
    Frame during, after;
    host.at(300).drag(cut).after(600).call([&] { during = snapshot(); });
    host.after(1500).call([&] { after = snapshot(); }).after(100).key(27);
    currentRecordIndex = 0;
    runDrawingExercise(DrawingMode::TracingWithoutStrip);

    EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
    EXPECT_EQ(pixelAt(during, 250, 120), YELLOW);
    EXPECT_EQ(pixelAt(during, 249, 125), WHITE);
    EXPECT_EQ(pixelAt(during, 391, 143), WHITE);
    EXPECT_GT(countColour(during, 250, 120, 390, 142, YELLOW), 2000);
    EXPECT_EQ(countColour(after, 0, 0, 639, 479, YELLOW), 0);
}

}  // namespace
