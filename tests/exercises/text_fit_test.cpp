// Texts of the exercise screens in the places the screens give them: the tone marks of the
// readings on the built data set (every mark, in both displays and both scripts, clear of every
// letter and number and of the neighbouring lines, and over the middle of its vowel), and
// the notice of a wrong choice inside the area the meaning exercise wipes for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/meaning.h"
#include "exercises/stroke_panel.h"
#include "platform/graphics/graphics.h"
#include "support/fixtures.h"
#include "support/ink.h"
#include "support/scenario.h"

namespace {

bool isMark(char c) {
    return c == 'v' || c == '-' || c == '/' || c == '\\';
}

std::vector<std::string> splitReadings(const std::string& field) {
    std::vector<std::string> readings(1);
    for (char c : field) {
        if (c == ' ') {
            readings.emplace_back();
        } else {
            readings.back() += c;
        }
    }
    return readings;
}

std::string joined(const std::vector<std::string>& readings) {
    std::string field;
    for (size_t i = 0; i < readings.size(); ++i) field += (i == 0 ? "" : " ") + readings[i];
    return field;
}

// The field with the mark taken off every reading: the letters alone, on the same places.
std::string withoutMarks(const std::string& field) {
    std::vector<std::string> readings = splitReadings(field);
    for (std::string& r : readings) {
        if (!r.empty() && isMark(r.back())) r.pop_back();
    }
    return joined(readings);
}

struct Display {
    const char* name;
    void (*show)(int, int, const char*, Romanization);
    int x, y;           // where a screen shows it
    int readingOffset;  // x of a reading from the display's x
    int lineHeight;
};

// The meaning exercise's small display and the large one of the writing exercises.
const Display kDisplays[] = {
    {"small", showRomanization, 35, 170, 16, 14},
    {"large", showRomanizationLarge, 165, 250, 24, 24},
};

// The rows a display of up to five readings can reach, with room above and below.
int bandTop(const Display& d) {
    return d.y - d.lineHeight;
}
int bandRows(const Display& d) {
    return 7 * d.lineHeight;
}

// 1 where the display drew, over the rows of its band; pixel (x, y) is at
// (y - bandTop) * kScreenWidth + x.
using Pixels = std::vector<uint8_t>;

Pixels drawn(const Display& d, const std::string& field, Romanization romanization) {
    const int top = bandTop(d), rows = bandRows(d);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, top, 639, top + rows - 1);
    setcolor(BLACK);
    d.show(d.x, d.y, field.c_str(), romanization);
    Pixels p(static_cast<size_t>(kScreenWidth) * rows);
    const uint8_t* f = frameBuffer() + top * kScreenWidth;
    for (size_t i = 0; i < p.size(); ++i) p[i] = f[i] != WHITE;
    return p;
}

// The letter of a syllable that carries its mark. Pinyin: in a run of vowels that begins with
// the medial i, u or ü the vowel after it, otherwise the run's first vowel (ai, ao, ei, ou,
// iao, uai, iu, ui). Yale: the first vowel. Without vowels, the nasal that stands as one.
int markedLetter(const std::string& letters, Romanization romanization) {
    auto vowel = [&](std::size_t i) {
        const char c = letters[i];
        if (std::strchr("aeiou", c) != nullptr && c != '\0') return true;
        return romanization == Romanization::Pinyin && c == '\x81';
    };
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (!vowel(i)) continue;
        const bool medial = std::strchr("iu\x81", letters[i]) != nullptr;
        if (romanization == Romanization::Pinyin && medial && i + 1 < letters.size() &&
            vowel(i + 1)) {
            return static_cast<int>(i + 1);
        }
        return static_cast<int>(i);
    }
    const std::size_t nasal = letters.find_first_of("mn");
    return nasal == std::string::npos ? -1 : static_cast<int>(nasal);
}

