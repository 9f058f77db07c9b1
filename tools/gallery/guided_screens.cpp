// The lesson-number prompt, the exercise menu in both scripts, and the guided tracing exercise
// for characters of different kinds, picked from the data set by what they hold.
#include <functional>
#include <string>
#include <vector>

// The drag along a model stroke is the one the scenario tests use.
#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "drawing/stroke_path.h"
#include "exercises/guided.h"
#include "gallery.h"
#include "platform/graphics/graphics.h"
#include "shell/lesson_menu.h"

namespace {

constexpr int kCanvasX = 205, kCanvasY = 70;

// The first record of the data set for which test holds, or -1.
int32_t findRecord(const std::function<bool(const CharacterRecord&, int32_t index)>& test) {
    const int32_t count = characterFileLength() / kCharacterRecordSize;
    for (int32_t i = 0; i < count; ++i) {
        readRecord(i);
        if (test(currentRecord, i)) return i;
    }
    return -1;
}

int blanks(const char* field) {
    int n = 0;
    for (int i = 0; i < 25 && field[i] != '\0'; ++i) n += field[i] == ' ';
    return n;
}

// Opens the guided exercise on a record, lets script add input, then leaves with Esc.
void guidedOn(ScriptedHost& host, int32_t index, const std::function<void()>& script) {
    if (index < 0) return;
    currentRecordIndex = index;
    host.at(200);
    script();
    host.after(200).key(27);
    runGuidedTracing();
}

void renderPrompt(ScriptedHost& host) {
    host.at(100).type("3").call([] { galleryShot("lesson-prompt"); });
    host.after(10).key(13);
    host.after(300).key(27).after(300).key(27);
    runLessonMenu();
}

void renderRangeMessage(ScriptedHost& host) {
    // One past the highest lesson the character file holds.
    host.at(100).type(std::to_string(highestLesson() + 1)).key(13).after(1000).call([] {
        galleryShot("lesson-prompt-range-message");
    });
    host.after(2000).key(27);
    runLessonMenu();
}

void renderMenus(ScriptedHost& host) {
    host.at(100).type("3").key(13).after(300).call([] { galleryShot("lesson-menu-traditional"); });
    // Button 8, the script switch, in row 11 of the menu.
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int x = textwidth("4") + 10 + 10, y = (textheight("4") + 12) * 11 + 10;
    host.click(x, y).after(300).call([] { galleryShot("lesson-menu-simplified"); });
    host.key(27).after(300).key(27);
    runLessonMenu();
}

void renderWithoutSimplifiedForm(ScriptedHost& host) {
    const int32_t index = findRecord([](const CharacterRecord& r, int32_t) {
        return r.simplifiedStrokeCount <= 0 && r.traditionalStrokeCount >= 3;
    });
    guidedOn(host, index,
             [&] { host.call([] { galleryShot("guided-without-simplified-form"); }); });
}

void renderWithSimplifiedForm(ScriptedHost& host) {
    const int32_t index =
        findRecord([](const CharacterRecord& r, int32_t) { return r.simplifiedStrokeCount > 0; });
    guidedOn(host, index, [&] {
        host.call([] { galleryShot("guided-simplified-form-traditional"); });
        host.click(84, 15).after(300).call(
            [] { galleryShot("guided-simplified-form-simplified"); });
    });
}

void renderSeveralReadings(ScriptedHost& host) {
    // Several readings in both fields if the data set has such a character, else in one.
    int32_t index = findRecord([](const CharacterRecord& r, int32_t) {
        return blanks(r.mandarin) >= 1 && blanks(r.cantonese) >= 1;
    });
    if (index < 0) {
        index = findRecord([](const CharacterRecord& r, int32_t) {
            return blanks(r.mandarin) + blanks(r.cantonese) >= 1;
        });
    }
    guidedOn(host, index, [&] { host.call([] { galleryShot("guided-several-readings"); }); });
}

void renderManyStrokes(ScriptedHost& host) {
    int32_t most = -1;
    int mostStrokes = 0;
    findRecord([&](const CharacterRecord& r, int32_t i) {
        if (r.traditionalStrokeCount > mostStrokes) {
            mostStrokes = r.traditionalStrokeCount;
            most = i;
        }
        return false;
    });
    guidedOn(host, most, [&] {
        host.call([] { galleryShot("guided-many-strokes"); });
        // Four strokes written with HILFE.
        for (int k = 0; k < 4; ++k) host.click(577, 15).after(2000);
        host.call([] { galleryShot("guided-many-strokes-helped"); });
    });
}

void renderTracedAndComplete(ScriptedHost& host) {
    const int32_t index = findRecord([](const CharacterRecord& r, int32_t) {
        return r.simplifiedStrokeCount <= 0 && r.traditionalStrokeCount >= 4;
    });
    guidedOn(host, index, [&] {
        readRecord(index);
        const int n = loadCharacterStrokes();
        for (int k = 0; k < n; ++k) {
            host.drag(strokeTracePath(strokeBuffer[k], kCanvasX, kCanvasY)).after(1500);
            if (k == 1) host.call([] { galleryShot("guided-two-strokes-traced"); });
        }
        host.call([] { galleryShot("guided-complete"); });
    });
}

}  // namespace

HANVELO_GALLERY_SCREEN("lesson-prompt", renderPrompt);
HANVELO_GALLERY_SCREEN("lesson-prompt-range-message", renderRangeMessage);
HANVELO_GALLERY_SCREEN("lesson-menu", renderMenus);
HANVELO_GALLERY_SCREEN("guided-without-simplified-form", renderWithoutSimplifiedForm);
HANVELO_GALLERY_SCREEN("guided-simplified-form", renderWithSimplifiedForm);
HANVELO_GALLERY_SCREEN("guided-several-readings", renderSeveralReadings);
HANVELO_GALLERY_SCREEN("guided-many-strokes", renderManyStrokes);
HANVELO_GALLERY_SCREEN("guided-traced", renderTracedAndComplete);
