// The guided tracing exercise on small data sets written for the case at hand: stroke-order
// strip layouts and its second page, the pronunciation block, the meaning list, judging,
// HILFE, WIEDERHOLUNG, SCHREIBWEISE, navigation and the guard while a trace waits.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_common.h"
#include "exercises/guided.h"
#include "exercises/stroke_panel.h"
#include "platform/cp437.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "support/temp_data.h"

using namespace scenario;

namespace {

// n horizontal strokes, stroke k on bitmap rows 2k + 1 ... 2k + 3.
std::vector<StrokeRecord> rows(int n, int x0 = 4, int x1 = 40) {
    // Neighbouring strokes share a row: stroke 0 covers rows 1 to 3 and stroke 1 rows 3 to 5.
    // Tests therefore probe the middle row 2k + 2, which belongs to stroke k alone. The bitmap has
    // 64 rows, so at most 31 strokes fit.
    std::vector<StrokeRecord> strokes;
    for (int k = 0; k < n; ++k) strokes.push_back(lineStroke(x0, 2 + 2 * k, x1, 2 + 2 * k));
    return strokes;
}

// The right-angle stroke of a horizontal that turns down.
StrokeRecord cornerStroke() {
    // The corner at (30, 10) falls on canvas cell (36, 16), and both sides are 20 cells long. The
    // trace in CornerCutShowsTheAngleWarning is worked out from these numbers.
    return polylineStroke({{10, 10}, {30, 10}, {30, 30}});
}

// Each test writes its own small data set into a temporary folder, opens it, queues a script on
// host and then lets run() play it. Records are numbered in the order in which the characters are
// passed to open().
class GuidedFixtureTest : public ScreenTest {
  protected:
    void open(const std::vector<FixtureCharacter>& chars) {
        writeFixtureDataSet(folder, chars);
        // A failed ASSERT_TRUE returns from this helper before opened is set, so TearDown() does
        // not close files that were not opened.
        ASSERT_TRUE(openDataFiles());
        opened = true;
    }
    void TearDown() override {
        // The files are closed here, while the folder still exists: as a member it is destroyed
        // after TearDown() has returned.
        if (opened) closeDataFiles();
        ScreenTest::TearDown();
    }
    // Runs the exercise on record index until the script's last Esc.
    void run(int32_t index) {
        // The index is set before the exercise starts because the exercise begins at that record,
        // and navigation changes it, so tests read it afterwards to see where the learner ended.
        // Each call queues its own Esc, which lets one test run the exercise several times on the
        // same host.
        currentRecordIndex = index;
        host.after(100).key(27);
        runGuidedTracing();
    }
    ScriptedHost::Point onCanvas(int cx, int cy) const {
        return canvasCellPixel(kGuidedCanvasX, kCanvasY, cx, cy);
    }
    // Every canvas pixel of a model stroke's bitmap cell is black.
    bool strokePainted(const StrokeRecord& s, const Frame& f) const {
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) {
                if (!strokeCell(s, x, y)) continue;
                const auto [px, py] = onCanvas(x + 6, y + 6);
                // Two diagonal neighbours are sampled for each cell, so a cell of which just the
                // first pixel was painted does not pass.
                if (pixelAt(f, px, py) != BLACK || pixelAt(f, px + 1, py + 1) != BLACK)
                    return false;
            }
        }
        return true;
    }
    // The guide lines are the light grey on the canvas, so 0 means that they are gone.
    int canvasGrey(const Frame& f) const {
        return countColour(f, kGuidedCanvasX, kCanvasY, kGuidedCanvasX + 150, kCanvasY + 150,
                           LIGHTGRAY);
    }

    TempFolder folder;
    bool opened = false;
};

// ---- Stroke-order strip --------------------------------------------------------------------

struct StripCase {
    int strokes;
    bool title;                                  // "Strichfolge:" drawn
    std::vector<ScriptedHost::Point> framed;     // thumbnail corners that are drawn
    std::vector<ScriptedHost::Point> notFramed;  // and those that are not
};

