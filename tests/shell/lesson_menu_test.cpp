// The lesson-number prompt and the exercise menu on the data set, driven as a learner would
// through the scripted host.
#include "shell/lesson_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "shell/menu_actions.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "support/temp_data.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

// The menu's layout unit, the width and height of "4" in the small font at size 6, and the
// places and pictures that follow from it.
struct MenuLayout {
    // w and h size the columns and rows; c is h + 4, the line pitch that the heading, the prompt
    // and the range message count in. All three stay 0 until measure() fills them.
    int w = 0, h = 0, c = 0;

    // Selects the small font before measuring, because textwidth and textheight answer for the
    // font in force. It therefore needs a graphics screen and leaves that font selected.
    static MenuLayout measure() {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        const int w = textwidth("4"), h = textheight("4");
        return {w, h, h + 4};
    }
    // The boxes are 20 pixels wide and high, with their top left corner at left(), row(k). With w
    // = 8 and h = 10, for example, row 4 begins at (18, 88) and its centre is (28, 98).
    int left() const { return w + 10; }
    int row(int k) const { return (h + 12) * k; }
    // The centre of the box of the button in row k.
    ScriptedHost::Point box(int k) const { return {left() + 10, row(k) + 10}; }
    // The y of the range message: the line below the prompt, one line pitch further down.
    int messageY() const { return 7 * c + h + c; }

    // Takes the number as text, because the heading repeats what was typed: "03" and "3" give
    // different pictures.
    Frame expectedHeading(const char* number) const {
        return renderReference([&] {
            settextstyle(SMALL_FONT, HORIZ_DIR, 9);
            outTextBold(210, c, "LEKTION ");
            // The width is asked for while size 9 is still selected, so the number begins right
            // where "LEKTION " ends.
            outTextBold(210 + textwidth("LEKTION "), c, number);
        });
    }
    // The strip starts at x = 150, which leaves out what stands further left, such as the "Ende"
    // box at (10, 5). It ends one row above 4 * c, where the menu's own text begins.
    int differsInHeading(const Frame& f, const char* number) const {
        return differingPixels(f, expectedHeading(number), 150, 0, 639, 4 * c - 1);
    }
    // Written in three pieces from the current position, so the full stop moves with the width of
    // the number.
    Frame expectedMessage(const char* highest) const {
        return renderReference([&] {
            settextstyle(SMALL_FONT, HORIZ_DIR, 6);
            setcolor(LIGHTRED);
            moveto(w, messageY());
            outTextBoldHere("Lesson number must be in range 1 thru ");
            outTextBoldHere(highest);
            outTextBoldHere(".");
        });
    }
    // The prompt screen up to the highest lesson; promptEnd is where its line goes on.
    Frame expectedPrompt(const char* highest, int& promptEnd) const {
        // The lambda captures promptEnd by reference and sets it while drawing, so the caller may
        // read it once the picture has been returned.
        return renderReference([&] {
            settextstyle(SMALL_FONT, HORIZ_DIR, 9);
            outTextBold(190, c, "WAHL DER LEKTION");
            settextstyle(SMALL_FONT, HORIZ_DIR, 6);
            moveto(w, 4 * c);
            outTextBoldHere("Jede Lektion lehrt 15 Ideogramme");
            moveto(w, 7 * c);
            outTextBoldHere("Wählen Sie die Lektion (1 - "_cp);
            outTextBoldHere(highest);
            // Taken directly after the highest lesson, before the Esc line is drawn: from this x
            // on, the reference leaves the prompt's line empty.
            promptEnd = getx();
            setcolor(LIGHTRED);
            outTextBold(50, 450, "Drücken der Esc-Taste führt zurück zum Ausgangsbild"_cp);
        });
    }
    // Differing pixels between a prompt screen and the expected one, except the rest of the
    // prompt's line after the highest lesson.
    int differsFromPrompt(const Frame& f, const char* highest) const {
        // Three rectangles that meet without overlapping: all above the prompt's line, the line
        // itself up to end - 1, and all below it. What stands on the line from end on, the closing
        // bracket, the colon and the input field, is left to the test of the prompt's ending.
        int end = 0;
        const Frame expected = expectedPrompt(highest, end);
        const int lineTop = 7 * c - 2, lineBottom = 7 * c + 2 * h;
        return differingPixels(f, expected, 0, 0, 639, lineTop - 1) +
               differingPixels(f, expected, 0, lineTop, end - 1, lineBottom) +
               differingPixels(f, expected, 0, lineBottom + 1, 639, 479);
    }
    // Differing pixels between f and the label of the button in row k.
    int differsInLabel(const Frame& f, int k, const char* label) const {
        // The text starts 23 pixels right of the box's left edge and the comparison at 21, just
        // past the box's outline. The box itself thus never counts as a difference. The strip runs
        // to the screen's right edge, so a longer label left standing underneath would show up.
        const Frame expected = renderReference([&] {
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            outtextxy(left() + 20 + 3, row(k) + 6, label);
        });
        return differingPixels(f, expected, left() + 21, row(k), 639, row(k) + 20);
    }
};

