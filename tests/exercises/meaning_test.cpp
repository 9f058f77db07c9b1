// The meaning exercise: the drawing of the six choices (a random place for the right one, five
// different others, the two records never offered together, files of fewer than six records),
// then scenarios on the real data set and on small ones: the first character, the six lists,
// right and wrong clicks, navigation and leaving.
#include "exercises/meaning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_scenarios.h"
#include "exercises/guided.h"
#include "exercises/guided_support.h"
#include "exercises/meaning_round.h"
#include "exercises/stroke_panel.h"
#include "support/fixtures.h"
#include "widgets/text.h"

using namespace guided_test;
using meaning_test::boxCentre;
using meaning_test::MeaningRound;
using meaning_test::predictRounds;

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

constexpr ScriptedHost::Point kEnde{20, 15}, kNaechstes{354, 15};

// The lists of the six choices at their places: the rule of the exercises' meaning lists, in
// the default font, 14 pixels per entry.
Frame choicesReference(const MeaningRound& round) {
    return renderReference([&] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        for (int m = 0; m < kMeaningChoices; ++m) {
            if (round.choices[m] < 0) continue;
            readRecord(round.choices[m]);
            unpackMeanings(currentRecord, meaningSlots);
            for (int i = 0; i < kMeaningSlots && (i == 0 || meaningSlots[i][0] != '\0'); ++i) {
                const char* entry = meaningSlots[i];
                if (entry[0] == '*' && simplifiedMode == 0) break;
                if (entry[0] == '*') ++entry;
                outtextxy(150 + 245 * (m / 3), 120 + 120 * (m % 3) + 14 * i, entry);
            }
        }
    });
}

// Differing pixels of the list areas: in each row of boxes, from the lists' first line down to
// the boxes of the next row.
int differingLists(const Frame& a, const Frame& b) {
    int n = 0;
    for (int r = 0; r < 3; ++r) n += differingPixels(a, b, 150, 120 + 120 * r, 639, 209 + 120 * r);
    return n;
}

// A choice box at place m: its black outline and light-grey face.
bool boxAt(const Frame& f, int m) {
    const auto [cx, cy] = boxCentre(m);
    return pixelAt(f, cx - 10, cy - 10) == BLACK && pixelAt(f, cx + 10, cy + 10) == BLACK &&
           pixelAt(f, cx, cy) == LIGHTGRAY;
}

class MeaningTest : public DataSetTest {
  protected:
    void click(ScriptedHost::Point p, uint64_t thenWaitMs) {
        host.click(p.first, p.second).after(thenWaitMs);
    }
};

// For several seeds: the first character is a record of the lesson; the six lists on the
// screen are those of the drawn choices, the shown character's at the right place, the others
// five different records; the right place changes from seed to seed.
TEST_F(MeaningTest, FirstCharacterAndTheSixListsOnTheScreen) {
    std::set<int32_t> firsts;
    std::set<int> places;
    for (uint16_t seed = 1; seed < 40000; seed += 3001) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const MeaningRound round = predictRounds(seed, 15)[0];
        Frame f;
        int32_t shown = -1;
        host.after(300).call([&] {
            f = snapshot();
            shown = currentRecordIndex;
        });
        host.after(100).key(27);
        currentRecordIndex = 22;
        runMeaningExercise();

        EXPECT_GE(shown, 15);
        EXPECT_LE(shown, 29);
        EXPECT_EQ(shown, round.shown);
        firsts.insert(shown);
        places.insert(round.rightChoice);
        EXPECT_EQ(round.choices[round.rightChoice], shown);
        EXPECT_EQ(std::set<int16_t>(std::begin(round.choices), std::end(round.choices)).size(), 6u);
        EXPECT_EQ(differingLists(f, choicesReference(round)), 0);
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

TEST_F(MeaningTest, WrongClickWarnsForASecondAndARightClickAfterItCounts) {
    const MeaningRound round = predictRounds(3, 0)[0];
    const int wrong = (round.rightChoice + 2) % kMeaningChoices;
    Frame start, notice, afterNotice, right, again;
    host.at(300).call([&] { start = snapshot(); });
    click(boxCentre(wrong), 500);
    host.call([&] { notice = snapshot(); });
    host.after(1000).call([&] { afterNotice = snapshot(); });
    click(boxCentre(round.rightChoice), 300);
    host.call([&] { right = snapshot(); });
    click(boxCentre(round.rightChoice), 300);
    host.call([&] { again = snapshot(); });
    host.key(27);
    currentRecordIndex = 0;
    runMeaningExercise();

    const Frame noticeWant = exercise_test::tryAgainReference(5, 350, 5);
    EXPECT_EQ(differingPixels(notice, noticeWant, 0, 345, 149, 376), 0);
    // A wrong click reveals nothing, and the notice leaves the screen as it was.
    EXPECT_EQ(differingPixels(start, afterNotice, 0, 29, 639, 479), 0);

    readRecord(round.shown);
    const Frame rightWant = renderReference([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(30, 150, "MANDARINISCH");
        outtextxy(30, 250, "KANTONESISCH");
        showRomanization(35, 170, currentRecord.mandarin);
        showRomanization(35, 270, currentRecord.cantonese);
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
    const std::vector<MeaningRound> rounds = predictRounds(8, 0, {[] { stepCharacter(true); }});
    Frame first, afterKey, second;
    host.at(300).call([&] { first = snapshot(); });
    host.key('x').key(' ').after(300).call([&] { afterKey = snapshot(); });
    click(kNaechstes, 300);
    host.call([&] { second = snapshot(); });
    click(kEnde, 0);
    currentRecordIndex = 0;
    runMeaningExercise();

    EXPECT_EQ(differingPixels(first, afterKey, 0, 29, 639, 479), 0);
    EXPECT_EQ(currentRecordIndex, (rounds[0].shown + 1) % kRecordsPerLesson);
    EXPECT_EQ(rounds[1].shown, currentRecordIndex);
    EXPECT_EQ(differingLists(second, choicesReference(rounds[1])), 0);
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_EQ(host.keysQueued(), 0u);
}

using MeaningFixtureTest = ScreenTest;

FixtureCharacter fixtureCharacter(const char* meaning) {
    return {"a", "b", {meaning}, {lineStroke(8, 20, 56, 20)}, {}};
}

// Three records: three boxes, the places without a record stay empty and cannot be clicked.
TEST_F(MeaningFixtureTest, FileOfThreeRecordsOffersThreeChoices) {
    const exercise_test::OpenFixture fixture(
        {fixtureCharacter("eins"), fixtureCharacter("zwei"), fixtureCharacter("drei")});
    ASSERT_TRUE(fixture.opened);
    const MeaningRound round = predictRounds(21, 0)[0];
    std::vector<int> empty;
    for (int m = 0; m < kMeaningChoices; ++m) {
        if (round.choices[m] < 0) empty.push_back(m);
    }
    ASSERT_EQ(empty.size(), 3u);
    Frame f;
    host.at(300).call([&] { f = snapshot(); });
    for (int m : empty) host.click(boxCentre(m).first, boxCentre(m).second).after(300);
    host.click(boxCentre(round.rightChoice).first, boxCentre(round.rightChoice).second);
    host.after(300).key(27);
    currentRecordIndex = 0;
    runMeaningExercise();

    for (int m = 0; m < kMeaningChoices; ++m) {
        EXPECT_EQ(boxAt(f, m), round.choices[m] >= 0) << m;
    }
    EXPECT_EQ(differingLists(f, choicesReference(round)), 0);
    EXPECT_EQ(tones(host), (std::vector<int>{523, 880, 1024, 0}));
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