TEST_F(GuidedFixtureTest, StripRowsFollowTheStrokeCount) {
    // No strip is drawn for 0 or 1 stroke. From 2 to 16 the strip has a title and starts at y =
    // 323 with two rows at most; from 17 on it loses the title and starts at y = 243 with three.
    // Columns are 80 pixels apart, so the eighth stands at 2 + 7 * 80 = 562. With 17 strokes the
    // last one takes (2, 403) and (82, 403) stays blank.
    const std::vector<StripCase> cases = {
        {0, false, {}, {{2, 323}, {2, 243}}},
        {1, false, {}, {{2, 323}, {2, 243}}},
        {2, true, {{2, 323}, {82, 323}}, {{162, 323}, {2, 403}, {2, 243}}},
        {16, true, {{2, 323}, {562, 323}, {2, 403}, {562, 403}}, {{2, 243}}},
        {17, false, {{2, 243}, {562, 243}, {562, 323}, {2, 403}}, {{82, 403}}},
        {24, false, {{2, 243}, {562, 403}}, {}},
    };
    std::vector<FixtureCharacter> chars;
    for (const StripCase& c : cases) chars.push_back({"ma", "ma", {"x"}, rows(c.strokes), {}});
    open(chars);

    // The position in cases is also the record number, because chars was filled in the same order.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const StripCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.strokes << " strokes");
        Frame f;
        host.after(200).call([&] { f = snapshot(); });
        run(static_cast<int32_t>(i));
        for (auto [x, y] : c.framed) EXPECT_EQ(pixelAt(f, x, y), BLACK) << x << "," << y;
        for (auto [x, y] : c.notFramed) EXPECT_EQ(pixelAt(f, x, y), WHITE) << x << "," << y;
        // The region holds the title and nothing else that is black, so some black in it is taken
        // as the title being there.
        EXPECT_EQ(countColour(f, 20, 290, 76, 300, BLACK) > 0, c.title);
        // Thumbnail k holds stroke k alone: row 2k + 2 of the bitmap, one row per thumbnail.
        if (c.strokes >= 2) {
            const int y0 = c.strokes <= 16 ? 323 : 243;
            // The bitmap begins 8 pixels inside the frame, and column 10 lies within the strokes,
            // which run from 4 to 40. Row 2 is the middle of the first stroke.
            EXPECT_EQ(pixelAt(f, 2 + 8 + 10, y0 + 8 + 2), BLACK);
            // Row 5 would be black if the second stroke, on rows 3 to 5, had been drawn into the
            // first thumbnail as well.
            EXPECT_EQ(pixelAt(f, 2 + 8 + 10, y0 + 8 + 4 + 1), WHITE);
            EXPECT_EQ(pixelAt(f, 82 + 8 + 10, y0 + 8 + 4), BLACK);
        }
        // The model panel holds all strokes overlaid.
        EXPECT_EQ(countColour(f, 71, 146, 144, 219, BLACK) > 0, c.strokes > 0);
        if (c.strokes > 0) {
            // The middle row of the last of n strokes is 2 + 2(n - 1) = 2n, so for 16 strokes this
            // looks at row 32. The last stroke being there shows that the overlay goes through to
            // the end.
            EXPECT_EQ(pixelAt(f, 70 + 8 + 10, 145 + 8 + 2 * c.strokes), BLACK);
        }
    }
}

