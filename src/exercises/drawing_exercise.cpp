// Tracing without the stroke-order strip (the complete model stands beside the canvas) and
// writing from memory (only the readings and the meanings are shown). Both run the tracing loop
// of the writing exercises; what differs is drawn here.
#include "exercises/drawing_exercise.h"

#include "data/datafiles.h"
#include "exercises/exercise_common.h"
#include "exercises/stroke_panel.h"
#include "input/keys.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr TextStyle kLargeText{SMALL_FONT, 7, true};

class DrawingScreen : public TracingHooks {
  public:
    explicit DrawingScreen(bool withModel) : withModel_(withModel) { modelPanel_.moveTo(70, 145); }

    void hidePanels(int16_t) override { modelPanel_.hide(); }

    void drawPanels(int16_t count) override {
        if (!withModel_) return;
        modelPanel_.show();
        for (int k = 0; k < count; ++k) modelPanel_.drawStroke(k);
    }

    // The readings in the large display at fixed places, whatever their number, and the
    // meanings beside them with their header above.
    void drawTexts() override {
        setcolor(BLACK);
        drawText(10, 250, "MANDARINISCH", kLargeText);
        showRomanizationLarge(165, 250, currentRecord.mandarin, Romanization::Pinyin);
        drawText(10, 345, "KANTONESISCH", kLargeText);
        showRomanizationLarge(165, 345, currentRecord.cantonese, Romanization::Yale);
        setcolor(BLACK);
        const int entries = drawMeaningList(300, 280, 20, kLargeText);
        drawMeaningHeader(300, 250, entries, kLargeText);
    }

  private:
    bool withModel_;
    StrokePanel modelPanel_;
};

}  // namespace

void runDrawingExercise(DrawingMode mode) {
    const bool fromMemory = mode == DrawingMode::FromMemory;
    const KeyWait keys(InputWait::Escape, fromMemory ? "Zeichnen der Ideogramme ohne Vorlage"_cp
                                                     : "Nachzeichnen der Vorlage ohne Hilfen"_cp);
    DrawingScreen screen(!fromMemory);
    // From memory the script label moves under the canvas, as there is no model panel.
    const ScriptLabelPlace label =
        fromMemory ? ScriptLabelPlace{.traditionalX = 276, .simplifiedX = 280, .y = 225}
                   : ScriptLabelPlace{.traditionalX = 64, .simplifiedX = 68, .y = 225};
    const TracingLayout layout{
        .canvasX = 245,
        .canvasY = 70,
        .warningX = 250,
        .warningY = 120,
        .scriptLabel = label,
        .rewriteLessonNumber = false,
        // From memory the learner is tested on recall: no stroke is shown without HILFE.
        .hintAfterMisses = !fromMemory,
    };
    runTracingExercise(layout, screen);
}