// The constant is named after the script the button leads to, while its text names the script in
// force. This one belongs to simplifiedMode 0, the other to simplifiedMode 1.
const char* const kToSimplified =
    "Änderung des Ideogrammtyps (augenblicklich HERKÖMMLICHE SCHRIFT)"_cp;
const char* const kToTraditional =
    "Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp;

// Each test first queues its keys, clicks and looks on the host and then calls runLessonMenu(),
// during which they take place. Values caught by the lambdas are therefore valid only after that
// call, and each script must end with the Esc that leaves the prompt, or the menu would go on
// waiting.
class LessonMenuTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // Measured after the base class has set up, since the font functions need its graphics
        // screen.
        m = MenuLayout::measure();
    }
    void TearDown() override {
        // menuActions is global: without this, the recorders installed by one test would still
        // stand behind the buttons in the next. It also runs when an assertion has ended the test
        // early.
        menuActions = savedActions;
        DataSetTest::TearDown();
    }
    void click(ScriptedHost::Point p) { host.click(p.first, p.second); }

    MenuLayout m;
    // Copied when the fixture is constructed, before a test body can replace the actions.
    MenuActions savedActions = menuActions;
};

TEST_F(LessonMenuTest, LessonThreeStartsAtRecordThirty) {
    Frame menu;
    host.at(100).type("3").key(13).after(300).call([&] { menu = snapshot(); });
    // The first Esc goes from the menu to the prompt, the second leaves the prompt and ends
    // runLessonMenu().
    host.key(27).after(300).key(27);
    runLessonMenu();

    // Records count from 0 and lessons from 1: lesson 3 begins at (3 - 1) * 15 = 30.
    EXPECT_EQ(currentRecordIndex, 30);
    EXPECT_EQ(lessonFirstRecord, 30);
    // The lesson's first record was loaded.
    const CharacterRecord loaded = currentRecord;
    // readRecord() fills the same global currentRecord, so the menu's record had to be copied
    // first; otherwise it would be compared with itself.
    readRecord(30);
    EXPECT_EQ(std::memcmp(&loaded, &currentRecord, sizeof loaded), 0);
    EXPECT_EQ(m.differsInHeading(menu, "3"), 0);
    EXPECT_TRUE(tones(host).empty());
}

// The course's character file holds 60 lessons: the prompt offers them all.
TEST_F(LessonMenuTest, TheCourseOffersItsSixtyLessons) {
    EXPECT_EQ(highestLesson(), 60);
    Frame prompt, message;
    host.at(50).call([&] { prompt = snapshot(); });
    // 61 is one too many. The look comes 1 s after Enter, while the message stands; the next input
    // waits another 1.5 s, until the prompt reads again.
    host.at(100).type("61").key(13).after(1000).call([&] { message = snapshot(); });
    host.after(1500).type("60").key(13).after(300).key(27).after(300).key(27);
    runLessonMenu();
    EXPECT_EQ(m.differsFromPrompt(prompt, "60"), 0);
    const int y1 = m.messageY() - 2, y2 = m.messageY() + 2 * m.h;
    EXPECT_EQ(differingPixels(message, m.expectedMessage("60"), 0, y1, 639, y2), 0);
    EXPECT_EQ(currentRecordIndex, 59 * 15);
}

