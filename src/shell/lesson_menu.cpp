// The lesson-number prompt and the exercise menu of the chosen lesson.
#include "shell/lesson_menu.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/guided.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "shell/menu_actions.h"
#include "widgets/button.h"
#include "widgets/slider.h"
#include "widgets/text.h"

namespace {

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

// The highest lesson as the prompt and the range message show it.
std::string highestLessonText() {
    return std::to_string(highestLesson());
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
    outTextBoldHere(highestLessonText().c_str());
    outTextBoldHere("): ");
}

// Phase A: reads lesson numbers until one is in range (true, the lesson is set) or the learner
// presses Esc (false).
bool chooseLesson(const MenuMetrics& m) {
    const KeyWait keys(InputWait::Number,
                       "Wahl der Lektion: Zahl von 1 bis " + highestLessonText() + " eingeben");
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
        if (n >= 1 && n <= highestLesson()) {
            currentRecordIndex = lessonFirstRecord = (n - 1) * kRecordsPerLesson;
            loadRecord(currentRecordIndex);
            return true;
        }
        warningTone();
        moverel(0, m.c);
        setcolor(LIGHTRED);
        outTextBoldHere("Lesson number must be in range 1 thru ");
        outTextBoldHere(highestLessonText().c_str());
        outTextBoldHere(".");
        setcolor(BLACK);
        delayMs(2000);
        flushKeys();
    }
}

// Phase B: the exercise menu of the chosen lesson, until "Ende" or Esc.
class ExerciseMenu {
  public:
    explicit ExerciseMenu(const MenuMetrics& m);
    void run();

  private:
    void draw();
    // Acts on this pass's click; true when an exercise ran and the menu must be drawn afresh.
    bool actOnClick();
    bool leaveWanted();

    MenuMetrics m_;
    Button guided_{"Nachzeichnen der Vorlage mit Hilfen zur Strichfolge"};
    Button tracing_{"Nachzeichnen der Vorlage ohne Hilfen zur Strichfolge"};
    Button drawing_{"Zeichnen der Ideogramme ohne Vorlage"};
    Button mandarin_{"Mit mandarinischer Aussprache (Pinyin) des Ideogramms"};
    Button cantonese_{"Mit kantonesischer Aussprache (Yale) des Ideogramms"};
    Button meanings_{"Übung zur Erlernung der Bedeutung der Ideogramme"_cp};
    Button ende_{"Ende"};
    Button toSimplified_{"Änderung des Ideogrammtyps (augenblicklich HERKÖMMLICHE SCHRIFT)"_cp};
    Button toTraditional_{
        "Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp};
    Button replay_{"Wiedergabe der Übungen zum Bildabdruck"_cp};
    SensitivitySlider slider_{"Änderung der Maus-Empfindlichkeit"_cp, mouseSensitivity};
};

ExerciseMenu::ExerciseMenu(const MenuMetrics& m) : m_(m) {
    const auto left = static_cast<int16_t>(m.w + 10);
    auto row = [&](int k) { return static_cast<int16_t>((m.h + 12) * k); };
    guided_.moveTo(left, row(4));
    tracing_.moveTo(left, row(5));
    drawing_.moveTo(left, row(6));
    mandarin_.moveTo(left, row(7));
    cantonese_.moveTo(left, row(8));
    meanings_.moveTo(left, row(9));
    ende_.moveTo(10, 5);
    toSimplified_.moveTo(left, row(11));
    toTraditional_.moveTo(left, row(11));
    replay_.moveTo(left, row(14));
    slider_.moveTo(left, row(12));
}

void ExerciseMenu::run() {
    const KeyWait keys(InputWait::Escape, std::string("Lektion ") + lessonNumberText +
                                              ": Übung wählen, Esc zurück zur Wahl der Lektion"_cp);
    bool redraw = true;
    mouseShow();
    for (;;) {
        if (redraw) draw();
        redraw = actOnClick();
        if (leaveWanted()) {
            mouseHide();
            return;
        }
    }
}

// The whole menu afresh; the pointer goes to its resting place unless it is over "Ende".
void ExerciseMenu::draw() {
    mouseHide();
    if (!ende_.isMouseOver()) mouseSetPosition(30, 50);
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    settextstyle(SMALL_FONT, HORIZ_DIR, 9);
    outTextBold(210, m_.c, "LEKTION ");
    outTextBold(210 + textwidth("LEKTION "), m_.c, lessonNumberText);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outTextBold(m_.w, 4 * m_.c, "Wählen Sie bitte:"_cp);
    for (Button* button :
         {&guided_, &tracing_, &drawing_, &mandarin_, &cantonese_, &meanings_, &ende_}) {
        button->hide();
        button->show();
    }
    toSimplified_.hide();
    toTraditional_.hide();
    (simplifiedMode == 0 ? toSimplified_ : toTraditional_).show();
    slider_.hide();
    slider_.show();
    replay_.hide();
    replay_.show();
    mouseShow();
}

bool ExerciseMenu::actOnClick() {
    const MenuActions& actions = menuActions;
    // Runs an exercise; the menu is drawn afresh when it returns.
    const auto start = [](auto&& exercise) {
        mouseHide();
        exercise();
        mouseShow();
        return true;
    };
    if (guided_.isClicked()) return start([] { runGuidedTracing(); });
    if (tracing_.isClicked())
        return start([&] { actions.drawingExercise(DrawingMode::TracingWithoutStrip); });
    if (drawing_.isClicked())
        return start([&] { actions.drawingExercise(DrawingMode::FromMemory); });
    if (mandarin_.isClicked())
        return start([&] { actions.pronunciationExercise(Dialect::Mandarin); });
    if (cantonese_.isClicked())
        return start([&] { actions.pronunciationExercise(Dialect::Cantonese); });
    if (meanings_.isClicked()) return start([&] { actions.meaningExercise(); });
    if (toSimplified_.isClicked()) {
        toSimplified_.hide();
        simplifiedMode = 1;
        toTraditional_.show();
    } else if (toTraditional_.isClicked()) {
        toTraditional_.hide();
        simplifiedMode = 0;
        toSimplified_.show();
    } else if (slider_.wasChanged()) {
        setMouseSensitivity(mouseSensitivity);
    } else if (replay_.isClicked()) {
        return start([&] { actions.exerciseReplay(); });
    }
    return false;
}

// "Ende" clicked or Esc pressed; other keys are read and dropped.
bool ExerciseMenu::leaveWanted() {
    bool leave = ende_.isClicked();
    if (keyWaiting()) {
        if (readKeyCode() == kKeyEsc) leave = true;
        flushKeys();
    }
    return leave;
}

}  // namespace

void runLessonMenu() {
    for (;;) {
        const MenuMetrics m = measureMenuFont();
        if (!chooseLesson(m)) return;
        ExerciseMenu(m).run();
    }
}

int highestLesson() {
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    return (records + kRecordsPerLesson - 1) / kRecordsPerLesson;
}