TEST_F(GuidedFixtureTest, SecondPageOfTheStripAfterTwentyFourStrokes) {
    open({{"ma", "ma", {"x"}, rows(28), {}}});
    Frame at23, at24, afterRepeat;
    host.at(300);
    // HILFE completes one stroke per click, so 24 clicks finish exactly the first page of 24
    // thumbnails. The frame after click 23 fixes the moment of the change: the page must not turn
    // before the last thumbnail on it is done.
    for (int k = 1; k <= 24; ++k) {
        host.click(kHilfe.first, kHilfe.second).after(1000);
        if (k == 23) host.call([&] { at23 = snapshot(); });
    }
    host.call([&] { at24 = snapshot(); });
    host.click(kWiederholung.first, kWiederholung.second).after(300);
    host.call([&] { afterRepeat = snapshot(); });
    run(0);

    // 23 strokes done: the first page, three rows from y = 243.
    EXPECT_EQ(pixelAt(at23, 2, 323), BLACK);
    EXPECT_EQ(pixelAt(at23, 562, 403), BLACK);
    EXPECT_EQ(pixelAt(at23, 2 + 8 + 10, 243 + 8 + 2), BLACK);  // thumbnail 1, stroke 1
    // The same expectations hold for both frames: WIEDERHOLUNG starts the strokes again but leaves
    // the strip on its second page.
    for (const Frame* f : {&at24, &afterRepeat}) {
        // Thumbnails 1 to 24 are gone; 25 to 28 stand in the first row, 25 in the first column.
        EXPECT_EQ(pixelAt(*f, 2, 323), WHITE);
        EXPECT_EQ(pixelAt(*f, 2, 403), WHITE);
        // The second page holds 28 - 24 = 4 thumbnails in columns 2, 82, 162 and 242, so the fifth
        // place at 322 is blank.
        EXPECT_EQ(pixelAt(*f, 322, 243), WHITE);
        EXPECT_EQ(pixelAt(*f, 242, 243), BLACK);
        EXPECT_EQ(pixelAt(*f, 2 + 8 + 10, 243 + 8 + 2), WHITE);
        // Stroke 25 has its middle on bitmap row 2 * 25 = 50, and stroke 28 below on row 56, which
        // tells the thumbnails of this page apart from those of the first.
        EXPECT_EQ(pixelAt(*f, 2 + 8 + 10, 243 + 8 + 50), BLACK);    // thumbnail 25, stroke 25
        EXPECT_EQ(pixelAt(*f, 242 + 8 + 10, 243 + 8 + 56), BLACK);  // thumbnail 28, stroke 28
    }
}

// ---- Pronunciation block and meaning list ----------------------------------------------------

struct TextCase {
    const char* name;
    FixtureCharacter character;
    // The value goes into simplifiedMode before the exercise runs: 0 for the traditional and 1 for
    // the simplified form.
    int16_t mode;
    // This draws the expected picture for the compared region; what lies outside the region may be
    // missing from it.
    std::function<void()> expected;
    int x1, y1, x2, y2;  // the region compared with the expected drawing
};

// The block grows upwards by 15 pixels for each reading after the first. An extra Cantonese
// reading lifts both labels, an extra Mandarin one just its own. Three Mandarin and two Cantonese
// readings give 80 - 2 * 15 - 15 = 35 and 110 - 15 = 95.
void labels(int mandarinY, int cantoneseY) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(10, mandarinY, "MANDARINISCH");
    outtextxy(10, cantoneseY, "KANTONESISCH");
}

// Entries stand 14 pixels apart from y = 100, so the ninth is at 100 + 8 * 14 = 212 and still
// inside the compared region, which ends at 240.
void meanings(const char* header, std::vector<const char*> entries) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(400, 80, header);
    for (std::size_t i = 0; i < entries.size(); ++i)
        outtextxy(400, 100 + 14 * static_cast<int>(i), entries[i]);
}

