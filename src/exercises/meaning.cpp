// The meaning exercise: a character of the lesson is shown small beside six meaning lists, one
// of them its own; the learner clicks the box of the right one. A right click reveals the
// readings, a wrong one may be followed by as many tries as wanted.
#include "exercises/meaning.h"

#include <algorithm>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/answer_common.h"
#include "exercises/exercise_common.h"
#include "exercises/stroke_panel.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/region.h"

namespace {

// Two records that must not be offered together in simplified mode.
constexpr int16_t kExclusiveRecordA = 239;
constexpr int16_t kExclusiveRecordB = 275;

bool acceptable(const int16_t (&choices)[kMeaningChoices]) {
    for (int a = 0; a < kMeaningChoices; ++a) {
        for (int b = a + 1; b < kMeaningChoices; ++b) {
            if (choices[a] == choices[b]) return false;
        }
    }
    if (simplifiedMode != 1) return true;
    const auto holds = [&](int16_t record) {
        return std::find(std::begin(choices), std::end(choices), record) != std::end(choices);
    };
    return !(holds(kExclusiveRecordA) && holds(kExclusiveRecordB));
}

// A file too small for six different records: each record once, in random places after the
// right one's, and the places left over empty.
void pickFromSmallFile(int16_t (&choices)[kMeaningChoices], int16_t& rightChoice) {
    std::fill(std::begin(choices), std::end(choices), int16_t{-1});
    rightChoice = static_cast<int16_t>(randomBelow(kMeaningChoices));
    const auto shown = static_cast<int16_t>(currentRecordIndex);
    choices[rightChoice] = shown;
    int16_t pool[kMeaningChoices];
    int left = 0;
    for (int16_t r = 0; r < recordCount; ++r) {
        if (r != shown) pool[left++] = r;
    }
    for (int m = 0; m < kMeaningChoices && left > 0; ++m) {
        if (m == rightChoice) continue;
        const int pick = randomBelow(left);
        choices[m] = pool[pick];
        pool[pick] = pool[--left];
    }
}

}  // namespace

void pickChoices(int16_t (&choices)[kMeaningChoices], int16_t& rightChoice) {
    if (recordCount < kMeaningChoices) {
        pickFromSmallFile(choices, rightChoice);
        return;
    }
    do {
        std::fill(std::begin(choices), std::end(choices), int16_t{-1});
        rightChoice = static_cast<int16_t>(randomBelow(kMeaningChoices));
        choices[rightChoice] = static_cast<int16_t>(currentRecordIndex);
        for (int16_t& choice : choices) {
            if (choice == -1) choice = static_cast<int16_t>(randomBelow(recordCount));
        }
    } while (!acceptable(choices));
}

namespace {

class MeaningScreen {
  public:
    void run();

  private:
    void load(const NavigationClicks& clicks);
    void rightClicked();
    void wrongClicked();

    ExerciseButtons buttons_{false, false};
    StrokePanel modelPanel_;
    Panel boxes_[kMeaningChoices];
    int16_t choices_[kMeaningChoices] = {-1, -1, -1, -1, -1, -1};
    int16_t rightChoice_ = 0;
    bool firstPass_ = true;
};

void MeaningScreen::run() {
    const KeyWait keys(InputWait::Escape,
                       "Bedeutung: das Feld der passenden Bedeutungen antippen"_cp);
    beginLessonExercise();
    // The first character is any of the lesson's records in the file.
    const int32_t inLesson =
        std::min<int32_t>(kRecordsPerLesson, int32_t{recordCount} - lessonFirstRecord);
    currentRecordIndex = lessonFirstRecord + (inLesson >= 1 ? randomBelow(inLesson) : 0);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    buttons_.showRow();
    modelPanel_.moveTo(30, 50);
    mouseShow();
    for (;;) {
        const NavigationClicks clicks = buttons_.readNavigation();
        if (clicks.any() || firstPass_) load(clicks);

        for (int m = 0; m < kMeaningChoices; ++m) {
            if (!boxes_[m].isClicked()) continue;
            if (m == rightChoice_) {
                rightClicked();
            } else {
                wrongClicked();
            }
        }

        if (exitKeyIsEsc(buttons_.end.isClicked(), false)) break;
    }
    mouseHide();
    flushKeys();
}

void MeaningScreen::load(const NavigationClicks& clicks) {
    applyNavigation(clicks, firstPass_);
    const int16_t count = readShownCharacter();
    modelPanel_.hide();
    setfillstyle(SOLID_FILL, WHITE);
    for (Panel& box : boxes_) box.hide();
    clearExerciseArea();
    modelPanel_.showFrameOnly();
    for (int k = 0; k < count; ++k) modelPanel_.drawStroke(k);
    buttons_.showScriptSwitch({.traditionalX = 24, .simplifiedX = 28, .y = 130});
    drawLessonHeading();

    pickChoices(choices_, rightChoice_);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 3; ++r) {
            const int m = 3 * c + r;
            // A place left empty (a file of fewer than six records) has no box.
            if (choices_[m] < 0) continue;
            boxes_[m].moveTo(static_cast<int16_t>(150 + 245 * c),
                             static_cast<int16_t>(90 + 120 * r));
            boxes_[m].show();
            readRecord(choices_[m]);
            setcolor(BLACK);
            drawMeaningList(150 + 245 * c, 120 + 120 * r, 14, kDefaultText);
        }
    }
    mouseShow();
    // The shown character's record is the current one again, for its readings.
    readRecord(currentRecordIndex);
}

void MeaningScreen::rightClicked() {
    successChime();
    mouseHide();
    setcolor(BLACK);
    drawText(30, 150, "MANDARINISCH", kDefaultText);
    showRomanization(35, 170, currentRecord.mandarin, Romanization::Pinyin);
    drawText(30, 250, "KANTONESISCH", kDefaultText);
    showRomanization(35, 270, currentRecord.cantonese, Romanization::Yale);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 350, 145, 375);
    drawPraise(25, 350);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    mouseShow();
}

void MeaningScreen::wrongClicked() {
    warningTone();
    mouseHide();
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 350, 145, 375);
    mouseShow();
    flashNotice(5, 350, "NOCHMAL VERSUCHEN", {SMALL_FONT, 5, true}, LIGHTRED, 1000);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    mouseHide();
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 350, 145, 375);
    mouseShow();
}

}  // namespace

void runMeaningExercise() {
    MeaningScreen screen;
    screen.run();
}
