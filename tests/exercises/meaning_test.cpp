// The meaning exercise: the drawing of the six choices (a random place for the right one, five
// different others, the two records never offered together, files of fewer than six records),
// then scenarios on the real data set and on small ones: the first character, the six lists,
// right and wrong clicks, navigation and leaving.
#include "exercises/meaning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_common.h"
#include "exercises/exercise_scenarios.h"
#include "exercises/guided.h"
#include "exercises/stroke_panel.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

// ---- Drawing the choices -------------------------------------------------------------------

struct Drawn {
    int16_t choices[kMeaningChoices];
    int16_t right;
};

Drawn draw() {
    Drawn d;
    pickChoices(d.choices, d.right);
    return d;
}

TEST(PickChoices, RightRecordAtARandomPlaceAndFiveOthersAllDifferent) {
    resetProgramState();
    seedRandomWith(4711);
    recordCount = 150;
    currentRecordIndex = 37;
    int places[kMeaningChoices] = {};
    std::set<int16_t> offered;
    for (int trial = 0; trial < 600; ++trial) {
        const Drawn d = draw();
        ASSERT_GE(d.right, 0);
        ASSERT_LT(d.right, kMeaningChoices);
        ++places[d.right];
        EXPECT_EQ(d.choices[d.right], 37);
        std::set<int16_t> distinct(std::begin(d.choices), std::end(d.choices));
        EXPECT_EQ(distinct.size(), 6u);
        for (int16_t c : d.choices) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, 150);
            offered.insert(c);
        }
    }
    for (int m = 0; m < kMeaningChoices; ++m) EXPECT_GT(places[m], 60) << m;
    EXPECT_GT(offered.size(), 140u);  // from the whole file, not only the lesson
}

// In simplified mode records 239 and 275 never stand together; in traditional mode they may.
TEST(PickChoices, RecordsOfOneSimplifiedFormNeverTogetherInSimplifiedMode) {
    resetProgramState();
    seedRandomWith(99);
    recordCount = 300;
    for (const int16_t shown : {239, 275}) {
        const int16_t other = shown == 239 ? 275 : 239;
        currentRecordIndex = shown;
        int together[2] = {};
        for (int16_t mode : {0, 1}) {
            simplifiedMode = mode;
            for (int trial = 0; trial < 3000; ++trial) {
                const Drawn d = draw();
                together[mode] += std::count(std::begin(d.choices), std::end(d.choices), other);
            }
        }
        EXPECT_GT(together[0], 0) << shown;
        EXPECT_EQ(together[1], 0) << shown;
    }
}

// A file of fewer than six records offers each of its records once, the shown one at a random
// place, and leaves the other places empty.
TEST(PickChoices, SmallFileOffersEachRecordOnceAndLeavesTheRestEmpty) {
    resetProgramState();
    seedRandomWith(5);
    for (int16_t records = 0; records < kMeaningChoices; ++records) {
        recordCount = records;
        currentRecordIndex = records > 0 ? records - 1 : 0;
        std::set<int> places;
        for (int trial = 0; trial < 200; ++trial) {
            const Drawn d = draw();
            places.insert(d.right);
            EXPECT_EQ(d.choices[d.right], currentRecordIndex);
            std::vector<int16_t> others;
            for (int m = 0; m < kMeaningChoices; ++m) {
                if (m != d.right && d.choices[m] >= 0) others.push_back(d.choices[m]);
            }
            std::sort(others.begin(), others.end());
            std::vector<int16_t> want;
            for (int16_t r = 0; r < records; ++r) {
                if (r != currentRecordIndex) want.push_back(r);
            }
            EXPECT_EQ(others, want) << records;
            EXPECT_EQ(std::count(std::begin(d.choices), std::end(d.choices), -1),
                      kMeaningChoices - std::max<int>(records, 1))
                << records;
        }
        EXPECT_EQ(places.size(), 6u) << records;
    }
}

// ---- Scenarios -------------------------------------------------------------------------------

// The screen pixel at the centre of choice box m.
ScriptedHost::Point boxCentre(int m) {
    return {150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10};
}

// Differing pixels of the list areas: in each row of boxes, from the lists' first line down to
// the boxes of the next row.
int differingLists(const Frame& a, const Frame& b) {
    int n = 0;
    for (int r = 0; r < 3; ++r) n += differingPixels(a, b, 150, 120 + 120 * r, 639, 209 + 120 * r);
    return n;
}

