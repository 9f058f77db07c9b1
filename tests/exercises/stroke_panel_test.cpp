// The stroke panel and the romanization display, checked pixel by pixel against the positions
// the panels and the readings must take.
#include "exercises/stroke_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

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
    Romanization romanization;
    std::function<void()> expected;
};

// The leftmost and rightmost columns that draw() inks, drawn on a white band far below the
// readings (y 400 ... 459), which is white again afterwards.
std::pair<int, int> inkColumns(const std::function<void(int y)>& draw) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 400, 639, 459);
    setcolor(BLACK);
    draw(420);
    int left = kScreenWidth, right = -1;
    for (int y = 400; y < 460; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (getpixel(x, y) == WHITE) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    bar(0, 400, 639, 459);
    return {left, right};
}

// The pieces of one reading line: the reading, its number and its mark (drawn one pixel
// higher than the line's top, six or seven, in the large and the plain display), the middle of
// the mark's ink over the middle of letter `letter` of the text (halves rounded down).
void reading(bool large, int x, int y, const char* text, const char* mark, int letter,
             const char* number) {
    auto readingFont = [large] {
        settextstyle(large ? SMALL_FONT : DEFAULT_FONT, HORIZ_DIR, large ? 7 : 1);
    };
    auto markFont = [] {
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(1, 1, 1, 2);
    };
    auto draw = large ? outTextBold : outtextxy;
    const int readingX = x + (large ? 24 : 16);
    int markX = 0;
    if (mark) {
        // The letter's own ink: what the text up to it inks, less the columns before it.
        const std::string upTo(text, static_cast<std::size_t>(letter + 1));
        const std::string before(text, static_cast<std::size_t>(letter));
        readingFont();
        const int letterX = readingX + textwidth(before.c_str());
        const auto [l, r] = inkColumns([&](int at) {
            readingFont();
            draw(letterX, at, upTo.substr(before.size()).c_str());
        });
        const auto [ml, mr] = inkColumns([&](int at) {
            markFont();
            outtextxy(0, at, mark);
        });
        const int twice = l + r - ml - mr;
        markX = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
    }
    readingFont();
    draw(readingX, y, text);
    if (number) draw(x, y, number);
    if (mark) {
        markFont();
        const int above = std::strcmp(mark, "-") == 0 ? (large ? 0 : 6) : (large ? 1 : 7);
        outtextxy(markX, y - above, mark);
    }
}

void plainReading(int x, int y, const char* text, const char* mark, int letter,
                  const char* number) {
    reading(false, x, y, text, mark, letter, number);
}

void largeReading(int x, int y, const char* text, const char* mark, int letter,
                  const char* number) {
    reading(true, x, y, text, mark, letter, number);
}

class RomanizationTest : public StrokePanelTest, public ::testing::WithParamInterface<int> {};

constexpr Romanization kPinyin = Romanization::Pinyin;
constexpr Romanization kYale = Romanization::Yale;

