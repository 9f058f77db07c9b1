// Helpers for the scenarios of the drawing, pronunciation and meaning exercises: records of the
// data set picked by what they hold, a small data set written for a case and opened for as
// long as it lives, reference drawings of the reading blocks, and the test whether a model stroke
// stands painted on a canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "exercises/stroke_panel.h"
#include "platform/graphics/graphics.h"
#include "support/scenario.h"
#include "support/temp_data.h"
#include "widgets/text.h"

namespace exercise_test {

// The first record of the open character file for which test holds (it is then the current
// record), or -1.
inline int32_t firstRecordWhere(const std::function<bool(const CharacterRecord&)>& test) {
    const int32_t count = characterFileLength() / kCharacterRecordSize;
    int32_t i = 0;
    while (i < count && !(readRecord(i) == 1 && test(currentRecord))) ++i;
    return i < count ? i : -1;
}

// The strokes of record index in the form in force (the record is then the current one).
inline std::vector<StrokeRecord> strokesOf(int32_t index) {
    readRecord(index);
    return {strokeBuffer.begin(), strokeBuffer.begin() + loadCharacterStrokes()};
}

// A label and after it the readings of a field, black on the current page: in the default
// font with the small display, or bold in the small font size 7 with the large one.
inline void drawReadingBlock(int labelX, int readingX, int y, const char* label, const char* field,
                             Romanization romanization, bool large) {
    setcolor(BLACK);
    settextstyle(large ? SMALL_FONT : DEFAULT_FONT, HORIZ_DIR, large ? 7 : 1);
    if (large) {
        outTextBold(labelX, y, label);
        showRomanizationLarge(readingX, y, field, romanization);
    } else {
        outtextxy(labelX, y, label);
        showRomanization(readingX, y, field, romanization);
    }
}

// "NOCHMAL VERSUCHEN" bold in light red in the small font at size, on a white page.
inline Frame tryAgainReference(int x, int y, int size) {
    return renderReference([&] {
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        setcolor(LIGHTRED);
        outTextBold(x, y, "NOCHMAL VERSUCHEN");
    });
}

// A data set of the given characters in a fresh folder, opened as the program opens its files;
// closed again when it goes.
struct OpenFixture {
    explicit OpenFixture(const std::vector<scenario::FixtureCharacter>& chars) {
        scenario::writeFixtureDataSet(folder, chars);
        opened = openDataFiles();
    }
    ~OpenFixture() {
        if (opened) closeDataFiles();
    }
    TempFolder folder;
    bool opened = false;
};

// Every bitmap cell of the stroke is black in f on the canvas whose corner is (x1, y1).
inline bool strokePaintedOn(const Frame& f, int x1, int y1, const StrokeRecord& s) {
    for (int cell = 0; cell < 64 * 64; ++cell) {
        const int x = cell % 64, y = cell / 64;
        const bool black = pixelAt(f, x1 + 2 * (x + 6), y1 + 2 * (y + 6)) == BLACK;
        if (strokeCell(s, x, y) && !black) return false;
    }
    return true;
}

}  // namespace exercise_test