// The list area of place m alone: from its first line to the next row of boxes, 245 wide.
int differingListAt(const Frame& a, const Frame& b, int m) {
    const int x = 150 + 245 * (m / 3), y = 120 + 120 * (m % 3);
    return differingPixels(a, b, x, y, std::min(x + 244, 639), y + 89);
}

// The places of f whose list is the one the exercises draw for the record.
std::vector<int> placesShowing(const Frame& f, int32_t record) {
    std::vector<int> places;
    for (int m = 0; m < kMeaningChoices; ++m) {
        const Frame want = renderReference([&] {
            readRecord(record);
            drawMeaningList(150 + 245 * (m / 3), 120 + 120 * (m % 3), 14, kDefaultText);
        });
        if (differingListAt(f, want, m) == 0) places.push_back(m);
    }
    return places;
}

// A choice box at place m: its black outline and light-grey face.
bool boxAt(const Frame& f, int m) {
    const auto [cx, cy] = boxCentre(m);
    return pixelAt(f, cx - 10, cy - 10) == BLACK && pixelAt(f, cx + 10, cy + 10) == BLACK &&
           pixelAt(f, cx, cy) == LIGHTGRAY;
}

// Literal list texts at the six places (an empty place has none), drawn in the default font
// 14 pixels per entry.
using Lists = std::vector<std::vector<const char*>>;
Frame listsReference(const Lists& lists) {
    return renderReference([&] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        for (int m = 0; m < kMeaningChoices; ++m) {
            for (std::size_t i = 0; i < lists[m].size(); ++i)
                outtextxy(150 + 245 * (m / 3), 120 + 120 * (m % 3) + 14 * static_cast<int>(i),
                          lists[m][i]);
        }
    });
}

class MeaningTest : public DataSetTest {
  protected:
    // The first screen of the exercise started on startIndex with the generator seeded with
    // seed, and the record it shows; the exercise is left with Esc.
    struct FirstScreen {
        Frame frame;
        int32_t shown = -1;
    };
    FirstScreen firstScreen(uint16_t seed, int32_t startIndex) {
        seedRandomWith(seed);
        FirstScreen first;
        host.after(300).call([&] {
            first.frame = snapshot();
            first.shown = currentRecordIndex;
        });
        host.after(100).key(27);
        currentRecordIndex = startIndex;
        runMeaningExercise();
        EXPECT_TRUE(host.scriptDone());
        return first;
    }

    void click(ScriptedHost::Point p, uint64_t thenWaitMs) {
        host.click(p.first, p.second).after(thenWaitMs);
    }
};

// For several seeds: the first character is a record of the lesson, its own list stands in one
// of the six boxes, and that place changes from seed to seed.
TEST_F(MeaningTest, FirstCharacterAndItsListOnTheScreen) {
    std::set<int32_t> firsts;
    std::set<int> places;
    for (uint16_t seed = 1; seed < 40000; seed += 3001) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const auto [f, shown] = firstScreen(seed, 22);

        EXPECT_GE(shown, 15);
        EXPECT_LE(shown, 29);
        firsts.insert(shown);
        const std::vector<int> own = placesShowing(f, shown);
        ASSERT_FALSE(own.empty());
        places.insert(own[0]);
        for (int m = 0; m < kMeaningChoices; ++m) EXPECT_TRUE(boxAt(f, m)) << m;
        // The character itself, small in the frame of the model panel, without guide lines.
        readRecord(shown);
        const int n = loadCharacterStrokes();
        const Frame model = renderReference([&] {
            StrokePanel panel;
            panel.moveTo(30, 50);
            panel.showFrameOnly();
            for (int k = 0; k < n; ++k) panel.drawStroke(k);
        });
        EXPECT_EQ(differingPixels(f, model, 0, 45, 145, 128), 0);
    }
    EXPECT_GE(firsts.size(), 4u);
    EXPECT_GE(places.size(), 4u);
}

