// The stroke panel and the romanization display, checked pixel by pixel against the positions
// the panels and the readings must take.
#include "exercises/stroke_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "data/datafiles.h"
#include "data/state.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

class StrokePanelTest : public ScreenTest {
  protected:
    // A striped background, so that a restore that is off by a pixel shows.
    void paintPattern() {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, (x + 3 * y) % 16);
        }
    }
};

TEST_F(StrokePanelTest, ShowDrawsFrameAndGridAndHideRestoresTheBackground) {
    for (bool frameOnly : {false, true}) {
        SCOPED_TRACE(frameOnly ? "showFrameOnly" : "show");
        paintPattern();
        const Frame before = snapshot();
        StrokePanel panel;
        panel.moveTo(100, 50);
        if (frameOnly) {
            panel.showFrameOnly();
        } else {
            panel.show();
        }
        const Frame shown = snapshot();
        EXPECT_EQ(panel.visible, 1);
        for (int k = 0; k <= 75; ++k) {
            // The frame on all four sides.
            EXPECT_EQ(pixelAt(shown, 100 + k, 50), BLACK);
            EXPECT_EQ(pixelAt(shown, 100 + k, 125), BLACK);
            EXPECT_EQ(pixelAt(shown, 100, 50 + k), BLACK);
            EXPECT_EQ(pixelAt(shown, 175, 50 + k), BLACK);
        }
        // The guides at 26 and 51, or the background where they would be.
        for (int k = 1; k < 75; ++k) {
            for (auto [x, y] :
                 {std::pair{100 + k, 76}, {100 + k, 101}, {126, 50 + k}, {151, 50 + k}}) {
                EXPECT_EQ(pixelAt(shown, x, y),
                          frameOnly ? pixelAt(before, x, y) : uint8_t{LIGHTGRAY});
            }
        }
        // Everything else inside and outside is the background as it was.
        EXPECT_EQ(differingPixels(shown, before, 101, 51, 125, 75), 0);
        EXPECT_EQ(differingPixels(shown, before, 0, 0, 99, 479), 0);

        panel.hide();
        EXPECT_EQ(differingPixels(snapshot(), before, 0, 0, 639, 479), 0);
        EXPECT_EQ(panel.visible, 0);
    }
}

TEST_F(StrokePanelTest, StrokesOverlayAtTheirNaturalSizeBesideTheInset) {
    for (StrokeRecord& s : strokeBuffer) clearStrokeRecord(s);
    setStrokeCell(strokeBuffer[0], 0, 0);
    setStrokeCell(strokeBuffer[0], 63, 63);
    setStrokeCell(strokeBuffer[31], 10, 20);
    setStrokeCell(strokeBuffer[5], 40, 2);  // never drawn
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);

    StrokePanel panel;  // hidden: drawStroke draws all the same
    panel.moveTo(200, 100);
    panel.drawStroke(0);
    panel.drawStroke(31);
    panel.drawStroke(-1);  // outside the buffer: nothing
    panel.drawStroke(32);
    const Frame f = snapshot();
    EXPECT_EQ(pixelAt(f, 208, 108), BLACK);
    EXPECT_EQ(pixelAt(f, 271, 171), BLACK);
    EXPECT_EQ(pixelAt(f, 218, 128), BLACK);
    EXPECT_EQ(pixelAt(f, 248, 110), WHITE);
    EXPECT_EQ(countColour(f, 0, 0, 639, 479, BLACK), 3);
}

TEST_F(StrokePanelTest, PracticeCellGetsFrameAndGuidesWithoutTouchingBlack) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    putpixel(40, 26 + 40, BLACK);  // a stroke pixel on the first horizontal guide
    StrokePanel cell;
    cell.moveTo(14, 40);
    cell.frameCell();
    cell.guideCell();
    const Frame f = snapshot();
    EXPECT_EQ(cell.visible, 0);
    EXPECT_EQ(pixelAt(f, 40, 66), BLACK);
    EXPECT_EQ(pixelAt(f, 41, 66), LIGHTGRAY);
    EXPECT_EQ(pixelAt(f, 14 + 51, 40 + 74), LIGHTGRAY);
    // The frame stays black where the guides meet it.
    EXPECT_EQ(pixelAt(f, 14 + 26, 40), BLACK);
    EXPECT_EQ(pixelAt(f, 14 + 75, 40 + 51), BLACK);
    EXPECT_EQ(countColour(f, 14, 40, 89, 115, LIGHTGRAY), 4 * 74 - 4 - 1);
    // A practice cell is never shown, so hiding it changes nothing.
    cell.hide();
    EXPECT_EQ(differingPixels(snapshot(), f, 0, 0, 639, 479), 0);
}

// The readings of a field against the same readings drawn piece by piece where they belong.
struct RomanizationCase {
    const char* name;
    bool large;
    int16_t mode;
    const char* field;
    std::function<void()> expected;
};