TEST_F(LessonMenuTest, InputsOutsideTheRangeGiveTheToneAndTheMessage) {
    const std::string highest = std::to_string(highestLesson());
    // One input for each way to fail: below the range, just above it, no number, a negative
    // number, a sign without digits, and 39 nines, far more than an integer type of 64 bits can
    // hold.
    const std::vector<std::string> inputs = {
        "0", std::to_string(highestLesson() + 1), "a", "-3", "+", std::string(39, '9')};
    Frame prompt;
    std::vector<Frame> during, after;
    host.at(50).call([&] { prompt = snapshot(); });
    host.at(100);
    for (const std::string& input : inputs) {
        host.type(input).key(13);
        // Two looks for each input: 1 s after Enter with the message on the screen, and 2.5 s
        // after Enter with the prompt restored.
        host.after(1000).call([&] { during.push_back(snapshot()); });
        host.after(1500).call([&] { after.push_back(snapshot()); });
        host.after(100);
    }
    host.key(27);
    runLessonMenu();

    // The looks are stored by the script, so a run that stopped early would leave fewer; the sizes
    // must be settled before the loop indexes them.
    ASSERT_EQ(during.size(), inputs.size());
    ASSERT_EQ(after.size(), inputs.size());
    const Frame message = m.expectedMessage(highest.c_str());
    const int y1 = m.messageY() - 2, y2 = m.messageY() + 2 * m.h;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i]);
        EXPECT_EQ(differingPixels(during[i], message, 0, y1, 639, y2), 0);
        // Makes sure that red text really stands there, since two empty strips would also be
        // equal.
        EXPECT_GT(countColour(during[i], 0, y1, 639, y2, LIGHTRED), 0);
        // Then the prompt again, with an empty field.
        EXPECT_EQ(differingPixels(after[i], prompt, 0, 0, 639, 479), 0);
    }
    // Each refusal logs one tone of 512 Hz and then 0, the silence, so six inputs give twelve
    // entries.
    std::vector<int> expectedTones;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        expectedTones.insert(expectedTones.end(), {512, 0});
    EXPECT_EQ(tones(host), expectedTones);
    EXPECT_EQ(currentRecordIndex, 0);
}

TEST_F(LessonMenuTest, AcceptedInputsAndTheHeadingAsTyped) {
    struct Case {
        const char* input;
        int32_t first;
    };
    // Leading blanks, a tab, a plus sign and zeros are accepted, and reading stops at the first
    // character that is no digit: "3a" is lesson 3. The empty string is not typed; it marks the
    // case of the highest lesson, whose number is known only at run time.
    const Case cases[] = {{"03", 30},
                          {"3a", 30},
                          {"  +3", 30},
                          {"10", 135},
                          {"1", 0},
                          {"\t7", 90},
                          {"", (highestLesson() - 1) * 15}};
    const std::string highest = std::to_string(highestLesson());
    std::vector<int32_t> seen;
    std::vector<Frame> menus;
    host.at(100);
    for (const Case& c : cases) {
        // The index is noted inside the menu of each round, because the next round overwrites it.
        // The Esc that follows returns to the prompt for the next case.
        host.type(c.input[0] ? c.input : highest).key(13).after(300).call([&] {
            seen.push_back(currentRecordIndex);
            menus.push_back(snapshot());
        });
        host.key(27).after(300);
    }
    host.key(27);
    runLessonMenu();

    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i], cases[i].first) << (cases[i].input[0] ? cases[i].input : highest);
    // The first case was typed as "03", and the heading must keep the zero although the number is
    // read as 3.
    EXPECT_EQ(m.differsInHeading(menus[0], "03"), 0);
    EXPECT_TRUE(tones(host).empty());
}

// The prompt's line ends with the range and a colon right after it: "(1 - N): ".
TEST_F(LessonMenuTest, PromptEndsWithTheRangeAndItsColon) {
    Frame prompt;
    host.at(100).call([&] { prompt = snapshot(); }).key(27);
    runLessonMenu();
    const std::string line =
        "Wählen Sie die Lektion (1 - "_cp + std::to_string(highestLesson()) + "): ";
    const Frame want = renderReference([&] {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        moveto(m.w, 7 * m.c);
        outTextBoldHere(line.c_str());
    });
    // Compared across the full width, so nothing may stand after the colon either. This covers the
    // part that differsFromPrompt() leaves out.
    EXPECT_EQ(differingPixels(prompt, want, 0, 7 * m.c - 2, 639, 7 * m.c + 2 * m.h), 0);
}