// The place of the shown character's list, read off the screen of a first run with the seed;
// the second run with the same seed makes the same draws.
TEST_F(MeaningTest, WrongClickWarnsForASecondAndARightClickAfterItCounts) {
    const auto [first, shown] = firstScreen(3, 0);
    const std::vector<int> own = placesShowing(first, shown);
    ASSERT_EQ(own.size(), 1u);
    const int rightPlace = own[0];
    const int wrong = (rightPlace + 2) % kMeaningChoices;

    seedRandomWith(3);
    host.clearSpeakerLog();
    Frame start, notice, afterNotice, right, again;
    host.after(300).call([&] { start = snapshot(); });
    click(boxCentre(wrong), 500);
    host.call([&] { notice = snapshot(); });
    host.after(1000).call([&] { afterNotice = snapshot(); });
    click(boxCentre(rightPlace), 300);
    host.call([&] { right = snapshot(); });
    click(boxCentre(rightPlace), 300);
    host.call([&] { again = snapshot(); });
    host.key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    ASSERT_TRUE(host.scriptDone());
    EXPECT_EQ(differingPixels(first, start, 0, 0, 639, 479), 0);

    const Frame noticeWant = exercise_test::tryAgainReference(5, 350, 5);
    EXPECT_EQ(differingPixels(notice, noticeWant, 0, 345, 149, 376), 0);
    // A wrong click reveals nothing, and the notice leaves the screen as it was.
    EXPECT_EQ(differingPixels(start, afterNotice, 0, 29, 639, 479), 0);

    readRecord(shown);
    const Frame rightWant = renderReference([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(30, 150, "MANDARINISCH");
        outtextxy(30, 250, "KANTONESISCH");
        showRomanization(35, 170, currentRecord.mandarin, Romanization::Pinyin);
        showRomanization(35, 270, currentRecord.cantonese, Romanization::Yale);
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        outTextBold(25, 350, "SEHR GUT");
        outTextWide(25 + textwidth("SEHR GUT"), 350, "!");
    });
    EXPECT_EQ(differingPixels(right, rightWant, 0, 140, 145, 479), 0);
    EXPECT_EQ(differingPixels(right, again, 0, 0, 639, 479), 0);

    // Tones: warning for the wrong click, the chime for each right one.
    EXPECT_EQ(tones(host), (std::vector<int>{512, 0, 523, 880, 1024, 0, 523, 880, 1024, 0}));
}

TEST_F(MeaningTest, NextCharacterGetsNewChoicesOtherKeysAreIgnoredEndeLeaves) {
    seedRandomWith(8);
    Frame first, afterKey, second;
    int32_t firstShown = -1;
    host.at(300).call([&] {
        first = snapshot();
        firstShown = currentRecordIndex;
    });
    host.key('x').key(' ').after(300).call([&] { afterKey = snapshot(); });
    click(kNaechstes, 300);
    host.call([&] { second = snapshot(); });
    click(kEnde, 0);
    currentRecordIndex = 0;
    runMeaningExercise();
    ASSERT_TRUE(host.scriptDone());

    EXPECT_EQ(differingPixels(first, afterKey, 0, 29, 639, 479), 0);
    EXPECT_EQ(currentRecordIndex, (firstShown + 1) % kRecordsPerLesson);
    EXPECT_FALSE(placesShowing(second, currentRecordIndex).empty());
    EXPECT_NE(differingLists(first, second), 0);
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_EQ(host.keysQueued(), 0u);
}

class MeaningFixtureTest : public ScreenTest {
  protected:
    void click(ScriptedHost::Point p, uint64_t thenWaitMs) {
        host.click(p.first, p.second).after(thenWaitMs);
    }
};

FixtureCharacter fixtureCharacter(const char* meaning) {
    return {"a", "b", {meaning}, {lineStroke(8, 20, 56, 20)}, {}};
}

// The draws below were worked out apart from the program, from the generator's recurrence
// x' = 22695477 x + 1 (mod 2^32), random(n) = ((x' >> 16) & 0x7FFF) * n / 32768, and the order
// of the draws: first the lesson's character, then the place of the right list, then the other
// places in order, the whole set drawn again until all six differ (a file of fewer than six
// records: each other record once, drawn from those left).

// Three records, seed 21: record 0 is shown (random(3) = 0), its list goes to place 5
// (random(6) = 5); records 2 and 1 fill places 0 and 1, places 2 to 4 stay empty, without a
// box, and cannot be clicked.
TEST_F(MeaningFixtureTest, FileOfThreeRecordsOffersThreeChoices) {
    const exercise_test::OpenFixture fixture(
        {fixtureCharacter("eins"), fixtureCharacter("zwei"), fixtureCharacter("drei")});
    ASSERT_TRUE(fixture.opened);
    seedRandomWith(21);
    Frame f;
    host.at(300).call([&] { f = snapshot(); });
    for (int m : {2, 3, 4}) host.click(boxCentre(m).first, boxCentre(m).second).after(300);
    host.click(boxCentre(5).first, boxCentre(5).second);
    host.after(300).key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    ASSERT_TRUE(host.scriptDone());

    for (int m = 0; m < kMeaningChoices; ++m) EXPECT_EQ(boxAt(f, m), m < 2 || m == 5) << m;
    EXPECT_EQ(differingLists(f, listsReference({{"drei"}, {"zwei"}, {}, {}, {}, {"eins"}})), 0);
    EXPECT_EQ(tones(host), (std::vector<int>{523, 880, 1024, 0}));
}