TEST_F(GuidedFixtureTest, PronunciationBlockAndMeaningListStandWhereTheirTextsSay) {
    // A leading star marks a meaning that belongs to the simplified form: it is left out in
    // traditional mode and shown without the star in simplified mode. The header is singular for
    // no entry or one, with one exception: a starred first meaning in traditional mode gives the
    // plural header over an empty list. The label cases compare up to x = 69, which covers the
    // start of each label.
    const std::vector<TextCase> cases = {
        {"one reading each",
         {"ma", "ma", {"x"}, rows(1), {}},
         0,
         [] { labels(80, 110); },
         0,
         29,
         69,
         144},
        {"two Mandarin readings",
         {"ma- ma/", "ma", {"x"}, rows(1), {}},
         0,
         [] { labels(65, 110); },
         0,
         29,
         69,
         144},
        {"three Mandarin, two Cantonese",
         {"a b c", "a b", {"x"}, rows(1), {}},
         0,
         [] { labels(35, 95); },
         0,
         29,
         69,
         144},
        {"two and two",
         {"a b", "a b", {"x"}, rows(1), {}},
         0,
         [] { labels(50, 95); },
         0,
         29,
         69,
         144},
        {"no meaning",
         {"a", "a", {}, rows(1), {}},
         0,
         [] { meanings("BEDEUTUNG", {}); },
         400,
         80,
         639,
         240},
        {"one meaning",
         {"a", "a", {"Eins"}, rows(1), {}},
         0,
         [] { meanings("BEDEUTUNG", {"Eins"}); },
         400,
         80,
         639,
         240},
        {"nine meanings",
         {"a", "a", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, rows(1), {}},
         0,
         [] {
             meanings("BEDEUTUNGEN", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
         },
         400,
         80,
         639,
         240},
        {"simplified-only first meaning, traditional",
         {"a", "a", {"*nur"}, rows(1), {}},
         0,
         [] { meanings("BEDEUTUNGEN", {}); },
         400,
         80,
         639,
         240},
        {"simplified-only first meaning, simplified",
         {"a", "a", {"*nur"}, rows(1), {}},
         1,
         [] { meanings("BEDEUTUNG", {"nur"}); },
         400,
         80,
         639,
         240},
        {"simplified-only second meaning, traditional",
         {"a", "a", {"Mehl", "*Seite"}, rows(1), {}},
         0,
         [] { meanings("BEDEUTUNG", {"Mehl"}); },
         400,
         80,
         639,
         240},
        {"simplified-only second meaning, simplified",
         {"a", "a", {"Mehl", "*Seite"}, rows(1), {}},
         1,
         [] {
             meanings("BEDEUTUNGEN", {"Mehl", "Seite"});
         },
         400,
         80,
         639,
         240},
    };
    std::vector<FixtureCharacter> chars;
    for (const TextCase& c : cases) chars.push_back(c.character);
    open(chars);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TextCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The mode must be set before run(), since the exercise picks the form when it shows the
        // character.
        simplifiedMode = c.mode;
        Frame f;
        host.after(200).call([&] { f = snapshot(); });
        run(static_cast<int32_t>(i));
        const Frame expected = renderReference(c.expected);
        EXPECT_EQ(differingPixels(f, expected, c.x1, c.y1, c.x2, c.y2), 0);
    }
}

TEST_F(GuidedFixtureTest, HeadingCarriesTheLessonOfTheRecord) {
    std::vector<FixtureCharacter> chars(40, {"a", "a", {"x"}, rows(1), {}});
    // With 15 records to a lesson, record 37 is in lesson 37 / 15 + 1 = 3, whose first record is
    // 30. The data set ends at 39, so this lesson is also a short one.
    open(chars);
    // A leftover number from another lesson is put in first, so the test fails if the exercise
    // does not set the text itself. The result is written without a leading zero.
    std::strcpy(lessonNumberText, "02");
    Frame f;
    host.after(200).call([&] { f = snapshot(); });
    run(37);
    EXPECT_STREQ(lessonNumberText, "3");
    EXPECT_EQ(lessonFirstRecord, 30);
    EXPECT_EQ(recordCount, 40);
    const Frame expected = renderReference([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(288, 35, "LEKTION");
        outtextxy(354, 35, "3");
    });
    EXPECT_EQ(differingPixels(f, expected, 200, 29, 399, 45), 0);
}

// ---- Judging -----------------------------------------------------------------------------