TEST_F(LessonMenuTest, EmptyLineIsReadAgainAtTheSamePlace) {
    // Two bare Enters come before the "2". If an empty line counted as a wrong input, the tone
    // would sound; if it counted as a choice, the "2" would reach the menu instead of the prompt.
    host.at(100)
        .key(13)
        .after(100)
        .key(13)
        .after(100)
        .type("2")
        .key(13)
        .after(300)
        .key(27)
        .after(300)
        .key(27);
    runLessonMenu();
    EXPECT_EQ(currentRecordIndex, 15);
    EXPECT_TRUE(tones(host).empty());
}

TEST_F(LessonMenuTest, MenuWidgetsStandAtTheirPlacesWithThePointerAtItsStart) {
    Frame menu;
    ScriptedHost::Point pointer;
    bool pointerShown = false;
    host.at(100).type("1").key(13).after(300).call([&] {
        menu = snapshot();
        pointer = host.pointer();
        pointerShown = host.pointerVisible();
    });
    host.key(27).after(300).key(27);
    runLessonMenu();

    EXPECT_EQ(pointer, (ScriptedHost::Point{30, 50}));
    EXPECT_TRUE(pointerShown);
    // For each row with a box, four pixels fix its place: two opposite corners of the black
    // outline, the grey middle, and the white background just outside the top left corner. Rows 10
    // and 13 hold no box and are checked for white below.
    for (int k : {4, 5, 6, 7, 8, 9, 11, 12, 14}) {
        EXPECT_EQ(pixelAt(menu, m.left(), m.row(k)), BLACK) << k;
        EXPECT_EQ(pixelAt(menu, m.left() + 20, m.row(k) + 20), BLACK) << k;
        EXPECT_EQ(pixelAt(menu, m.left() + 10, m.row(k) + 10), LIGHTGRAY) << k;
        EXPECT_EQ(pixelAt(menu, m.left() - 1, m.row(k) - 1), WHITE) << k;
    }
    EXPECT_EQ(pixelAt(menu, m.left() + 52, m.row(12) + 10), LIGHTGRAY);  // the slider's plus box
    EXPECT_EQ(pixelAt(menu, 10, 5), BLACK);                              // "Ende"
    EXPECT_EQ(pixelAt(menu, 20, 15), LIGHTGRAY);
    for (int k : {10, 13}) EXPECT_EQ(pixelAt(menu, m.left() + 10, m.row(k) + 10), WHITE) << k;

    EXPECT_EQ(m.differsInLabel(menu, 4, "Nachzeichnen der Vorlage mit Hilfen zur Strichfolge"), 0);
    EXPECT_EQ(m.differsInLabel(menu, 7, "Mit mandarinischer Aussprache (Pinyin) des Ideogramms"),
              0);
    EXPECT_EQ(m.differsInLabel(menu, 8, "Mit kantonesischer Aussprache (Yale) des Ideogramms"), 0);
    EXPECT_EQ(m.differsInLabel(menu, 9, "Übung zur Erlernung der Bedeutung der Ideogramme"_cp), 0);
    EXPECT_EQ(m.differsInLabel(menu, 11, kToSimplified), 0);
    EXPECT_EQ(m.differsInLabel(menu, 14, "Wiedergabe der Übungen zum Bildabdruck"_cp), 0);
    const Frame heading = renderReference([&] {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        outTextBold(m.w, 4 * m.c, "Wählen Sie bitte:"_cp);
    });
    // The strip between the heading's top and the first button is 32 pixels high whatever the font
    // measures: 4 * (h + 12) - 4 * (h + 4) = 32.
    EXPECT_EQ(differingPixels(menu, heading, 0, 4 * m.c, m.left() + 200, m.row(4) - 1), 0);
}

TEST_F(LessonMenuTest, ScriptSwitchTogglesBetweenTheTwoButtonsInOnePlace) {
    Frame simplified, traditional;
    // Caught during the run, because the second click sets simplifiedMode back to 0. The -1 tells
    // a look that never happened from either mode.
    int modeAfterFirstClick = -1;
    host.at(100).type("1").key(13).after(300);
    click(m.box(11));
    host.after(100).call([&] {
        simplified = snapshot();
        modeAfterFirstClick = simplifiedMode;
    });
    click(m.box(11));
    host.after(100).call([&] { traditional = snapshot(); });
    host.key(27).after(300).key(27);
    runLessonMenu();

    ASSERT_TRUE(host.scriptDone());
    EXPECT_EQ(modeAfterFirstClick, 1);
    EXPECT_EQ(simplifiedMode, 0);
    EXPECT_EQ(m.differsInLabel(simplified, 11, kToTraditional), 0);
    EXPECT_EQ(m.differsInLabel(traditional, 11, kToSimplified), 0);
}

