// The pieces the lesson exercises share, and the loop of the writing exercises.
#include "exercises/exercise_common.h"

#include <algorithm>
#include <cstdio>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/capture.h"
#include "evaluation/compare.h"
#include "exercises/rejection.h"
#include "exercises/stroke_panel.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "widgets/text.h"

void beginLessonExercise() {
    // The integer division drops the remainder, so the current record may lie anywhere in its
    // lesson: with 15 records to a lesson, index 37 gives 37 / 15 = 2 and a first record of 30.
    lessonFirstRecord = (currentRecordIndex / kRecordsPerLesson) * kRecordsPerLesson;
    // A file of more records than the 16-bit count can hold is counted as full, not wrapped.
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    recordCount = static_cast<int16_t>(std::min<int32_t>(records, INT16_MAX));
}

void writeLessonNumber() {
    // Needs lessonFirstRecord, so beginLessonExercise must have run before; a first record of 30
    // prints as "3".
    std::snprintf(lessonNumberText, sizeof lessonNumberText, "%ld",
                  static_cast<long>(lessonFirstRecord / kRecordsPerLesson + 1));
}

bool hasSimplifiedForm() {
    return currentRecord.simplifiedStrokeCount > 0;
}

int16_t readShownCharacter() {
    mouseHide();
    readRecord(currentRecordIndex);
    // The clamp lets callers use the result directly as a loop bound over the stroke slots.
    return std::clamp<int16_t>(loadCharacterStrokes(), 0, kStrokeSlots);
}

void clearExerciseArea() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 29, 639, 479);
}

void drawLessonHeading() {
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(288, 35, "LEKTION");
    outtextxy(354, 35, lessonNumberText);
}

int drawMeaningList(int x, int y, int lineHeight, const TextStyle& style) {
    unpackMeanings(currentRecord, meaningSlots);
    int i = 0;
    // The bound is tested before the slot is read, so a full list never reads past the last slot.
    while (i < kMeaningSlots && (i == 0 || meaningSlots[i][0] != '\0')) {
        const char* entry = meaningSlots[i];
        if (entry[0] == '*') {
            // Leaves before counting: slots "a", "b", "*c" return 2 here and 3 in simplified mode.
            // A starred first entry returns 0, which drawMeaningHeader words as the plural.
            if (simplifiedMode == 0) break;
            ++entry;
        }
        showMeaning(x, y + lineHeight * i, entry, style, lineHeight);
        ++i;
    }
    return i;
}

void drawMeaningHeader(int x, int y, int entries, const TextStyle& style) {
    drawText(x, y, entries == 1 ? "BEDEUTUNG" : "BEDEUTUNGEN", style);
}

void drawScriptLabel(const ScriptLabelPlace& place) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(LIGHTRED);
    if (simplifiedMode == 0) {
        outtextxy(place.traditionalX, place.y, "herkömmlich"_cp);
    } else {
        outtextxy(place.simplifiedX, place.y, "vereinfacht");
    }
    setcolor(BLACK);
}

void stepCharacter(bool forward) {
    // Worked in 64 bits so that no index near the 32-bit limit can overflow.
    const int64_t first = lessonFirstRecord;
    const int64_t count = recordCount;
    int64_t index = currentRecordIndex;
    if (forward) {
        ++index;
        // In a file of 40 records the lesson starting at 30 ends early: a step from 39 reaches 40
        // and goes back to 30.
        if (index >= first + kRecordsPerLesson || index >= count) index = first;
    } else {
        --index;
        // May point beyond the end of a short last lesson; the check below corrects it. With first
        // 30 and 40 records, stepping back from 30 gives 44, then 39.
        if (index < first) index = first + kRecordsPerLesson - 1;
    }
    if (index >= count) index = count - 1;
    currentRecordIndex = static_cast<int32_t>(index);
}

void applyNavigation(const NavigationClicks& clicks, bool& firstPass) {
    // The first pass must show the current record itself, so it takes no step. If both arrows
    // report a click, forward wins.
    if (!firstPass && !clicks.script) stepCharacter(clicks.next);
    firstPass = false;
    if (clicks.script) simplifiedMode = simplifiedMode == 0 ? 1 : 0;
}

ExerciseButtons::ExerciseButtons(bool withRepeat, bool withHelp)
    : end("ENDE"), script("SCHREIBWEISE"), previous("VORHERGEHENDES"), next("NÄCHSTES"_cp) {
    if (withRepeat) replay.emplace("WIEDERHOLUNG");
    if (withHelp) help.emplace("HILFE");
}

void ExerciseButtons::showRow() {
    end.moveTo(10, 5);
    script.moveTo(74, 5);
    previous.moveTo(200, 5);
    next.moveTo(344, 5);
    if (replay) replay->moveTo(440, 5);
    if (help) help->moveTo(567, 5);
    // SCHREIBWEISE is placed but left out here, because its visibility depends on the loaded
    // record; showScriptSwitch decides it at each load.
    end.show();
    previous.show();
    next.show();
    if (replay) replay->show();
    if (help) help->show();
}

NavigationClicks ExerciseButtons::readNavigation() {
    NavigationClicks clicks;
    clicks.next = next.isClicked();
    clicks.previous = previous.isClicked();
    clicks.script = script.isClicked();
    return clicks;
}