TEST_F(GuidedFixtureTest, TracedStrokesArePaintedAndTheLastOneChimesWithoutGuides) {
    // A horizontal and a vertical stroke differ in direction and position, so neither can pass for
    // the other. They cross, yet each has cells of its own for strokePainted() to tell them apart.
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    open({{"a", "a", {"x"}, strokes, {}}});
    Frame afterFirst, afterSecond;
    std::vector<int> tonesAfterFirst;
    host.at(300).drag(strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY)).after(1000);
    // The tones are copied in the middle of the script, because the list read after run() already
    // contains the chime of the second stroke.
    host.call([&] {
        afterFirst = snapshot();
        tonesAfterFirst = tones(host);
    });
    host.drag(strokeTracePath(strokes[1], kGuidedCanvasX, kCanvasY)).after(1000);
    host.call([&] { afterSecond = snapshot(); });
    run(0);

    EXPECT_TRUE(strokePainted(strokes[0], afterFirst));
    EXPECT_FALSE(strokePainted(strokes[1], afterFirst));
    EXPECT_GT(canvasGrey(afterFirst), 0);
    EXPECT_TRUE(tonesAfterFirst.empty());
    EXPECT_TRUE(strokePainted(strokes[1], afterSecond));
    // Tracing the last stroke oneself removes the guides, unlike completion by HILFE, where they
    // stay.
    EXPECT_EQ(canvasGrey(afterSecond), 0);
    EXPECT_EQ(tones(host), (std::vector<int>{523, 880, 1024, 0}));
}

TEST_F(GuidedFixtureTest, WrongStrokeSoundsTheWarningAndTheSameStrokeStaysDue) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    open({{"a", "a", {"x"}, strokes, {}}});
    Frame before, afterWrong, afterHelp;
    host.at(300).call([&] { before = snapshot(); });
    host.drag(strokeTracePath(strokes[1], kGuidedCanvasX, kCanvasY))
        .after(2500);  // the second stroke first; seen after the notice of the reason
    host.call([&] { afterWrong = snapshot(); });
    host.click(kHilfe.first, kHilfe.second).after(2000);
    host.call([&] { afterHelp = snapshot(); });
    run(0);

    // The list holds the one warning, so neither HILFE nor the wipe of the wrong trace makes a
    // sound.
    EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
    EXPECT_EQ(differingPixels(afterWrong, before, kGuidedCanvasX, kCanvasY, kGuidedCanvasX + 150,
                              kCanvasY + 150),
              0);
    // HILFE paints the stroke that was due: still the first.
    EXPECT_TRUE(strokePainted(strokes[0], afterHelp));
    EXPECT_FALSE(strokePainted(strokes[1], afterHelp));
}

TEST_F(GuidedFixtureTest, CornerCutShowsTheAngleWarning) {
    open({{"a", "a", {"x"}, {cornerStroke(), lineStroke(8, 50, 56, 50)}, {}}});
    // Along canvas row 16 to x = 31, a diagonal of five cells to (35, 20), down column 36.
    std::vector<ScriptedHost::Point> cut;
    // The corner is at canvas cell (36, 16). The path leaves row 16 at x = 31, five cells early,
    // goes through (32, 17) to (35, 20) and meets column 36 at y = 21, five cells below the
    // corner. Ends and sides otherwise follow the model, so the corner is what gets rejected.
    for (int x = 16; x <= 31; ++x) cut.push_back(onCanvas(x, 16));
    for (int d = 1; d <= 4; ++d) cut.push_back(onCanvas(31 + d, 16 + d));
    for (int y = 21; y <= 36; ++y) cut.push_back(onCanvas(36, y));
    Frame during, after;
    // The notice is looked at 600 ms after the trace and must be gone 1500 ms later.
    host.at(300).drag(cut).after(600).call([&] { during = snapshot(); });
    host.after(1500).call([&] { after = snapshot(); });
    run(0);

    EXPECT_EQ(tones(host), (std::vector<int>{512, 0}));
    // The box spans 141 by 23 pixels, 3243 in all, so more than 2000 yellow ones mean a filled box
    // with room left for the lettering.
    EXPECT_GT(countColour(during, 210, 120, 350, 142, YELLOW), 2000);
    EXPECT_EQ(pixelAt(during, 210, 120), YELLOW);
    EXPECT_EQ(pixelAt(during, 350, 142), YELLOW);
    // One pixel beyond the lower right corner is white, which pins the size of the box.
    EXPECT_EQ(pixelAt(during, 351, 143), WHITE);
    EXPECT_EQ(countColour(after, 0, 0, 639, 479, YELLOW), 0);
}