// The pieces of one reading line: the reading, its number and its mark (drawn one pixel
// higher than the line's top, six or seven, in the large and the plain display).
void reading(bool large, int x, int y, const char* text, const char* mark, int markX,
             const char* number) {
    settextstyle(large ? SMALL_FONT : DEFAULT_FONT, HORIZ_DIR, large ? 7 : 1);
    auto draw = large ? outTextBold : outtextxy;
    draw(x + (large ? 24 : 16), y, text);
    if (number) draw(x, y, number);
    if (mark) {
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(1, 1, 1, 2);
        const int above = std::strcmp(mark, "-") == 0 ? (large ? 0 : 6) : (large ? 1 : 7);
        outtextxy(markX, y - above, mark);
    }
}

void plainReading(int x, int y, const char* text, const char* mark, int markX, const char* number) {
    reading(false, x, y, text, mark, markX, number);
}

void largeReading(int x, int y, const char* text, const char* mark, int markX, const char* number) {
    reading(true, x, y, text, mark, markX, number);
}

int smallFont7Width(const char* text) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    return textwidth(text);
}

class RomanizationTest : public StrokePanelTest, public ::testing::WithParamInterface<int> {};

const RomanizationCase kCases[] = {
    {"one reading, no number, no mark", false, 0, "hao",
     [] { plainReading(100, 200, "hao", nullptr, 0, nullptr); }},
    {"two numbered readings with marks above their middles", false, 0, "ma- ma/",
     [] {
         plainReading(100, 200, "ma", "-", 100 + 14 + 8, "1");
         plainReading(100, 214, "ma", "/", 100 + 14 + 8, "2");
     }},
    {"third-tone and falling marks", false, 0, "hao\\ shuov",
     [] {
         plainReading(100, 200, "hao", "\\", 100 + 14 + 12, "1");
         plainReading(100, 214, "shuo", "v", 100 + 14 + 16, "2");
     }},
    {"simplified-only reading absent in traditional mode", false, 0, "*wei\\ ge-",
     [] { plainReading(100, 214, "ge", "-", 100 + 14 + 8, "2"); }},
    {"simplified-only reading shown without its star", false, 1, "*wei\\ ge-",
     [] {
         plainReading(100, 200, "wei", "\\", 100 + 14 + 16 - 4, "1");
         plainReading(100, 214, "ge", "-", 100 + 14 + 8, "2");
     }},
    {"a trailing blank gives an empty numbered reading", false, 0, "a ",
     [] {
         plainReading(100, 200, "a", nullptr, 0, "1");
         plainReading(100, 214, "", nullptr, 0, "2");
     }},
    {"an empty field draws nothing", false, 0, "", [] {}},
    {"more than five readings: the first five are shown", false, 0, "a b c d e f",
     [] {
         const char* texts[] = {"a", "b", "c", "d", "e"};
         const char* numbers[] = {"1", "2", "3", "4", "5"};
         for (int i = 0; i < 5; ++i)
             plainReading(100, 200 + 14 * i, texts[i], nullptr, 0, numbers[i]);
     }},
    {"large: one reading with its mark", true, 0, "ni/",
     [] { largeReading(100, 200, "ni", "/", 100 + 20 + smallFont7Width("ni") / 2, nullptr); }},
    {"large: numbered readings 24 apart, level mark on the line", true, 0, "zhong- zhongv",
     [] {
         largeReading(100, 200, "zhong", "-", 100 + 20 + smallFont7Width("zhong") / 2, "1");
         largeReading(100, 224, "zhong", "v", 100 + 20 + smallFont7Width("zhong") / 2, "2");
     }},
    {"large: star reading shifted by half a star", true, 1, "*yuh\\",
     [] {
         const int shift = -(smallFont7Width("*") / 2);
         largeReading(100, 200, "yuh", "\\", 100 + 20 + smallFont7Width("*yuh") / 2 + shift,
                      nullptr);
     }},
};

TEST_P(RomanizationTest, ReadingsStandWhereTheyBelong) {
    const RomanizationCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    simplifiedMode = c.mode;
    const Frame expected = renderReference(c.expected);
    const Frame actual = renderReference([&] {
        if (c.large) {
            showRomanizationLarge(100, 200, c.field);
        } else {
            showRomanization(100, 200, c.field);
        }
    });
    EXPECT_EQ(differingPixels(actual, expected, 0, 0, 639, 479), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, RomanizationTest,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))));

TEST_F(StrokePanelTest, RomanizationLeavesTheReadingFontSelected) {
    showRomanization(0, 100, "ma-");
    EXPECT_EQ(textwidth("ab"), 16);  // the default font, 8 pixels a character
    showRomanizationLarge(0, 100, "ma-");
    const int large = textwidth("ab");
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    EXPECT_EQ(large, textwidth("ab"));
}

TEST_F(StrokePanelTest, FieldWithoutEndReadsNoFurtherThanItsLength) {
    char field[25];
    std::memset(field, 'a', sizeof field);  // 25 letters, no NUL
    const Frame actual = renderReference([&] { showRomanization(0, 100, field); });
    const Frame expected = renderReference(
        [] { plainReading(0, 100, "aaaaaaaaaaaaaaaaaaaaaaaa", nullptr, 0, nullptr); });
    EXPECT_EQ(differingPixels(actual, expected, 0, 0, 639, 479), 0);
}

}  // namespace
