// The practice sheets, stage by stage: characters, then frames, then guide lines, on two pages,
// with the waits between them, driven through the scripted host on a small data set.
#include "exercises/replay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/state.h"
#include "info/pages_support.h"
#include "input/mouse.h"
#include "platform/cp437.h"

using namespace pages_test;

namespace {

constexpr int kStages = 6;

// Record i of the small data set has one traditional stroke: a bar in row 30 of 10 + i cells,
// so every column can be told by its count. Record 0's stroke instead runs down column 18 and
// along row 18, right on a vertical and a horizontal guide line of its cell. Records 15 and 17
// also have a simplified form: a bar in row 50.
constexpr int kRecords = 18;  // lesson 2 holds only three

std::vector<std::pair<int, int>> traditionalCells(int i) {
    std::vector<std::pair<int, int>> cells;
    if (i == 0) {
        for (int r = 4; r <= 50; ++r) cells.emplace_back(18, r);
        for (int c = 30; c <= 40; ++c) cells.emplace_back(c, 18);
    } else {
        for (int c = 5; c < 15 + i; ++c) cells.emplace_back(c, 30);
    }
    return cells;
}

std::vector<std::pair<int, int>> simplifiedCells() {
    std::vector<std::pair<int, int>> cells;
    for (int c = 5; c <= 40; ++c) cells.emplace_back(c, 50);
    return cells;
}

int columnX(int page, int j) {
    return (page == 0 ? 20 : 57) + 75 * j;
}
int cellY(int s) {
    return s == 0 ? 25 : 26 + 75 * s;
}

class ReplayTest : public SmallDataSetTest {
  protected:
    void SetUp() override {
        SmallDataSetTest::SetUp();
        std::vector<FixtureCharacter> characters;
        for (int i = 0; i < kRecords; ++i) {
            FixtureCharacter c{"ren\\", "yahn\\", {}, {cellsStroke(traditionalCells(i))}, {}};
            if (i == 15 || i == 17) c.simplified.push_back(cellsStroke(simplifiedCells()));
            characters.push_back(c);
        }
        openDataSet(characters);
    }

    // Runs the sheets, taking a snapshot at each of the first `stages` waits; the last of them
    // is answered with Esc unless all six are taken. Keys typed before the run are in the
    // script too: they must not turn a stage.
    std::vector<Frame> runCapturing(int stages) {
        std::vector<Frame> frames;
        host.at(0).key('x');
        for (int s = 0; s < stages; ++s) {
            const uint64_t t = 100 + 200 * s;
            host.at(t).call([&frames] { frames.push_back(snapshot()); });
            if (s + 1 < stages || stages == kStages) {
                // Stage turns alternate between a key and a click.
                if (s % 2 == 0) {
                    host.at(t + 50).key(' ');
                } else {
                    host.at(t + 50).click(600, 400);
                }
            } else {
                host.at(t + 50).key(27);
            }
        }
        runExerciseReplay();
        return frames;
    }

    int strokeCells(int record) const { return static_cast<int>(traditionalCells(record).size()); }
};

// Black inside the character cell of column j of a page (frame excluded).
int characterInk(const Frame& f, int page, int j) {
    const int x = columnX(page, j);
    return countColour(f, x + 1, 26, x + 74, 99, BLACK);
}

bool cornersFramed(const Frame& f, int x, int y) {
    return pixelAt(f, x, y) == BLACK && pixelAt(f, x + 75, y + 75) == BLACK &&
           pixelAt(f, x + 75, y) == BLACK && pixelAt(f, x, y + 75) == BLACK;
}

bool guided(const Frame& f, int x, int y) {
    return pixelAt(f, x + 26, y + 5) == LIGHTGRAY && pixelAt(f, x + 51, y + 70) == LIGHTGRAY &&
           pixelAt(f, x + 5, y + 26) == LIGHTGRAY && pixelAt(f, x + 70, y + 51) == LIGHTGRAY;
}

TEST_F(ReplayTest, EscAtTheFirstWaitLeavesPageOneWithCharactersOnly) {
    currentRecordIndex = 3;
    const std::vector<Frame> frames = runCapturing(1);
    const Frame end = snapshot();

    int expectedInk = 0;
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(characterInk(end, 0, j), strokeCells(j)) << "column " << j;
        expectedInk += strokeCells(j);
    }
    // Nothing but the strokes below the header: no frames, no guides, no page 2.
    EXPECT_EQ(countInk(end, 0, 25, 639, 479), expectedInk);
    EXPECT_GT(countColour(end, 232, 10, 440, 17, BLACK), 0);
    EXPECT_EQ(end, frames[0]);

