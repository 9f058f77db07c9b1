// Every meaning and reading of the data set fits the screens that list it: the texts are drawn
// at fixed places, so a text that is too long runs off the screen or into the next column.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "support/fixtures.h"

namespace {

struct Place {
    const char* screen;
    int font;
    int size;
    int x;         // where the text starts
    int rightEnd;  // first column the text (bold: plus one pixel) must not reach
    bool bold;
};

// The meaning lists: guided tracing (8 x 8 at x 400), tracing without the strip and writing from
// memory (small font 7 at x 300, bold), pronunciation (small font 6 at x 300, bold), and the two
// columns of the meaning exercise (8 x 8 at x 150 and 395, the second column starts at 395).
constexpr Place kMeaningPlaces[] = {
    {"guided tracing", DEFAULT_FONT, 1, 400, 640, false},
    {"drawing exercise", SMALL_FONT, 7, 300, 640, true},
    {"pronunciation exercise", SMALL_FONT, 6, 300, 640, true},
    {"meaning exercise, left column", DEFAULT_FONT, 1, 150, 395 - 4, false},
    {"meaning exercise, right column", DEFAULT_FONT, 1, 395, 640, false},
};

class DataSetLayout : public DataSetTest {};

TEST_F(DataSetLayout, EveryMeaningFitsEveryListThatShowsIt) {
    const int records = characterFileLength() / kCharacterRecordSize;
    ASSERT_GT(records, 0);
    int checked = 0;
    for (int32_t r = 0; r < records; ++r) {
        ASSERT_EQ(readRecord(r), 1);
        unpackMeanings(currentRecord, meaningSlots);
        for (int k = 0; k < kMeaningSlots && meaningSlots[k][0] != 0; ++k) {
            // A simplified-only meaning is shown without its "*".
            const char* text = meaningSlots[k][0] == '*' ? meaningSlots[k] + 1 : meaningSlots[k];
            for (const Place& place : kMeaningPlaces) {
                settextstyle(place.font, HORIZ_DIR, place.size);
                const int end = place.x + textwidth(text) + (place.bold ? 1 : 0);
                EXPECT_LE(end, place.rightEnd)
                    << "record " << r << " meaning \"" << cp437::toUtf8(text) << "\" in the "
                    << place.screen;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, records);  // most characters have several meanings
}

}  // namespace
