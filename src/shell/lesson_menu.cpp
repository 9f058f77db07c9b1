// The lesson-number prompt and the exercise menu of the chosen lesson.
#include "shell/lesson_menu.h"

#include <algorithm>
#include <cstdint>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/guided.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "shell/menu_actions.h"
#include "widgets/button.h"
#include "widgets/slider.h"
#include "widgets/text.h"

namespace {

// The highest lesson that may be chosen, as shown in the prompt and the range message.
const char* const kHighestLesson = "10";

// The layout unit of both screens: the width and height of "4" in the small font at size 6.
struct MenuMetrics {
    int w;
    int h;
    int c;  // h + 4, the line pitch of the headings
};

MenuMetrics measureMenuFont() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int w = textwidth("4");
    const int h = textheight("4");
    return {w, h, h + 4};
}

// The decimal value of a text as the C run-time's atoi reads it (leading white space, an
// optional sign, digits up to the first other character), but a value beyond the 32-bit range
// saturates instead of overflowing.
int32_t decimalValue(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), kLimit);
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

void drawPrompt(const MenuMetrics& m) {
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    settextstyle(SMALL_FONT, HORIZ_DIR, 9);
    outTextBold(190, m.c, "WAHL DER LEKTION");
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    moveto(m.w, 4 * m.c);
    outTextBoldHere("Jede Lektion lehrt 15 Ideogramme");
    moveto(m.w, 7 * m.c);
    outTextBoldHere("Wählen Sie die Lektion (1 - "_cp);
    outTextBoldHere(kHighestLesson);
    outTextBoldHere(") : ");
}

// Phase A: reads lesson numbers until one is in range (true, the lesson is set) or the learner
// presses Esc (false).
bool chooseLesson(const MenuMetrics& m) {
    for (;;) {
        drawPrompt(m);
        const int fieldX = getx();
        const int fieldY = gety();
        setcolor(LIGHTRED);
        outTextBold(50, 450, "Drücken der Esc-Taste führt zurück zum Ausgangsbild"_cp);
        setcolor(BLACK);
        do {
            moveto(fieldX, fieldY);
            if (inputLine(lessonNumberText) == 1) return false;
        } while (lessonNumberText[0] == '\0');

        const int32_t n = decimalValue(lessonNumberText);
        if (n >= 1 && n <= decimalValue(kHighestLesson)) {
            currentRecordIndex = lessonFirstRecord = (n - 1) * kRecordsPerLesson;
            loadRecord(currentRecordIndex);
            return true;
        }
        warningTone();
        moverel(0, m.c);
        setcolor(LIGHTRED);
        outTextBoldHere("Lesson number must be in range 1 thru ");
        outTextBoldHere(kHighestLesson);
        outTextBoldHere(".");
        setcolor(BLACK);
        delayMs(2000);
        flushKeys();
    }
}

// Phase B: the exercise menu of the chosen lesson, until "Ende" or Esc.
void runExerciseMenu(const MenuMetrics& m) {
    Button guided("Nachzeichnen der Vorlage mit Hilfen zur Strichfolge");
    Button tracing("Nachzeichnen der Vorlage ohne Hilfen zur Strichfolge");
    Button drawing("Zeichnen der Ideogramme ohne Vorlage");
    Button mandarin("Mit Mandarin Aussprache (Pinyin) des Ideogramms");
    Button cantonese("Mit Kantonesischer Aussprache (Yale) des Ideogramms");
    Button meanings("Übung zur Erlernung der Bedeutung der Ideogramme"_cp);
    Button ende("Ende");
    Button toSimplified("Änderung des Ideogrammtyps (augenblicklich HERKÖMMLICHE SCHRIFT)"_cp);
    Button toTraditional(
        "Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp);
    Button replay("Wiedergabe der Übungen zum Bildabdruck"_cp);
    SensitivitySlider slider("Änderung der Maus-Empfindlichkeit"_cp, mouseSensitivity);

    const auto left = static_cast<int16_t>(m.w + 10);
    auto row = [&](int k) { return static_cast<int16_t>((m.h + 12) * k); };
    guided.moveTo(left, row(4));
    tracing.moveTo(left, row(5));
    drawing.moveTo(left, row(6));
    mandarin.moveTo(left, row(7));
    cantonese.moveTo(left, row(8));
    meanings.moveTo(left, row(9));
    ende.moveTo(10, 5);
    toSimplified.moveTo(left, row(11));
    toTraditional.moveTo(left, row(11));
    replay.moveTo(left, row(14));
    slider.moveTo(left, row(12));

    Button* const column[] = {&guided, &tracing, &drawing, &mandarin, &cantonese, &meanings, &ende};

    bool redraw = true;
    // Runs an exercise; the menu is drawn afresh when it returns.
    auto start = [&redraw](auto&& exercise) {
        redraw = true;
        mouseHide();
        exercise();
        mouseShow();
    };

    mouseShow();
    for (;;) {
        if (redraw) {
            mouseHide();
            if (!ende.isMouseOver()) mouseSetPosition(30, 50);
            redraw = false;
            setcolor(BLACK);
            setfillstyle(SOLID_FILL, WHITE);
            bar(0, 0, 639, 479);
            settextstyle(SMALL_FONT, HORIZ_DIR, 9);
            outTextBold(210, m.c, "LEKTION ");
            outTextBold(210 + textwidth("LEKTION "), m.c, lessonNumberText);
            settextstyle(SMALL_FONT, HORIZ_DIR, 6);
            outTextBold(m.w, 4 * m.c, "Wählen Sie bitte:"_cp);
            for (Button* button : column) {
                button->hide();
                button->show();
            }
            toSimplified.hide();
            toTraditional.hide();
            (simplifiedMode == 0 ? toSimplified : toTraditional).show();
            slider.hide();
            slider.show();
            replay.hide();
            replay.show();
            mouseShow();
        }

        const MenuActions& actions = menuActions;
        if (guided.isClicked()) {
            start([] { runGuidedTracing(); });
        } else if (tracing.isClicked()) {
            start([&] { actions.drawingExercise(DrawingMode::TracingWithoutStrip); });
        } else if (drawing.isClicked()) {
            start([&] { actions.drawingExercise(DrawingMode::FromMemory); });
        } else if (mandarin.isClicked()) {
            start([&] { actions.pronunciationExercise(Dialect::Mandarin); });
        } else if (cantonese.isClicked()) {
            start([&] { actions.pronunciationExercise(Dialect::Cantonese); });
        } else if (meanings.isClicked()) {
            start([&] { actions.meaningExercise(); });
        } else if (toSimplified.isClicked()) {
            toSimplified.hide();
            simplifiedMode = 1;
            toTraditional.show();
        } else if (toTraditional.isClicked()) {
            toTraditional.hide();
            simplifiedMode = 0;
            toSimplified.show();
        } else if (slider.wasChanged()) {
            setMouseSensitivity(mouseSensitivity);
        } else if (replay.isClicked()) {
            start([&] { actions.exerciseReplay(); });
        }

        bool leave = ende.isClicked();
        if (keyWaiting()) {
            if (readKeyCode() == kKeyEsc) leave = true;
            flushKeys();
        }
        if (leave) {
            mouseHide();
            return;
        }
    }
}

}  // namespace

void runLessonMenu() {
    for (;;) {
        const MenuMetrics m = measureMenuFont();
        if (!chooseLesson(m)) return;
        runExerciseMenu(m);
    }
}
