// What the lesson exercises share: the lesson bounds and the loading of the shown character,
// the row of command buttons and its navigation, the script switch with its label, the lesson
// heading, the meaning list, and the whole tracing loop (capture, judging, HILFE,
// WIEDERHOLUNG, navigation, loading, exit rule) that the writing exercises run.
//
// Reuse points for the exercise screens:
//
// - Writing exercises (guided tracing, tracing without the strip, writing from memory):
//   describe the screen in a TracingLayout (canvas corner, place of the angle warning, place of
//   the script label, whether the lesson number is rewritten) and draw their own parts in a
//   TracingHooks subclass; runTracingExercise then runs the exercise. The hooks are called at
//   fixed points of the character loading (hidePanels, drawHeading, drawPanels, drawTexts) and
//   whenever the count of completed strokes changes (strokesDoneChanged).
// - Exercises with their own loop (pronunciation, meanings): build an ExerciseButtons row
//   with the buttons they have, call beginLessonExercise at the start, readNavigation and
//   applyNavigation for NÄCHSTES / VORHERGEHENDES / SCHREIBWEISE, readShownCharacter,
//   clearExerciseArea, drawLessonHeading and ExerciseButtons::showScriptSwitch while loading,
//   drawMeaningList / drawMeaningHeader for the meanings, and exitKeyIsEsc for the exit rule.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/graphics.h"
#include "widgets/button.h"
#include "widgets/text.h"

class CharacterCanvas;

// ---- Lesson bounds and the shown character ----------------------------------------------

// Start of every exercise: lessonFirstRecord = the first record of the lesson that holds
// currentRecordIndex, recordCount = the number of whole records in the character file.
void beginLessonExercise();

// lessonNumberText = the lesson number of lessonFirstRecord in decimal.
void writeLessonNumber();

// The character has a simplified form of its own (currentRecord).
bool hasSimplifiedForm();

// Hides the pointer, reads record currentRecordIndex and loads the strokes of the form in
// force. Returns the stroke count now in the StrokeBuffer (0 ... 32). The pointer stays hidden.
int16_t readShownCharacter();

// Fills the exercise area below the button row, (0, 29) ... (639, 479), white.
void clearExerciseArea();

// "LEKTION" at (288, 35) and lessonNumberText at (354, 35), default font, black.
void drawLessonHeading();

// ---- Texts ------------------------------------------------------------------------------

// Draws the meanings of currentRecord from (x, y) down, lineHeight apart: the first entry is
// always taken, the others while they are not empty (at most 9); an entry beginning with "*"
// ends the list in traditional mode and is shown without its "*" in simplified mode. Returns
// the number of entries taken, for the header.
int drawMeaningList(int x, int y, int lineHeight, const TextStyle& style);

// "BEDEUTUNG" for exactly one entry, "BEDEUTUNGEN" otherwise.
void drawMeaningHeader(int x, int y, int entries, const TextStyle& style);

// Where the script label ("herkömmlich" / "vereinfacht") stands.
struct ScriptLabelPlace {
    int16_t traditionalX;
    int16_t simplifiedX;
    int16_t y;
};

// The label of the script in force, default font, light red; the colour is set back to black.
void drawScriptLabel(const ScriptLabelPlace& place);

// ---- The button row ---------------------------------------------------------------------

// The clicks of NÄCHSTES, VORHERGEHENDES and SCHREIBWEISE in one pass.
struct NavigationClicks {
    bool next = false;
    bool previous = false;
    bool script = false;
    bool any() const { return next || previous || script; }
};

// The navigation rule inside a lesson: one record forward (after the lesson's last record or
// the file's last one, back to the lesson's first) or back (before the first, to the lesson's
// fifteenth, or the file's last record when the file ends earlier).
void stepCharacter(bool forward);

// Before a (re)load: unless it is the first pass or SCHREIBWEISE was clicked, steps to the next
// character for NÄCHSTES and to the previous one otherwise; SCHREIBWEISE toggles
// simplifiedMode. firstPass becomes false.
void applyNavigation(const NavigationClicks& clicks, bool& firstPass);