TEST_F(GuidedFixtureTest, HelpOnTheLastStrokeCompletesWithoutChimeOrRemovingGuides) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    open({{"a", "a", {"x"}, strokes, {}}});
    Frame done, afterMoreHelp;
    host.at(300).drag(strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY)).after(1000);
    host.click(kHilfe.first, kHilfe.second).after(1500).call([&] { done = snapshot(); });
    // A further HILFE after completion must change nothing on the screen below the top rows, nor
    // sound a tone.
    host.click(kHilfe.first, kHilfe.second).after(1000).call([&] { afterMoreHelp = snapshot(); });
    run(0);

    EXPECT_TRUE(strokePainted(strokes[0], done));
    EXPECT_TRUE(strokePainted(strokes[1], done));
    EXPECT_GT(canvasGrey(done), 0);
    EXPECT_TRUE(tones(host).empty());
    EXPECT_EQ(differingPixels(afterMoreHelp, done, 0, 29, 639, 479), 0);
}

TEST_F(GuidedFixtureTest, RepeatStartsTheCharacterAgainOnAFreshCanvas) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    open({{"a", "a", {"x"}, strokes, {}}});
    Frame fresh, repeated, helped;
    host.at(300).call([&] { fresh = snapshot(); });
    host.drag(strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY)).after(1000);
    host.click(kWiederholung.first, kWiederholung.second).after(300).call([&] {
        repeated = snapshot();
    });
    host.click(kHilfe.first, kHilfe.second).after(1500).call([&] { helped = snapshot(); });
    run(0);

    // The comparison takes in everything from row 29 down, so the strip and the model panel must
    // look as at the start too, not just the canvas.
    EXPECT_EQ(differingPixels(repeated, fresh, 0, 29, 639, 479), 0);
    EXPECT_TRUE(strokePainted(strokes[0], helped));  // stroke 1 is due again
    EXPECT_FALSE(strokePainted(strokes[1], helped));
}

TEST_F(GuidedFixtureTest, ButtonsWaitWhileATraceIsPending) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    // The second character gives NÄCHSTES somewhere to go. With a single record the step would
    // wrap to 0 and the test could not tell a blocked button from one that worked.
    open({{"a", "a", {"x"}, strokes, {}}, {"b", "b", {"y"}, rows(3), {}}});
    // The stroke leaves the canvas with the button held and is released on NÄCHSTES.
    std::vector<ScriptedHost::Point> path = strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY);
    // The drag ends with the release at this last point, so the button of the mouse comes up over
    // NÄCHSTES while the trace is still waiting to be judged.
    path.push_back(kNaechstes);
    host.at(300).drag(path).after(1000);
    run(0);

    EXPECT_EQ(currentRecordIndex, 0);
    EXPECT_TRUE(strokePainted(strokes[0], snapshot()));  // judged on release, and accepted
}

TEST_F(GuidedFixtureTest, KeyDuringAPendingTraceIsReadAfterTheJudging) {
    const std::vector<StrokeRecord> strokes = {lineStroke(8, 20, 56, 20),
                                               lineStroke(32, 4, 32, 60)};
    open({{"a", "a", {"x"}, strokes, {}}});
    std::vector<ScriptedHost::Point> path = strokeTracePath(strokes[0], kGuidedCanvasX, kCanvasY);
    // The pointer is moved step by step because drag() would release at the end of the path, and
    // here the key has to arrive between leaving the canvas and the release.
    host.at(300).moveTo(path[0].first, path[0].second).press();
    for (const auto& [x, y] : path) host.after(5).moveTo(x, y);
    host.after(5).moveTo(600, 300);  // off the canvas, the button still held
    host.after(100).key(27).after(500).release();
    const uint64_t releaseMs = host.cursorMs();
    currentRecordIndex = 0;
    // The exercise is started directly, since run() would queue a second Esc and the test is about
    // the one pressed during the trace.
    runGuidedTracing();

    // The exercise may not end before the release, although the Esc came 500 ms earlier. The empty
    // queue then shows that the key was kept and read, not left behind.
    EXPECT_GE(host.nowMs(), releaseMs);
    EXPECT_EQ(host.keysQueued(), 0u);
    EXPECT_TRUE(strokePainted(strokes[0], snapshot()));  // judged before the Esc was read
}

