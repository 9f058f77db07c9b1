// The guided tracing exercise: the character is written on the canvas with the complete model
// beside it and every stroke on its own in the stroke-order strip below.
#include "exercises/guided.h"

#include <algorithm>
#include <cstring>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_common.h"
#include "exercises/stroke_panel.h"
#include "input/keys.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

constexpr int kThumbnails = kStrokeSlots;  // one for every slot of the StrokeBuffer
constexpr int kFirstPage = 24;             // thumbnails on the strip's first page
constexpr int kPerRow = 8;

int countBlanks(const char* field, int size) {
    int blanks = 0;
    for (int i = 0; i < size && field[i] != '\0'; ++i) blanks += field[i] == ' ';
    return blanks;
}

class GuidedScreen : public TracingHooks {
  public:
    GuidedScreen() { modelPanel.moveTo(70, 145); }

    void hidePanels(int16_t oldCount) override {
        for (int k = 0; k < std::min<int>(oldCount, kThumbnails); ++k) thumbnails[k].hide();
        modelPanel.hide();
    }

    void drawHeading(int16_t count) override {
        if (count >= 2 && count <= 16) {
            setcolor(BLACK);
            drawText(20, 290, "Strichfolge:", {SMALL_FONT, 6, true});
        }
    }

    void drawPanels(int16_t count) override {
        modelPanel.show();
        layOutStrip(count);
        if (count >= 2) {
            for (int k = 0; k < std::min<int>(count, kFirstPage); ++k) showThumbnail(k);
        }
        for (int k = 0; k < count; ++k) modelPanel.drawStroke(k);
    }

    void drawTexts() override {
        drawPronunciation();
        setcolor(BLACK);
        const int entries = drawMeaningList(400, 100, 14, kDefaultText);
        drawMeaningHeader(400, 80, entries, kDefaultText);
    }

    // The second page of the strip: once 24 strokes are done, the first 24 thumbnails give way
    // to the remaining ones.
    void strokesDoneChanged(int16_t strokesDone, int16_t count) override {
        if (strokesDone != kFirstPage) return;
        for (int k = 0; k < kFirstPage; ++k) thumbnails[k].hide();
        for (int k = kFirstPage; k < std::min<int>(count, kThumbnails); ++k) showThumbnail(k);
    }

  private:
    // Thumbnail k + 1 of the strip: up to 16 strokes fill two rows from y = 323, 17 to 24
    // strokes three rows from y = 243; strokes 25 to 32 form the second page in the first row.
    void layOutStrip(int16_t count) {
        const int d = count <= 16 ? 80 : 0;
        for (int k = 0; k < kThumbnails; ++k) {
            const int slot = k < kFirstPage ? k : k - kFirstPage;
            const int row = k < kFirstPage ? slot / kPerRow : 0;
            thumbnails[k].moveTo(static_cast<int16_t>(2 + 80 * (slot % kPerRow)),
                                 static_cast<int16_t>(243 + 80 * row + d));
        }
    }

    void showThumbnail(int k) {
        thumbnails[k].show();
        thumbnails[k].drawStroke(k);
    }

    void drawPronunciation() {
        const int s =
            countBlanks(currentRecord.cantonese, sizeof currentRecord.cantonese) == 0 ? 15 : 0;
        const int mandarinBlanks =
            countBlanks(currentRecord.mandarin, sizeof currentRecord.mandarin);
        const int y = s + (mandarinBlanks == 0 ? 65 : mandarinBlanks == 1 ? 50 : 35);
        setcolor(BLACK);
        drawText(10, y, "MANDARINISCH", kDefaultText);
        showRomanization(120, y, currentRecord.mandarin, Romanization::Pinyin);
        drawText(10, s + 95, "KANTONESISCH", kDefaultText);
        showRomanization(120, s + 95, currentRecord.cantonese, Romanization::Yale);
    }

    StrokePanel modelPanel;
    StrokePanel thumbnails[kThumbnails];
};

}  // namespace

void runGuidedTracing() {
    const KeyWait keys(InputWait::Escape, "Nachzeichnen der Vorlage mit Hilfen zur Strichfolge"_cp);
    GuidedScreen screen;
    const TracingLayout layout{
        .canvasX = 205,
        .canvasY = 70,
        .warningX = 210,
        .warningY = 120,
        .scriptLabel = {.traditionalX = 64, .simplifiedX = 68, .y = 225},
        .rewriteLessonNumber = true,
        .hintAfterMisses = true,
    };
    runTracingExercise(layout, screen);
}