const RomanizationCase kCases[] = {
    {"one reading, no number, no mark", false, 0, "hao", kPinyin,
     [] { plainReading(100, 200, "hao", nullptr, 0, nullptr); }},
    {"two numbered readings with marks above their vowels", false, 0, "ma- ma/", kPinyin,
     [] {
         plainReading(100, 200, "ma", "-", 1, "1");
         plainReading(100, 214, "ma", "/", 1, "2");
     }},
    {"Pinyin: a before o, the last vowel of uo", false, 0, "hao\\ shuov", kPinyin,
     [] {
         plainReading(100, 200, "hao", "\\", 1, "1");
         plainReading(100, 214, "shuo", "v", 3, "2");
     }},
    {"Pinyin: e, the o of ou, the last of iu and ui, ü", false, 0, "xue/ dou- liu/ gui\\ n\x81v",
     kPinyin,
     [] {
         plainReading(100, 200, "xue", "/", 2, "1");
         plainReading(100, 214, "dou", "-", 1, "2");
         plainReading(100, 228, "liu", "/", 2, "3");
         plainReading(100, 242, "gui", "\\", 2, "4");
         plainReading(100, 256, "n\x81", "v", 1, "5");
     }},
    {"Yale: the first vowel, a syllabic nasal on its first letter", false, 0,
     "yahn\\ neuih/ ngh/ mh\\", kYale,
     [] {
         plainReading(100, 200, "yahn", "\\", 1, "1");
         plainReading(100, 214, "neuih", "/", 1, "2");
         plainReading(100, 228, "ngh", "/", 0, "3");
         plainReading(100, 242, "mh", "\\", 0, "4");
     }},
    {"Yale: the first vowel of a run", false, 0, "siu- heui- gwaai/", kYale,
     [] {
         plainReading(100, 200, "siu", "-", 1, "1");
         plainReading(100, 214, "heui", "-", 1, "2");
         plainReading(100, 228, "gwaai", "/", 2, "3");
     }},
    {"simplified-only reading absent in traditional mode", false, 0, "*wei\\ ge-", kPinyin,
     [] { plainReading(100, 214, "ge", "-", 1, "2"); }},
    {"simplified-only reading shown without its star", false, 1, "*wei\\ ge-", kPinyin,
     [] {
         plainReading(100, 200, "wei", "\\", 1, "1");
         plainReading(100, 214, "ge", "-", 1, "2");
     }},
    {"a trailing blank gives an empty numbered reading", false, 0, "a ", kPinyin,
     [] {
         plainReading(100, 200, "a", nullptr, 0, "1");
         plainReading(100, 214, "", nullptr, 0, "2");
     }},
    {"an empty field draws nothing", false, 0, "", kPinyin, [] {}},
    {"more than five readings: the first five are shown", false, 0, "a b c d e f", kYale,
     [] {
         const char* texts[] = {"a", "b", "c", "d", "e"};
         const char* numbers[] = {"1", "2", "3", "4", "5"};
         for (int i = 0; i < 5; ++i)
             plainReading(100, 200 + 14 * i, texts[i], nullptr, 0, numbers[i]);
     }},
    {"large: one reading with its mark", true, 0, "ni/", kPinyin,
     [] { largeReading(100, 200, "ni", "/", 1, nullptr); }},
    {"large: numbered readings 24 apart, level mark on the line", true, 0, "zhong- zhongv", kPinyin,
     [] {
         largeReading(100, 200, "zhong", "-", 2, "1");
         largeReading(100, 224, "zhong", "v", 2, "2");
     }},
    {"large: Yale, the star reading without its star", true, 1, "*yuh\\ yahn\\", kYale,
     [] {
         largeReading(100, 200, "yuh", "\\", 1, "1");
         largeReading(100, 224, "yahn", "\\", 1, "2");
     }},
};

TEST_P(RomanizationTest, ReadingsStandWhereTheyBelong) {
    const RomanizationCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    simplifiedMode = c.mode;
    const Frame expected = renderReference(c.expected);
    const Frame actual = renderReference([&] {
        if (c.large) {
            showRomanizationLarge(100, 200, c.field, c.romanization);
        } else {
            showRomanization(100, 200, c.field, c.romanization);
        }
    });
    EXPECT_EQ(differingPixels(actual, expected, 0, 0, 639, 479), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, RomanizationTest,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))));

TEST_F(StrokePanelTest, RomanizationLeavesTheReadingFontSelected) {
    showRomanization(0, 100, "ma-", Romanization::Pinyin);
    EXPECT_EQ(textwidth("ab"), 16);  // the default font, 8 pixels a character
    showRomanizationLarge(0, 100, "ma-", Romanization::Yale);
    const int large = textwidth("ab");
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    EXPECT_EQ(large, textwidth("ab"));
}

TEST_F(StrokePanelTest, FieldWithoutEndReadsNoFurtherThanItsLength) {
    char field[25];
    std::memset(field, 'a', sizeof field);  // 25 letters, no NUL
    const Frame actual =
        renderReference([&] { showRomanization(0, 100, field, Romanization::Pinyin); });
    const Frame expected = renderReference(
        [] { plainReading(0, 100, "aaaaaaaaaaaaaaaaaaaaaaaa", nullptr, 0, nullptr); });
    EXPECT_EQ(differingPixels(actual, expected, 0, 0, 639, 479), 0);
}

}  // namespace