// Eight records, seed 4711. Traditional: record 6 shown (random(8) = 6), right place 4, choices
// 7 5 2 0 6 4 (13 draws of the set). SCHREIBWEISE: the same record, drawn again: place 5,
// choices 5 2 4 1 0 6 (7 draws). NÄCHSTES: record 7, place 0, choices 7 5 4 1 3 0 (7 draws).
// A list stops before its first entry marked "*" in traditional mode; in simplified mode that
// entry shows without its mark and the list goes on.
TEST_F(MeaningFixtureTest, ListsOfADrawWorkedOutApart) {
    const std::vector<std::vector<std::string>> meanings = {{"Null"},
                                                            {"Eins", "*Eins vereinfacht"},
                                                            {"Zwei", "Paar"},
                                                            {"Drei"},
                                                            {"Vier", "*Viere"},
                                                            {"Fuenf"},
                                                            {"Sechs", "*Sechse", "sechsfach"},
                                                            {"Sieben", "Woche"}};
    std::vector<FixtureCharacter> chars;
    for (const auto& m : meanings)
        chars.push_back({"a", "b", m, {lineStroke(8, 20, 56, 20)}, {lineStroke(8, 30, 56, 30)}});
    const exercise_test::OpenFixture fixture(chars);
    ASSERT_TRUE(fixture.opened);
    seedRandomWith(4711);
    Frame traditional, simplified, next;
    int32_t shownFirst = -1, shownNext = -1;
    host.at(300).call([&] {
        traditional = snapshot();
        shownFirst = currentRecordIndex;
    });
    click(boxCentre(4), 300);
    click(kSchreibweise, 300);
    host.call([&] { simplified = snapshot(); });
    click(boxCentre(5), 300);
    click(kNaechstes, 300);
    host.call([&] {
        next = snapshot();
        shownNext = currentRecordIndex;
    });
    click(boxCentre(1), 1200);
    click(boxCentre(0), 300);
    host.key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    ASSERT_TRUE(host.scriptDone());

    EXPECT_EQ(shownFirst, 6);
    EXPECT_EQ(shownNext, 7);
    EXPECT_EQ(
        differingLists(
            traditional,
            listsReference(
                {{"Sieben", "Woche"}, {"Fuenf"}, {"Zwei", "Paar"}, {"Null"}, {"Sechs"}, {"Vier"}})),
        0);
    EXPECT_EQ(differingLists(simplified, listsReference({{"Fuenf"},
                                                         {"Zwei", "Paar"},
                                                         {"Vier", "Viere"},
                                                         {"Eins", "Eins vereinfacht"},
                                                         {"Null"},
                                                         {"Sechs", "Sechse", "sechsfach"}})),
              0);
    EXPECT_EQ(differingLists(next, listsReference({{"Sieben", "Woche"},
                                                   {"Fuenf"},
                                                   {"Vier", "Viere"},
                                                   {"Eins", "Eins vereinfacht"},
                                                   {"Drei"},
                                                   {"Null"}})),
              0);
    // Right, right, one wrong try, right.
    EXPECT_EQ(tones(host),
              (std::vector<int>{523, 880, 1024, 0, 523, 880, 1024, 0, 512, 0, 523, 880, 1024, 0}));
}

// In a last lesson of five records the first character is one of those five.
TEST_F(MeaningFixtureTest, ShortLastLessonStartsOnARecordThatExists) {
    std::vector<FixtureCharacter> chars;
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                           "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    for (const char* name : names) chars.push_back(fixtureCharacter(name));
    const exercise_test::OpenFixture fixture(chars);
    ASSERT_TRUE(fixture.opened);
    std::set<int32_t> firsts;
    for (uint16_t seed = 1; seed < 40000; seed += 2003) {
        seedRandomWith(seed);
        host.after(300).call([&] { firsts.insert(currentRecordIndex); }).after(100).key(27);
        currentRecordIndex = 16;
        runMeaningExercise();
    }
    EXPECT_GE(*firsts.begin(), 15);
    EXPECT_LE(*firsts.rbegin(), 19);
    EXPECT_GE(firsts.size(), 3u);
}

}  // namespace
