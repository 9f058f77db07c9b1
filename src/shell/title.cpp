// The title screen: the white page with its light-red frame and texts, 中, 文 and 字 written
// stroke by stroke, the success chime and a start-up tune, over and over until a key is pressed.
// Every wait first tests for a key; once one is waiting, the pass runs its remaining drawing
// without waits, animation, chime or tune, and the key ends the screen.
#include "shell/title.h"

#include <cstdint>

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "hanvelo_version.h"
#include "input/keys.h"
#include "input/tones.h"
#include "music/tunes.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

struct TitleCharacter {
    int16_t x, y;    // the canvas's top-left corner
    int32_t offset;  // first stroke record in the traditional stroke file
    int16_t strokes;
};

constexpr TitleCharacter kCharacters[3] = {
    {88, 17, 16 * 592, 4},     // 中
    {244, 17, 1057 * 592, 4},  // 文
    {400, 17, 628 * 592, 6},   // 字
};

constexpr int kTitleCentre = 320;
constexpr int kMenuX = 40;

void waitUnlessKey(int ms) {
    if (!keyWaiting()) delayMs(ms);
}

void waitUnlessKey(int times, int ms) {
    for (int i = 0; i < times; ++i) waitUnlessKey(ms);
}

int centredX(const char* text) {
    return kTitleCentre - textwidth(text) / 2;
}

void drawPage() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(0, 0, 639, 5);
    bar(0, 0, 5, 479);
    bar(634, 0, 639, 479);
    bar(0, 474, 639, 479);
}

void drawTexts() {
    setcolor(BLACK);

    const char* title = "HANVELO"_cp;
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outTextBold(centredX(title), 174, title);

    const char* subtitle = "Herkömmliche und vereinfachte Ideogramme"_cp;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(centredX(subtitle), 215, subtitle);

    const char* version = "Version " HANVELO_VERSION ""_cp;
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outTextBold(centredX(version), 222, version);

    outTextBold(kMenuX, 285, "Durch Drücken der folgenden Zahlentasten erhalten Sie:"_cp);
    outTextBold(kMenuX, 306, "    1 Anleitungen zum Gebrauch"_cp);
    outTextBold(kMenuX, 327, "    2 Wichtige technische Hinweise"_cp);
    outTextBold(kMenuX, 390, "Esc: Programm beenden"_cp);
    outTextBold(kMenuX, 411, "Drücken der Eingabetaste führt zum Beginn der Lektionen"_cp);
}

// One pass of the screen, from the blank page to the pause after the tune.
void onePass(CharacterCanvas (&canvases)[3], bool musicOn) {
    drawPage();
    drawTexts();

    // On the first pass show draws the hidden canvases; later, moveTo hides and shows the
    // still visible ones at the same corner, which draws a fresh grid and frame.
    for (int i = 0; i < 3; ++i) {
        canvases[i].setStrokeCount(kCharacters[i].strokes);
        canvases[i].moveTo(kCharacters[i].x, kCharacters[i].y);
        canvases[i].show();
    }
    waitUnlessKey(2, 375);

    for (int i = 0; i < 3; ++i) {
        loadStrokeRecords(TraditionalStrokeFile, kCharacters[i].offset, kCharacters[i].strokes);
        for (int s = 0; s < kCharacters[i].strokes && !keyWaiting(); ++s) {
            delayMs(200);
            canvases[i].animateNextStroke(4);
        }
        waitUnlessKey(500);
    }

    for (CharacterCanvas& canvas : canvases) {
        canvas.removeGuideLines();
        canvas.removeFrame();
    }

    if (!keyWaiting()) successChime();
    waitUnlessKey(6, 500);

    if (musicOn) {
        if (!keyWaiting()) playNextStartupTune();
    } else {
        waitUnlessKey(14, 500);
    }
    waitUnlessKey(2, 500);
}

}  // namespace

KeyCode titleScreen(bool musicOn) {
    const KeyWait keys(InputWait::TitleKeys,
                       "Titelbild: 1 Einführung, 2 Hinweise, Eingabetaste Lektionen, Esc Ende"_cp);
    CharacterCanvas canvases[3];
    flushKeys();
    do {
        onePass(canvases, musicOn);
    } while (!keyWaiting());
    return readKeyCode();
}

std::span<const StrokeRun> titleStrokeRuns() {
    static const StrokeRun runs[] = {
        {kCharacters[0].offset / kStrokeRecordSize, kCharacters[0].strokes},
        {kCharacters[1].offset / kStrokeRecordSize, kCharacters[1].strokes},
        {kCharacters[2].offset / kStrokeRecordSize, kCharacters[2].strokes},
    };
    return runs;
}