// The columns of the ink of letter v of a reading, as a display draws it (on any line, with or
// without numbers, the reading starts at the same x): what the reading cut after the letter
// inks and the reading cut before it does not. Kept for each display, reading and letter.
std::pair<int, int> letterInk(const Display& d, const std::string& syllable, int v,
                              Romanization romanization) {
    static std::map<std::string, std::pair<int, int>> known;
    const std::string key = std::string(d.name) + " " + syllable + " " + std::to_string(v);
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const Pixels upTo = drawn(d, syllable.substr(0, v + 1), romanization);
    const Pixels before = drawn(d, syllable.substr(0, v), romanization);
    int left = 10000, right = -1;
    for (size_t i = 0; i < upTo.size(); ++i) {
        if (!upTo[i] || before[i]) continue;
        const int x = static_cast<int>(i % kScreenWidth);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return known[key] = {left, right};
}

// Checks the marks of one field in one display and script; returns the number of marks seen.
int checkField(const Display& d, const std::string& field, Romanization romanization) {
    const Pixels all = drawn(d, field, romanization);
    const std::string bare = withoutMarks(field);
    const Pixels letters = drawn(d, bare, romanization);
    Pixels marks(all.size());
    for (size_t i = 0; i < all.size(); ++i) marks[i] = all[i] && !letters[i];

    // The lines that should carry a mark, in order.
    std::vector<int> markedLines;
    const std::vector<std::string> readings = splitReadings(field);
    for (int i = 0; i < std::min<int>(5, readings.size()); ++i) {
        const std::string& r = readings[i];
        const bool shown = r.empty() || r[0] != '*' || simplifiedMode == 1;
        if (shown && !r.empty() && isMark(r.back())) {
            markedLines.push_back(i);
        }
    }
    std::vector<InkPiece> found = inkPieces(marks);
    std::sort(found.begin(), found.end(),
              [](const InkPiece& a, const InkPiece& b) { return a.top < b.top; });
    EXPECT_EQ(found.size(), markedLines.size()) << "each mark one piece, none lost";
    if (found.size() != markedLines.size()) return 0;

    for (size_t k = 0; k < found.size(); ++k) {
        const InkPiece& mark = found[k];
        const int line = markedLines[k];
        const int lineY = d.y + line * d.lineHeight - bandTop(d);  // in the band
        SCOPED_TRACE("line " + std::to_string(line + 1));
        EXPECT_FALSE(touches(mark, letters)) << "the mark touches a letter";
        // It stands above its own line, below the line before it.
        EXPECT_GT(mark.top, lineY - d.lineHeight / 2);
        EXPECT_LT(mark.bottom, lineY + d.lineHeight / 3);
        // Over the middle of its vowel's ink.
        const std::vector<std::string> cut = splitReadings(bare);
        const std::string syllable = cut[line].substr(cut[line].starts_with("*") ? 1 : 0);
        const int v = markedLetter(syllable, romanization);
        if (v < 0) {
            ADD_FAILURE() << "no letter for the mark in " << syllable;
            return 0;
        }
        const auto [left, right] = letterInk(d, syllable, v, romanization);
        if (right < 0) {
            ADD_FAILURE() << "no ink of " << syllable[v];
            return 0;
        }
        EXPECT_LE(std::abs((mark.left + mark.right) / 2.0 - (left + right) / 2.0), 1.0)
            << "mark at " << mark.left << "-" << mark.right << ", its vowel " << syllable[v]
            << " at " << left << "-" << right;
    }
    return static_cast<int>(found.size());
}

class TextFitTest : public DataSetTest {};

TEST_F(TextFitTest, EveryMarkOfTheDataSetStandsOverItsVowelClearOfTheLetters) {
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    ASSERT_GT(records, 0);
    std::vector<std::pair<std::string, Romanization>> fields;
    for (Romanization romanization : {Romanization::Pinyin, Romanization::Yale}) {
        std::set<std::string> pool;  // every reading of the data set, marks included
        for (int32_t r = 0; r < records; ++r) {
            ASSERT_EQ(readRecord(r), 1) << r;
            const char* text = romanization == Romanization::Pinyin ? currentRecord.mandarin
                                                                    : currentRecord.cantonese;
            const std::string field(text, strnlen(text, 25));
            fields.emplace_back(field, romanization);
            for (const std::string& reading : splitReadings(field)) {
                if (!reading.empty()) pool.insert(reading);
            }
        }
        // Fields of up to five readings, so that every reading of the set stands on every line
        // under every other: each reading after the readings that come before it in the pool.
        const std::vector<std::string> all(pool.begin(), pool.end());
        for (size_t start = 0; start < all.size(); ++start) {
            std::vector<std::string> readings;
            for (size_t k = 0; k < 5; ++k) {
                const std::string& next = all[(start + k * 7) % all.size()];
                if (joined(readings).size() + 1 + next.size() > 24) break;
                readings.push_back(next);
            }
            fields.emplace_back(joined(readings), romanization);
        }
    }

    int marks = 0;
    std::set<size_t> lineCounts;
    for (const Display& d : kDisplays) {
        for (int16_t mode : {int16_t{0}, int16_t{1}}) {
            simplifiedMode = mode;
            for (const auto& [field, romanization] : fields) {
                SCOPED_TRACE(std::string(d.name) + (mode ? ", simplified: " : ", traditional: ") +
                             field);
                lineCounts.insert(std::min<size_t>(5, splitReadings(field).size()));
                marks += checkField(d, field, romanization);
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(marks, 0);
    EXPECT_EQ(lineCounts, (std::set<size_t>{1, 2, 3, 4, 5}));
}

// "NOCHMAL VERSUCHEN" stands inside (0, 350)-(145, 375), which the exercise wipes before and
// after it, and leaves the choice boxes and their meanings alone. Each of the six boxes is
// clicked in turn; five of them are wrong.
TEST_F(TextFitTest, NoticeOfAWrongChoiceStaysInsideItsArea) {
    Frame before[kMeaningChoices], after[kMeaningChoices];
    host.at(300);
    for (int m = 0; m < kMeaningChoices; ++m) {
        host.call([&before, m] { before[m] = snapshot(); });
        host.click(160 + 245 * (m / 3), 100 + 120 * (m % 3));
        host.after(500).call([&after, m] { after[m] = snapshot(); });
        host.after(1200);
    }
    host.key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    ASSERT_TRUE(host.scriptDone());

    int notices = 0;
    for (int m = 0; m < kMeaningChoices; ++m) {
        SCOPED_TRACE("box " + std::to_string(m + 1));
        const int inside = countColour(after[m], 0, 350, 145, 375, LIGHTRED);
        if (inside == 0) continue;  // the right box
        ++notices;
        EXPECT_GT(inside, 100);
        EXPECT_EQ(countColour(after[m], 0, 29, 639, 479, LIGHTRED), inside);
        for (int row = 29; row < kScreenHeight; ++row) {
            for (int col = 146; col < kScreenWidth; ++col) {
                ASSERT_EQ(pixelAt(after[m], col, row), pixelAt(before[m], col, row))
                    << col << ", " << row;
            }
        }
    }
    EXPECT_EQ(notices, kMeaningChoices - 1);
}

}  // namespace