// ---- Navigation and script -----------------------------------------------------------------

TEST(StepCharacter, WrapsInsideTheLessonAndStopsAtTheEndOfTheFile) {
    struct Case {
        int32_t first, current;
        int16_t count;
        bool forward;
        int32_t expected;
    };
    // Lessons have 15 records, so 14 steps on to 0 and 149 to 135. A file of 20 leaves records 15
    // to 19 in the second lesson, and the wrap goes to 19 instead of 29. In the last case the
    // lesson would start at 30, beyond the file, and the step ends on the last record, 19.
    const Case cases[] = {
        {0, 5, 150, true, 6},    {0, 14, 150, true, 0},      {0, 0, 150, false, 14},
        {0, 7, 150, false, 6},   {135, 149, 150, true, 135}, {15, 19, 20, true, 15},
        {15, 15, 20, false, 19}, {15, 16, 20, false, 15},    {30, 30, 20, true, 19},
    };
    for (const Case& c : cases) {
        // stepCharacter() works on these shared variables and changes the current index, so they
        // are set afresh for each case.
        lessonFirstRecord = c.first;
        currentRecordIndex = c.current;
        recordCount = c.count;
        stepCharacter(c.forward);
        EXPECT_EQ(currentRecordIndex, c.expected)
            << c.first << " " << c.current << " " << c.count << " " << c.forward;
    }
}

TEST_F(GuidedFixtureTest, NextAndPreviousWrapInAShortLastLesson) {
    // Twenty records make a second lesson of five, 15 to 19, so going back from its first record
    // must reach 19 and going on from there must return to 15.
    std::vector<FixtureCharacter> chars(20, {"a", "a", {"x"}, rows(2), {}});
    open(chars);
    host.at(300).click(kVorher.first, kVorher.second);
    run(15);
    EXPECT_EQ(currentRecordIndex, 19);
    host.at(host.cursorMs() + 300).click(kNaechstes.first, kNaechstes.second);
    run(19);
    EXPECT_EQ(currentRecordIndex, 15);
}

TEST_F(GuidedFixtureTest, ScriptSwitchShowsTheOtherFormAndItsLabel) {
    // The first character has three traditional strokes on the upper rows and one simplified
    // stroke on row 50, so a single pixel tells the forms apart. The second character has no
    // simplified form.
    open({{"a", "a", {"x"}, rows(3), {lineStroke(4, 50, 60, 50)}}, {"b", "b", {"y"}, rows(2), {}}});
    Frame traditional, simplified, withoutForm;
    host.at(300).call([&] { traditional = snapshot(); });
    host.click(kSchreibweise.first, kSchreibweise.second).after(300).call([&] {
        simplified = snapshot();
    });
    host.click(kNaechstes.first, kNaechstes.second).after(300).call([&] {
        withoutForm = snapshot();
    });
    run(0);
    // The chosen mode stays simplified after moving to a character without that form; the
    // character is shown in its traditional form without the setting being changed.
    EXPECT_EQ(simplifiedMode, 1);
    EXPECT_EQ(currentRecordIndex, 1);

    auto label = [](int x, const char* text) {
        return renderReference([=] {
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            setcolor(LIGHTRED);
            outtextxy(x, 225, text);
        });
    };
    // The _cp suffix turns the umlaut into the code page 437 character that the screen font uses.
    EXPECT_EQ(differingPixels(traditional, label(64, "herkömmlich"_cp), 0, 222, 200, 235), 0);
    EXPECT_EQ(differingPixels(simplified, label(68, "vereinfacht"), 0, 222, 200, 235), 0);
    EXPECT_EQ(differingPixels(withoutForm, label(0, ""), 0, 222, 200, 235), 0);
    // SCHREIBWEISE is there only for the character with a simplified form.
    EXPECT_EQ(pixelAt(traditional, 74, 5), BLACK);
    EXPECT_EQ(pixelAt(withoutForm, 74, 5), WHITE);
    // The model panel shows the form in force: the simplified form's one stroke on row 50.
    EXPECT_EQ(pixelAt(traditional, 70 + 8 + 10, 145 + 8 + 2), BLACK);
    EXPECT_EQ(pixelAt(simplified, 70 + 8 + 10, 145 + 8 + 2), WHITE);
    EXPECT_EQ(pixelAt(simplified, 70 + 8 + 10, 145 + 8 + 50), BLACK);
    // The character without a simplified form is shown in its traditional form.
    EXPECT_EQ(pixelAt(withoutForm, 70 + 8 + 10, 145 + 8 + 4), BLACK);
}