TEST_F(LessonMenuTest, SliderAppliesTheNewSpeed) {
    host.at(100).type("1").key(13).after(300);
    ScriptedHost::Point ratioAfterPlus{-1, -1};
    // The plus box once, then the minus box twice: the speed ends one click below its start. The
    // ratio runs the other way, as a mouse driver counts mickeys for a stretch of 8 pixels: 7
    // after the faster step, 10 at the slower end.
    host.click(m.left() + 52, m.row(12) + 10).after(100);
    host.call([&] { ratioAfterPlus = host.mickeyRatio(); });
    host.click(m.left() + 10, m.row(12) + 10).after(100);
    host.click(m.left() + 10, m.row(12) + 10).after(100);
    host.key(27).after(300).key(27);
    runLessonMenu();
    ASSERT_TRUE(host.scriptDone());
    EXPECT_EQ(ratioAfterPlus, (ScriptedHost::Point{7, 7}));
    EXPECT_EQ(mouseSensitivity, 4);
    EXPECT_EQ(host.mickeyRatio(), (ScriptedHost::Point{10, 10}));
}

// The exercises behind buttons 2 to 6 and 10, replaced by recorders.
std::vector<std::string> calls;
// The mode's number goes into the entry, so the test sees which argument each button passes as
// well as which exercise it starts.
void recordDrawing(DrawingMode mode) {
    calls.push_back("drawing " + std::to_string(static_cast<int>(mode)));
}
void recordPronunciation(Dialect dialect) {
    calls.push_back("pronunciation " + std::to_string(static_cast<int>(dialect)));
}
void recordMeaning() {
    calls.push_back("meaning");
}
void recordReplay() {
    calls.push_back("replay");
    mouseSetPosition(15, 12);  // leaves the pointer over "Ende"
}

TEST_F(LessonMenuTest, ButtonsStartTheirExercisesAndTheMenuIsDrawnAgain) {
    calls.clear();
    // The real exercises would wait for input of their own; the recorders return at once, and the
    // menu comes back within the 100 ms before the look.
    menuActions = MenuActions{recordDrawing, recordPronunciation, recordMeaning, recordReplay};
    std::vector<ScriptedHost::Point> pointers;
    host.at(100).type("1").key(13).after(300);
    for (int k : {5, 6, 7, 8, 9, 14}) {
        click(m.box(k));
        host.after(100).call([&] { pointers.push_back(host.pointer()); });
    }
    host.key(27).after(300).key(27);
    runLessonMenu();

    EXPECT_EQ(calls, (std::vector<std::string>{"drawing 2", "drawing 3", "pronunciation 4",
                                               "pronunciation 5", "meaning", "replay"}));
    ASSERT_EQ(pointers.size(), 6u);
    // Each click moved the pointer to its button, so finding it at (30, 50) again shows that the
    // menu was set up anew after the exercise.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pointers[i], (ScriptedHost::Point{30, 50}));
    EXPECT_EQ(pointers[5], (ScriptedHost::Point{15, 12}));  // over "Ende": not moved
}