void ExerciseButtons::showScriptSwitch(const ScriptLabelPlace& place) {
    // Hidden before the test, so the button of the previous character does not stay when the new
    // one has no simplified form.
    script.hide();
    if (!hasSimplifiedForm()) return;
    script.show();
    drawScriptLabel(place);
}

bool exitKeyIsEsc(bool endClicked, bool holdBack) {
    if (holdBack) return false;
    if (endClicked) return true;
    // The key is read only if one is waiting. Any key other than Esc is consumed and has no
    // effect.
    return keyWaiting() && readKeyCode() == kKeyEsc;
}

void captureTrace(CharacterCanvas& canvas) {
    // Runs without returning to the caller while the button is held. If the pointer leaves the
    // canvas with the button down, the trace is kept and grows on when the pointer comes back,
    // since judging waits for the release.
    while (canvas.isMouseOver() && mouseAnyDown() && canvas.strokesDone() < canvas.strokeCount) {
        captureTracePoint(canvas);
    }
}

TraceVerdict judgeTrace(CharacterCanvas& canvas, int warningX, int warningY) {
    StrokeMetrics metrics;
    // Also wipes the trace, so both the accepted stroke and the rejection are drawn on a canvas
    // without it.
    if (!compareStroke(canvas, metrics)) return TraceVerdict::NoTrace;
    uint16_t failMask = 0;
    if (acceptStroke(canvas, metrics, failMask)) {
        canvas.animateNextStroke(1);
        if (canvas.strokesDone() == canvas.strokeCount) {
            canvas.removeGuideLines();
            successChime();
        }
        return TraceVerdict::Accepted;
    }
    warningTone();
    showRejection(warningX, warningY, metrics, failMask);
    return TraceVerdict::Rejected;
}

bool MissCount::missed(int16_t due) {
    // Two misses of stroke 4 followed by one of stroke 5 leave a count of 1, not 3.
    if (due != due_) {
        due_ = due;
        count_ = 0;
    }
    if (++count_ < kMissesBeforeHint) return false;
    count_ = 0;
    return true;
}

namespace {

// (Re)loads the shown character and draws the screen around it.
int16_t loadTracedCharacter(const TracingLayout& layout, TracingHooks& hooks,
                            ExerciseButtons& buttons, CharacterCanvas& canvas, int16_t oldCount) {
    // Hides the pointer until the mouseShow at the end, which is what lets the hooks draw freely.
    const int16_t count = readShownCharacter();
    // Canvas and panels go before the white fill, so nothing their hiding paints can remain. The
    // panels get oldCount because the new strokes are already loaded.
    canvas.hide();
    hooks.hidePanels(oldCount);
    clearExerciseArea();
    drawLessonHeading();
    hooks.drawHeading(count);
    canvas.setStrokeCount(count);
    canvas.show();
    hooks.drawPanels(count);
    buttons.showScriptSwitch(layout.scriptLabel);
    hooks.drawTexts();
    mouseShow();
    return count;
}

}  // namespace

void runTracingExercise(const TracingLayout& layout, TracingHooks& hooks) {
    beginLessonExercise();
    if (layout.rewriteLessonNumber) writeLessonNumber();
    ExerciseButtons buttons(true, true);
    CharacterCanvas canvas;
    canvas.moveTo(layout.canvasX, layout.canvasY);
    setfillstyle(SOLID_FILL, WHITE);
    // Clears the button row too; later loads spare it, so the row is drawn just once.
    bar(0, 0, 639, 479);
    buttons.showRow();

    bool firstPass = true;
    int16_t count = 0;
    int16_t strokesSeen = 0;
    MissCount misses;
    mouseShow();
    for (;;) {
        captureTrace(canvas);
        if (!mouseAnyDown()) {
            // Taken before judging, because an accepted trace moves the count on.
            const int16_t due = canvas.strokesDone();
            const TraceVerdict verdict = judgeTrace(canvas, layout.warningX, layout.warningY);
            // After the third miss of a stroke it is drawn for the learner as HILFE draws it.
            if (verdict == TraceVerdict::Rejected && layout.hintAfterMisses && misses.missed(due)) {
                canvas.animateNextStroke(6);
            }
        }
        // The click is read before the trace is checked, so a click made while a trace is pending
        // is dropped, not postponed.
        if (buttons.help->isClicked() && !canvas.hasTrace()) canvas.animateNextStroke(6);
        if (buttons.replay->isClicked() && !canvas.hasTrace()) {
            canvas.restart();
            misses.reset();
        }

        const NavigationClicks clicks = buttons.readNavigation();
        if (firstPass || (clicks.any() && !canvas.hasTrace())) {
            applyNavigation(clicks, firstPass);
            count = loadTracedCharacter(layout, hooks, buttons, canvas, count);
            misses.reset();
        }

        // Compared after loading, so a pass reports only its final count. The initial 0 is never
        // reported, so hooks must draw their starting state during loading.
        if (canvas.strokesDone() != strokesSeen) {
            strokesSeen = canvas.strokesDone();
            hooks.strokesDoneChanged(strokesSeen, count);
        }

        if (exitKeyIsEsc(buttons.end.isClicked(), canvas.hasTrace())) break;
    }
    mouseHide();
    flushKeys();
}