TEST_F(GuidedFixtureTest, RecordsClaimingImpossibleStrokeCountsAreShownEmpty) {
    // The data set is written without open(), because the file has to be altered before the
    // exercise's own code opens it.
    writeFixtureDataSet(folder, {{"a", "a", {"x"}, rows(3), {}}, {"b", "b", {"y"}, rows(3), {}}});
    // Record 0 claims 100 traditional strokes (read as a signed byte), record 1 claims -3: both
    // break the rules of a record and count as unreadable, so nothing of them is shown.
    std::vector<uint8_t> dat(2 * kCharacterRecordSize);
    FILE* f = std::fopen("TESSAVIR.DAT", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(dat.data(), 1, dat.size(), f), dat.size());
    std::fclose(f);
    // Byte 139 of a record holds the traditional stroke count. The second record begins
    // kCharacterRecordSize bytes later, and -3 is stored there as the byte 253.
    dat[139] = 100;
    dat[kCharacterRecordSize + 139] = static_cast<uint8_t>(-3);
    folder.write("TESSAVIR.DAT", dat);
    ASSERT_TRUE(openDataFiles());
    opened = true;

    std::vector<Frame> shots;
    host.at(300);
    for (int record = 0; record < 2; ++record) {
        if (record > 0) host.click(kNaechstes.first, kNaechstes.second).after(300);
        // Three clicks match the three strokes really written, so a count that was wrongly
        // accepted would leave strokes on the canvas for the checks below to find.
        for (int k = 0; k < 3; ++k) host.click(kHilfe.first, kHilfe.second).after(800);
        host.call([&] { shots.push_back(snapshot()); });
    }
    run(0);

    ASSERT_EQ(shots.size(), 2u);
    for (const Frame& shot : shots) {
        // No stroke in the strip, the small panel or the canvas.
        EXPECT_EQ(countColour(shot, 0, 243, 639, 479, BLACK), 0);
        EXPECT_EQ(countColour(shot, 71, 146, 144, 219, BLACK), 0);
        EXPECT_EQ(countColour(shot, kGuidedCanvasX + 1, kCanvasY + 1, kGuidedCanvasX + 149,
                              kCanvasY + 149, BLACK),
                  0);
    }
    // NÄCHSTES must still work from a record that could not be read, so the learner is not stuck
    // on it.
    EXPECT_EQ(currentRecordIndex, 1);
}

TEST_F(GuidedFixtureTest, EndeLeavesWithThePointerHiddenAndNoKeyWaiting) {
    open({{"a", "a", {"x"}, rows(2), {}}});
    currentRecordIndex = 0;
    // The exercise is to end through ENDE, so no Esc is queued and run() is not used. The keys xyz
    // arrive before the click, ab between its press and its release.
    host.at(300).type("xyz").at(400).click(kEnde.first, kEnde.second);
    host.at(415).type("ab");  // while ENDE is held down
    runGuidedTracing();
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_EQ(mouseShowCounter(), 0);
    // The whole script has been played when the exercise returns, so the keys pressed during the
    // click did arrive. The empty queue therefore means that they were dropped and cannot reach
    // whatever reads the keyboard next.
    EXPECT_TRUE(host.scriptDone());
    EXPECT_EQ(host.keysQueued(), 0u);
}

}  // namespace
