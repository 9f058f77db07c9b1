// The lesson laid out as practice sheets for the screen print: one column per character, the
// character at its natural size on top and five empty practice cells below. Each of the two
// pages is built up in three stages (characters, cell frames, guide lines) with a wait after
// each, so the learner can print the stage wanted. The pointer stays hidden throughout.
#include "exercises/replay.h"

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_common.h"
#include "exercises/stroke_panel.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr int kColumnPitch = 75;
constexpr int kCellsPerColumn = 6;  // the character cell and five practice cells

struct SheetPage {
    int firstCharacter;  // 0-based within the lesson
    int columns;
    int leftX;  // left edge of the first column
};

constexpr SheetPage kPages[] = {
    {0, 8, 20},
    {8, 7, 57},
};

int columnX(const SheetPage& page, int column) {
    return page.leftX + kColumnPitch * column;
}

// Top edge of cell s of a column: the character cell at 25, then the practice cells, which
// overlap their neighbours by one pixel.
int cellY(int s) {
    return s == 0 ? 25 : 26 + kColumnPitch * s;
}

void drawSheetBackground() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(232, 10, "LEKTION");
    outtextxy(298, 10, lessonNumberText);
    outtextxy(322, 10, simplifiedMode == 0 ? "- HERKÖMMLICH"_cp : "- VEREINFACHT");
}

// Draws every stroke of lesson character i into its panel; a record beyond the end of the file
// leaves the cell empty.
void drawCharacter(StrokePanel& panel, int i) {
    const int32_t index = lessonFirstRecord + i;
    if (index >= recordCount) return;
    readRecord(index);
    const int16_t count = loadCharacterStrokes();
    for (int k = 0; k < count; ++k) panel.drawStroke(k);
}

// Applies one cell operation to every cell of the page, column by column, top to bottom.
template <typename CellOperation>
void forEachCell(const SheetPage& page, StrokePanel& cursor, CellOperation operation) {
    for (int j = 0; j < page.columns; ++j) {
        for (int s = 0; s < kCellsPerColumn; ++s) {
            cursor.moveTo(static_cast<int16_t>(columnX(page, j)), static_cast<int16_t>(cellY(s)));
            operation(cursor);
        }
    }
}

bool waitUnlessEsc() {
    return waitClickOrKey() != kKeyEsc;
}

// The two later stages of a page, each after a wait; false when the learner left with Esc.
bool completePage(const SheetPage& page, StrokePanel& cursor) {
    if (!waitUnlessEsc()) return false;
    forEachCell(page, cursor, [](StrokePanel& cell) { cell.frameCell(); });
    if (!waitUnlessEsc()) return false;
    forEachCell(page, cursor, [](StrokePanel& cell) { cell.guideCell(); });
    return waitUnlessEsc();
}

}  // namespace

void runExerciseReplay() {
    const KeyWait keys(
        InputWait::NextOrEscape,
        "Übungsblätter zum Drucken: weiter mit Tippen oder einer Taste, Esc Ende"_cp);
    beginLessonExercise();
    writeLessonNumber();

    drawSheetBackground();
    StrokePanel panels[kRecordsPerLesson];
    StrokePanel cursor;
    for (const SheetPage& page : kPages) {
        for (int j = 0; j < page.columns; ++j) {
            panels[page.firstCharacter + j].moveTo(static_cast<int16_t>(columnX(page, j)),
                                                   static_cast<int16_t>(cellY(0)));
        }
    }

    for (const SheetPage& page : kPages) {
        if (page.firstCharacter > 0) drawSheetBackground();
        for (int j = 0; j < page.columns; ++j) {
            flushKeys();
            drawCharacter(panels[page.firstCharacter + j], page.firstCharacter + j);
        }
        if (!completePage(page, cursor)) break;
    }
    flushKeys();
}
