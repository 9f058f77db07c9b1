// Pinyin inside the meanings: a word written in the data files' notation ("Druck (ya-li\)") is
// shown without its mark characters, with its tone marks over the letters that carry them, in
// every list of meanings the screens draw; German words stay as they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/stroke_panel.h"
#include "exercises/syllables.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "support/fixtures.h"
#include "support/ink.h"

namespace {

struct Case {
    const char* meaning;
    const char* shown;
    std::vector<std::pair<std::size_t, char>> marks;  // letter index, mark
};

TEST(MeaningText, PinyinWordsInParenthesesAreShownWithoutTheirMarkCharacters) {
    const Case cases[] = {
        {"Druck (ya-li\\)", "Druck (yali)", {{8, '-'}, {10, '\\'}}},
        {"(Personen-Plural: wovmen wir)", "(Personen-Plural: women wir)", {{19, 'v'}}},
        {"Toilette (wei\\sheng-jian-)",
         "Toilette (weishengjian)",
         {{11, '\\'}, {15, '-'}, {20, '-'}}},
        // a neutral last syllable, the r ending, the o of ou
        {"was (shen/me)", "was (shenme)", {{7, '/'}}},
        {"(Nachsilbe -r: navr wo)", "(Nachsilbe -r: nar wo)", {{16, 'v'}}},
        {"Zeit (shi/hou)", "Zeit (shihou)", {{8, '/'}}},
        {"(n\x81"
         "er)",
         "(n\x81"
         "er)",
         {}},  // a syllable of Pinyin's shape, but no mark
        // no room for a mark over the dots of a ü: the word keeps its notation
        {"Dame (n\x81vshi\\)", "Dame (n\x81vshi\\)", {}},
        // German words, inside parentheses or not, and notation outside parentheses
        {"(nach Verb: abgeschlossen)", "(nach Verb: abgeschlossen)", {}},
        {"un- (verneint Adjektive)", "un- (verneint Adjektive)", {}},
        {"(Nachsilbe: -isierung)", "(Nachsilbe: -isierung)", {}},
        {"(vor Verb: nicht; noch nicht)", "(vor Verb: nicht; noch nicht)", {}},
        {"(Verb + guo: schon mal getan)", "(Verb + guo: schon mal getan)", {}},
        {"elektrisch; Elektro-", "elektrisch; Elektro-", {}},
        {"Haupt- (Stra\xe1"
         "e)",
         "Haupt- (Stra\xe1"
         "e)",
         {}},
        {"ya-li\\", "ya-li\\", {}},
        {"(Anrede: laovliv alter Li)", "(Anrede: laoli alter Li)", {{10, 'v'}, {13, 'v'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp437::toUtf8(c.meaning));
        const MeaningText shown = meaningText(c.meaning);
        EXPECT_EQ(shown.text, c.shown);
        std::vector<std::pair<std::size_t, char>> marks;
        for (const MeaningMark& m : shown.marks) marks.emplace_back(m.letter, m.mark);
        EXPECT_EQ(marks, c.marks);
    }
}

// A list of meanings as a screen draws it.
struct Place {
    const char* screen;
    TextStyle style;
    int x;
    int rightEnd;  // first column nothing may reach
    int lineHeight;
};

constexpr Place kPlaces[] = {
    {"guided tracing", kDefaultText, 400, 640, 14},
    {"drawing exercise", {SMALL_FONT, 7, true}, 300, 640, 20},
    {"pronunciation exercise", {SMALL_FONT, 6, true}, 300, 640, 20},
    {"meaning exercise, left column", kDefaultText, 150, 395 - 4, 14},
    {"meaning exercise, right column", kDefaultText, 395, 640, 14},
};

constexpr int kLineY = 200;
// The rows a picture holds: the line, the line above and the line below.
constexpr int kBandTop = kLineY - 30;
constexpr int kBandRows = 60;

// 1 where drawing at (x, kLineY) set a pixel, over the band's rows; pixel (x, y) is at
// (y - kBandTop) * kScreenWidth + x.
std::vector<uint8_t> drawnPixels(void (*draw)(const Place&, const char*), const Place& place,
                                 const char* text) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, kBandTop, 639, kBandTop + kBandRows - 1);
    setcolor(BLACK);
    draw(place, text);
    std::vector<uint8_t> set(static_cast<size_t>(kScreenWidth) * kBandRows);
    const uint8_t* band = frameBuffer() + kBandTop * kScreenWidth;
    for (size_t i = 0; i < set.size(); ++i) set[i] = band[i] != WHITE;
    return set;
}

void drawMeaning(const Place& place, const char* text) {
    showMeaning(place.x, kLineY, text, place.style, place.lineHeight);
}
void drawLetters(const Place& place, const char* text) {
    drawText(place.x, kLineY, text, place.style);
}

// The lowest row the line above reaches, in the style: a line of every character the meanings
// of the data set use.
int lowestRowOfTheLineAbove(const Place& place, const std::string& used) {
    settextstyle(place.style.font, HORIZ_DIR, place.style.size);
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(textinkbox(used.c_str(), left, top, right, bottom));
    return kLineY - place.lineHeight + bottom;
}

// The columns the ink of letter `index` of text covers, drawn at the place.
std::pair<int, int> letterColumns(const Place& place, const std::string& text, std::size_t index) {
    const auto upTo = drawnPixels(drawLetters, place, text.substr(0, index + 1).c_str());
    const auto before = drawnPixels(drawLetters, place, text.substr(0, index).c_str());
    int left = 10000, right = -1;
    for (size_t i = 0; i < upTo.size(); ++i) {
        if (!upTo[i] || before[i]) continue;
        left = std::min(left, static_cast<int>(i % kScreenWidth));
        right = std::max(right, static_cast<int>(i % kScreenWidth));
    }
    return {left, right};
}

class MeaningMarksTest : public DataSetTest {};

TEST_F(MeaningMarksTest, EveryMarkOfTheDataSetStandsOverItsLetterClearOfTheLettersAndLines) {
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    ASSERT_GT(records, 0);
    std::vector<std::string> meanings;
    std::string used;
    for (int32_t r = 0; r < records; ++r) {
        ASSERT_EQ(readRecord(r), 1);
        unpackMeanings(currentRecord, meaningSlots);
        for (int k = 0; k < kMeaningSlots && meaningSlots[k][0] != 0; ++k) {
            const char* text = meaningSlots[k][0] == '*' ? meaningSlots[k] + 1 : meaningSlots[k];
            for (const char* t = text; *t != '\0'; ++t) {
                if (used.find(*t) == std::string::npos) used.push_back(*t);
            }
            if (!meaningText(text).marks.empty()) meanings.emplace_back(text);
        }
    }
    ASSERT_GT(meanings.size(), 100u);  // the course names many words

    int checked = 0, dotsTaken = 0;
    for (const Place& place : kPlaces) {
        const int lineAbove = lowestRowOfTheLineAbove(place, used);
        for (const std::string& meaning : meanings) {
            SCOPED_TRACE(std::string(place.screen) + ": " + cp437::toUtf8(meaning));
            const MeaningText shown = meaningText(meaning);
            const auto all = drawnPixels(drawMeaning, place, meaning.c_str());
            auto letters = drawnPixels(drawLetters, place, shown.text.c_str());
            // Where there is no room over the dot of an i, the mark takes its place: the i's
            // ink above the small letters' height is gone.
            settextstyle(place.style.font, HORIZ_DIR, place.style.size);
            int l = 0, smallTop = 0, r = 0, b = 0;
            ASSERT_TRUE(textinkbox("x", l, smallTop, r, b));
            for (const MeaningMark& m : shown.marks) {
                if (shown.text[m.letter] != 'i') continue;
                const auto [left, right] = letterColumns(place, shown.text, m.letter);
                int dot = 0, lost = 0;
                for (int y = 0; y < kLineY + smallTop - kBandTop; ++y) {
                    for (int x = left; x <= right; ++x) {
                        const size_t i = static_cast<size_t>(y) * kScreenWidth + x;
                        dot += letters[i];
                        lost += letters[i] && !all[i];
                    }
                }
                EXPECT_GT(dot, 0) << "no dot over the i at " << m.letter;
                if (lost == 0) continue;  // the mark stands over the dot
                for (int y = 0; y < kLineY + smallTop - kBandTop; ++y) {
                    for (int x = left; x <= right; ++x)
                        letters[static_cast<size_t>(y) * kScreenWidth + x] = 0;
                }
                ++dotsTaken;
            }
            // The marks are the ink the letters alone do not have: one piece each, in the order
            // of their letters, over the middle of the letter's ink.
            std::vector<uint8_t> marks(all.size());
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_TRUE(all[i] || !letters[i]) << "a letter lost its ink";
                marks[i] = all[i] && !letters[i];
            }
            std::vector<InkPiece> found = inkPieces(marks);
            ASSERT_EQ(found.size(), shown.marks.size());
            std::sort(found.begin(), found.end(),
                      [](const InkPiece& a, const InkPiece& b) { return a.left < b.left; });
            for (size_t k = 0; k < found.size(); ++k) {
                const InkPiece& mark = found[k];
                const auto [left, right] = letterColumns(place, shown.text, shown.marks[k].letter);
                ASSERT_GE(right, left);
                EXPECT_FALSE(touches(mark, letters)) << "mark " << k + 1 << " touches a letter";
                EXPECT_LE(std::abs((mark.left + mark.right) / 2.0 - (left + right) / 2.0), 1.0)
                    << "mark at " << mark.left << "-" << mark.right << ", its letter at " << left
                    << "-" << right;
                EXPECT_GT(kBandTop + mark.top, lineAbove + 1)
                    << "mark " << k + 1 << " reaches the line above";
                EXPECT_LT(kBandTop + mark.bottom, kLineY + place.lineHeight / 2);
                EXPECT_LT(mark.right, place.rightEnd);
                ++checked;
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_GT(dotsTaken, 0);  // the drawing exercise's lines are too close for a mark over the dot
}

}  // namespace