    EXPECT_EQ(currentRecordIndex, 3);
    EXPECT_EQ(lessonFirstRecord, 0);
    EXPECT_STREQ(lessonNumberText, "1");
    EXPECT_EQ(recordCount, kRecords);
    EXPECT_EQ(host.keysQueued(), 0u);
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(ReplayTest, EachPageIsBuiltUpInThreeStagesInItsOwnColumns) {
    const std::vector<Frame> f = runCapturing(kStages);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(kStages));
    EXPECT_TRUE(host.scriptDone());

    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page == 0 ? "page 1" : "page 2");
        const int columns = page == 0 ? 8 : 7;
        const Frame& characters = f[3 * page];
        const Frame& frames = f[3 * page + 1];
        const Frame& guides = f[3 * page + 2];
        for (int j = 0; j < columns; ++j) {
            EXPECT_EQ(characterInk(characters, page, j), strokeCells(8 * page + j));
            for (int s = 0; s < 6; ++s) {
                const int x = columnX(page, j), y = cellY(s);
                EXPECT_FALSE(cornersFramed(characters, x, y));
                EXPECT_TRUE(cornersFramed(frames, x, y)) << "column " << j << " cell " << s;
                EXPECT_FALSE(guided(frames, x, y));
                EXPECT_TRUE(cornersFramed(guides, x, y));
                EXPECT_TRUE(guided(guides, x, y)) << "column " << j << " cell " << s;
            }
        }
        // Only the stages' own drawing: page 2 starts on a white sheet.
        EXPECT_EQ(countColour(characters, 0, 25, 639, 479, LIGHTGRAY), 0);
        EXPECT_EQ(countColour(frames, 0, 25, 639, 479, LIGHTGRAY), 0);
    }
    // Page 2 sits 37 pixels further right: nothing is left at page 1's first column.
    EXPECT_EQ(countInk(f[5], 0, 25, 56, 479), 0);
    EXPECT_EQ(countInk(f[5], 583, 25, 639, 479), 0);
}

TEST_F(ReplayTest, StrokePixelsOnTheGuideLinesStayBlack) {
    const Frame guides = runCapturing(3).back();
    const int x = columnX(0, 0), y = cellY(0);
    for (int r = 4; r <= 50; ++r) {
        EXPECT_EQ(pixelAt(guides, x + 26, y + 8 + r), BLACK) << "row " << r;
    }
    for (int c = 30; c <= 40; ++c) EXPECT_EQ(pixelAt(guides, x + 8 + c, y + 26), BLACK);
    // The guide goes on above and below the stroke.
    EXPECT_EQ(pixelAt(guides, x + 26, y + 8 + 3), LIGHTGRAY);
    EXPECT_EQ(pixelAt(guides, x + 26, y + 8 + 51), LIGHTGRAY);
    EXPECT_EQ(pixelAt(guides, x + 29, y + 26), LIGHTGRAY);
}

TEST_F(ReplayTest, AShortLastLessonKeepsEmptyCellsWithFramesAndGuides) {
    currentRecordIndex = 16;
    const std::vector<Frame> f = runCapturing(kStages);
    EXPECT_STREQ(lessonNumberText, "2");
    EXPECT_EQ(lessonFirstRecord, 15);
    for (int page = 0; page < 2; ++page) {
        for (int j = 0; j < (page == 0 ? 8 : 7); ++j) {
            SCOPED_TRACE("page " + std::to_string(page + 1) + " column " + std::to_string(j));
            const bool present = page == 0 && j < 3;
            EXPECT_EQ(characterInk(f[3 * page], page, j) > 0, present);
            for (int s = 0; s < 6; ++s) {
                EXPECT_TRUE(cornersFramed(f[3 * page + 2], columnX(page, j), cellY(s)));
                EXPECT_TRUE(guided(f[3 * page + 2], columnX(page, j), cellY(s)));
            }
        }
    }
}

struct ScriptCase {
    int16_t mode;
    const char* label;
    int row;  // row of the first character's bar
};

class ReplayScriptTest : public ReplayTest, public ::testing::WithParamInterface<ScriptCase> {};

// The header names the script; a character without a simplified form shows its traditional
// form under either header.
TEST_P(ReplayScriptTest, HeaderNamesTheScriptAndEachCharacterShowsTheFormInForce) {
    const ScriptCase& c = GetParam();
    simplifiedMode = c.mode;
    currentRecordIndex = 15;
    const Frame sheet = runCapturing(1).front();
    EXPECT_EQ(simplifiedMode, c.mode);

    const int x = columnX(0, 0);
    EXPECT_EQ(pixelAt(sheet, x + 8 + 20, 25 + 8 + c.row), BLACK);
    EXPECT_EQ(countColour(sheet, x + 1, 26, x + 74, 99, BLACK), c.mode == 1 ? 36 : 25);
    EXPECT_EQ(characterInk(sheet, 0, 1), strokeCells(16));

    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 24);
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(232, 10, "LEKTION");
    outtextxy(298, 10, "2");
    outtextxy(322, 10, c.label);
    const Frame reference = snapshot();
    for (int y = 0; y < 25; ++y) {
        for (int xx = 0; xx < kScreenWidth; ++xx) {
            ASSERT_EQ(pixelAt(sheet, xx, y), pixelAt(reference, xx, y)) << xx << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayScriptTest,
                         ::testing::Values(ScriptCase{0, "- HERKÖMMLICH"_cp, 30},
                                           ScriptCase{1, "- VEREINFACHT"_cp, 50}));

// On the real data set all fifteen characters of lesson 1 stand in their columns.
class ReplayDataSetTest : public DataSetTest {};

TEST_F(ReplayDataSetTest, LessonOneFillsBothPages) {
    std::vector<Frame> sheets;
    host.at(100).call([&sheets] { sheets.push_back(snapshot()); });
    host.at(150).key(' ').at(200).key(' ');
    host.at(300).call([&sheets] { sheets.push_back(snapshot()); });
    host.at(350).key(27);
    runExerciseReplay();
    ASSERT_EQ(sheets.size(), 2u);
    for (int page = 0; page < 2; ++page) {
        for (int j = 0; j < (page == 0 ? 8 : 7); ++j) {
            EXPECT_GT(characterInk(sheets[page], page, j), 0)
                << "page " << page + 1 << " column " << j;
        }
    }
}

}  // namespace