TEST_F(LessonMenuTest, EndeAndEscLeadBackToThePrompt) {
    std::vector<int32_t> seen;
    host.at(100).type("1").key(13).after(300);
    host.click(20, 15).after(300);  // "Ende"
    host.type("5").key(13).after(300).call([&] { seen.push_back(currentRecordIndex); });
    host.key(27).after(300);
    host.type("7").key(13).after(300).call([&] { seen.push_back(currentRecordIndex); });
    host.type("xy").after(100).key(27).after(300).key(27);  // other keys are ignored
    runLessonMenu();
    EXPECT_EQ(seen, (std::vector<int32_t>{60, 90}));
    // Leaving must balance each showing of the pointer with a hiding, or the counter would not be
    // back at 0.
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_EQ(mouseShowCounter(), 0);
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(LessonMenuTest, GuidedTracingRunsFromTheMenuAndItsScriptChangeSurvives) {
    // The first character with a simplified form, reached with NÄCHSTES from its lesson's first.
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    // If no record qualifies, the loop ends with index equal to records, which the assertion below
    // catches before a lesson is worked out from it.
    int32_t index = 0;
    for (; index < records; ++index) {
        readRecord(index);
        if (currentRecord.simplifiedStrokeCount > 0) break;
    }
    ASSERT_LT(index, records) << "no character with a simplified form in the data set";
    // Index 17, for example, lies in lesson 17 / 15 + 1 = 2, whose first record is 15, so 17 % 15
    // = 2 clicks on NÄCHSTES reach it.
    const int lesson = index / 15 + 1;

    Frame exercise, menuAfter;
    std::string numberAfter;
    // Typed with a leading zero on purpose: the exercise writes the number without it, so the
    // check on numberAfter can tell a rewritten text from the typed one.
    host.at(100).type("0" + std::to_string(lesson)).key(13).after(300);
    click(m.box(4));
    host.after(300);
    for (int k = 0; k < index % 15; ++k) host.click(354, 15).after(200);  // NÄCHSTES
    host.click(84, 15).after(300).call([&] { exercise = snapshot(); });   // SCHREIBWEISE
    host.click(20, 15).after(300).call([&] {                              // ENDE
        menuAfter = snapshot();
        numberAfter = lessonNumberText;
    });
    host.key(27).after(300).key(27);
    runLessonMenu();

    EXPECT_EQ(currentRecordIndex, index);
    EXPECT_EQ(simplifiedMode, 1);
    const Frame label = renderReference([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        setcolor(LIGHTRED);
        outtextxy(68, 225, "vereinfacht");
    });
    EXPECT_EQ(differingPixels(exercise, label, 0, 222, 200, 235), 0);
    // Back in the menu: the lesson number as the exercise wrote it, and the button that
    // switches back to the traditional characters.
    EXPECT_EQ(numberAfter, std::to_string(lesson));
    EXPECT_EQ(m.differsInHeading(menuAfter, numberAfter.c_str()), 0);
    EXPECT_EQ(m.differsInLabel(menuAfter, 11, kToTraditional), 0);
}

// The range comes from the character file: a lesson for every 15 records, a begun one too.
class LessonRangeTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        m = MenuLayout::measure();
    }
    MenuLayout m;
};

TEST_F(LessonRangeTest, TheHighestLessonIsTheNumberOfLessonsInTheFile) {
    // The count is rounded up: 150 records fill 10 lessons, and record 151 begins the 11th, while
    // 14 and 15 records both make one.
    const struct {
        int records;
        const char* highest;
    } cases[] = {{150, "10"}, {900, "60"}, {151, "11"}, {14, "1"}, {15, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records");
        TempFolder folder;
        // The records are all alike, since only their number matters here.
        folder.write("TESSAVIR.DAT", characterFileBytes(std::vector<CharacterRecord>(
                                         c.records, makeRecord("ren\\", 1, 0))));
        folder.write("TESSAVIR.CHR", strokeFileBytes(1));
        folder.write("TESSAVIR.SIM", strokeFileBytes(1));
        ASSERT_TRUE(openDataFiles());
        EXPECT_EQ(std::to_string(highestLesson()), c.highest);

        ScriptedHost& h = host;
        // The host serves all the cases, so the tones of the previous one must go before this
        // one's are compared.
        h.clearSpeakerLog();
        const int n = highestLesson();
        Frame prompt, message;
        std::vector<int32_t> first;
        // Times are relative throughout, because the host's clock has already run on from the case
        // before.
        h.after(50).call([&] { prompt = snapshot(); });
        h.after(50).type(std::to_string(n + 1)).key(13);
        h.after(1000).call([&] { message = snapshot(); });
        h.after(1500).type(std::to_string(n)).key(13).after(300);
        h.call([&] { first.push_back(currentRecordIndex); });
        h.key(27).after(300).key(27);
        runLessonMenu();
        // Closed before the temporary folder goes out of scope and the next case opens its own
        // files.
        closeDataFiles();

        EXPECT_EQ(m.differsFromPrompt(prompt, c.highest), 0);
        const int y1 = m.messageY() - 2, y2 = m.messageY() + 2 * m.h;
        EXPECT_EQ(differingPixels(message, m.expectedMessage(c.highest), 0, y1, 639, y2), 0);
        EXPECT_EQ(scenario::tones(h), (std::vector<int>{512, 0}));
        // With 151 records the highest lesson, 11, starts at record 150, the only one it has.
        EXPECT_EQ(first, (std::vector<int32_t>{(n - 1) * 15}));
    }
}

}  // namespace
