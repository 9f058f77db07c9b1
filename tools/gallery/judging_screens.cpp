// The building blocks of the writing exercises on a plain page: canvases with a character
// painted (finished, half done with a trace being drawn), a column of buttons, the
// sensitivity slider, and the notice for an unclear corner.
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/capture.h"
#include "evaluation/compare.h"
#include "gallery.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/button.h"
#include "widgets/slider.h"
#include "widgets/text.h"

namespace {

// The first character of the data set with six traditional strokes, loaded.
int16_t loadRichCharacter() {
    const int records = characterFileLength() / kCharacterRecordSize;
    int r = 0;
    while (r + 1 < records && readRecord(r) == 1 && currentRecord.traditionalStrokeCount != 6) ++r;
    readRecord(r);
    simplifiedMode = 0;
    return loadCharacterStrokes();
}

void renderCanvases(ScriptedHost& host) {
    whitePage("Schriftfeld"_cp);
    const int16_t count = loadRichCharacter();

    // Finished: every stroke painted, guide lines gone.
    CharacterCanvas done;
    done.moveTo(40, 80);
    done.setStrokeCount(count);
    done.show();
    for (int k = 0; k < count; ++k) done.animateNextStroke(0);
    done.removeGuideLines();

    // Half done, with the learner's trace of the next stroke on its way.
    CharacterCanvas half;
    half.moveTo(240, 80);
    half.setStrokeCount(count);
    half.show();
    for (int k = 0; k < count / 2; ++k) half.animateNextStroke(0);
    const StrokeRecord& next = strokeBuffer[half.strokesDone()];
    std::vector<ScriptedHost::Point> drag;
    const int n = pathPointCount(next);
    for (int i = 0; i + 1 < n; ++i)
        for (int s = 0; s < 4; ++s) {
            const int x = next.pathX[i] + (next.pathX[i + 1] - next.pathX[i]) * s / 4;
            const int y = next.pathY[i] + (next.pathY[i + 1] - next.pathY[i]) * s / 4;
            drag.emplace_back(240 + 2 * (x + 6) + 5, 80 + 2 * (y + 6) + 3);
        }
    host.at(host.nowUs() / 1000 + 1).drag(drag, 2);
    while (!mouseAnyDown()) {
    }
    for (std::size_t k = 0; k < drag.size() * 2 / 3 && mouseAnyDown();) {
        captureTracePoint(half);
        k = static_cast<std::size_t>(half.trace().size()) / 3;
    }

    // The first stroke being painted on a third canvas, a moment into its sweep.
    CharacterCanvas painting;
    painting.moveTo(440, 80);
    painting.setStrokeCount(count);
    painting.show();
    host.at(host.nowUs() / 1000 + 40).call([] { galleryShot("judging-canvases"); });
    while (mouseAnyDown()) {
    }
    painting.animateNextStroke(1);
}

void renderButtons(ScriptedHost& host) {
    whitePage("Schaltfl\u00e4chen"_cp);
    Button a("WIEDERHOLUNG");
    Button b("HILFE");
    Button c("\u00c4nderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp);
    Button d("ENDE");
    a.moveTo(40, 80);
    b.moveTo(40, 110);
    c.moveTo(40, 140);
    d.moveTo(40, 170);
    for (Button* button : {&a, &b, &c, &d}) button->show();
    // HILFE held down.
    host.at(host.nowUs() / 1000 + 1).moveTo(50, 120).press();
    host.after(20).call([] { galleryShot("judging-buttons"); }).after(10).release();
    host.after(10).moveTo(600, 400);
    while (!b.isClicked()) {
    }
}

void renderSlider(ScriptedHost& host) {
    whitePage("Maus-Empfindlichkeit"_cp);
    mouseSensitivity = 9;
    SensitivitySlider slider("\u00c4nderung der Maus-Empfindlichkeit"_cp, mouseSensitivity);
    slider.moveTo(40, 100);
    slider.show();
    SensitivitySlider low("\u00c4nderung der Maus-Empfindlichkeit"_cp, 1);
    low.moveTo(40, 140);
    low.show();
    // A click on the plus box takes the upper one from 9 to 10.
    host.at(host.nowUs() / 1000 + 1).click(92, 110).after(10).moveTo(600, 400);
    while (!slider.wasChanged()) {
    }
    galleryShot("judging-slider");
}

void renderAngleWarning(ScriptedHost& host) {
    whitePage("Winkel"_cp);
    CharacterCanvas canvas;
    canvas.moveTo(245, 150);
    canvas.setStrokeCount(1);
    canvas.show();
    // A right-angle stroke along the top and down the right, traced with its corner cut.
    StrokeRecord& s = strokeBuffer[0];
    clearStrokeRecord(s);
    const int px[] = {10, 15, 20, 25, 30, 30, 30, 30, 30};
    const int py[] = {10, 10, 10, 10, 10, 15, 20, 25, 30};
    for (int i = 0; i < 9; ++i) {
        s.pathX[i] = static_cast<uint8_t>(px[i] * 2 - 2);
        s.pathY[i] = static_cast<uint8_t>(py[i] * 2 - 2);
    }
    const int cx = 245 + 2 * 6, cy = 150 + 2 * 6;
    host.at(host.nowUs() / 1000 + 1)
        .drag({{cx + 36, cy + 37}, {cx + 96, cy + 37}, {cx + 117, cy + 58}, {cx + 117, cy + 117}},
              5);
    while (!mouseAnyDown()) {
    }
    while (mouseAnyDown()) captureTracePoint(canvas);
    StrokeMetrics m;
    uint16_t mask = 0;
    compareStroke(canvas, m);
    acceptStroke(canvas, m, mask);
    host.at(host.nowUs() / 1000 + 700).call([] { galleryShot("judging-angle-warning"); });
    showAngleWarning(210, 120, m.cornerFlags, mask);
}

}  // namespace

HANVELO_GALLERY_SCREEN("judging-canvases", renderCanvases);
HANVELO_GALLERY_SCREEN("judging-buttons", renderButtons);
HANVELO_GALLERY_SCREEN("judging-slider", renderSlider);
HANVELO_GALLERY_SCREEN("judging-angle-warning", renderAngleWarning);