// ENDE (10, 5), SCHREIBWEISE (74, 5), VORHERGEHENDES (200, 5), NÄCHSTES (344, 5) and, where the
// exercise has them, WIEDERHOLUNG (440, 5) and HILFE (567, 5).
class ExerciseButtons {
  public:
    ExerciseButtons(bool withRepeat, bool withHelp);

    // Places every button and shows all but SCHREIBWEISE.
    void showRow();
    // Reads the clicks of NÄCHSTES, VORHERGEHENDES and SCHREIBWEISE, in this order.
    NavigationClicks readNavigation();
    // Hides SCHREIBWEISE; when the shown character has a simplified form, shows it again and
    // draws the script label at place.
    void showScriptSwitch(const ScriptLabelPlace& place);

    Button end;                    // ENDE
    Button script;                 // SCHREIBWEISE
    Button previous;               // VORHERGEHENDES
    Button next;                   // NÄCHSTES
    std::optional<Button> replay;  // WIEDERHOLUNG
    std::optional<Button> help;    // HILFE
};

// The exit rule of a pass: true when the exit key is Esc. ENDE counts as Esc; otherwise a
// waiting key is read as a KeyCode. While holdBack is true (a trace waits to be judged) ENDE is
// ignored and a waiting key stays waiting.
bool exitKeyIsEsc(bool endClicked, bool holdBack);

// ---- The tracing loop -------------------------------------------------------------------

// While the pointer is over the canvas, a button is held and strokes are due: captures the
// trace.
void captureTrace(CharacterCanvas& canvas);

enum class TraceVerdict {
    NoTrace,
    Accepted,
    Rejected,
};

// Judges a captured trace: an accepted stroke is painted as the model stroke (and the last one
// removes the guide lines and sounds the chime); a rejected one sounds the warning tone and
// names the reason at (warningX, warningY). Nothing happens without a trace.
TraceVerdict judgeTrace(CharacterCanvas& canvas, int warningX, int warningY);

// The misses of the stroke that is due, for the hint after the third: the count belongs to one
// stroke and starts again when another one is due or the character starts afresh.
class MissCount {
  public:
    static constexpr int kMissesBeforeHint = 3;
    // A rejected trace of stroke `due`; true when it is the third miss of it in a row, and the
    // count then starts again.
    bool missed(int16_t due);
    void reset() { count_ = 0; }

  private:
    int16_t due_ = -1;
    int count_ = 0;
};

struct TracingLayout {
    int16_t canvasX;
    int16_t canvasY;
    int16_t warningX;
    int16_t warningY;
    ScriptLabelPlace scriptLabel;
    bool rewriteLessonNumber;  // the lesson number is written anew at the start
    bool hintAfterMisses;      // the third miss of a stroke draws it as HILFE does
};

// The parts of a writing exercise's screen that differ from one exercise to the next. Each is
// called with the pointer hidden, at its point of the loading of a character.
class TracingHooks {
  public:
    virtual ~TracingHooks() = default;
    // After the canvas has been hidden: hide the exercise's own panels (oldCount is the stroke
    // count of the character that was shown).
    virtual void hidePanels(int16_t oldCount) { (void)oldCount; }
    // After the lesson heading, before the canvas is shown.
    virtual void drawHeading(int16_t count) { (void)count; }
    // After the canvas has been shown: the model panel, the stroke-order strip.
    virtual void drawPanels(int16_t count) { (void)count; }
    // After the script switch: readings and meanings.
    virtual void drawTexts() {}
    // Once a pass, after the loading step, when the canvas's completed-stroke count differs from
    // the one seen in the pass before.
    virtual void strokesDoneChanged(int16_t strokesDone, int16_t count) {
        (void)strokesDone;
        (void)count;
    }
};

// Runs a writing exercise until ENDE or Esc; returns with the pointer hidden and no key waiting.
void runTracingExercise(const TracingLayout& layout, TracingHooks& hooks);
