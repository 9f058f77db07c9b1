// The 76 x 76 stroke panel and the romanization display.
#include "exercises/stroke_panel.h"

#include <cstring>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

constexpr int kPanelSpan = 75;  // x2 - x1 and y2 - y1
constexpr int kFirstGuide = 26;
constexpr int kSecondGuide = 51;

// A romanization field holds at most 24 characters; readings beyond the fifth are not shown.
constexpr int kFieldLength = 24;
constexpr int kMaxReadings = 5;

// The sizes of one of the two displays.
struct RomanizationStyle {
    TextStyle text;
    int readingOffset;  // x of the reading, from the block's x
    int lineHeight;
};

constexpr RomanizationStyle kPlain{kDefaultText, 16, 14};
constexpr RomanizationStyle kLarge{{SMALL_FONT, 7, true}, 24, 24};

void selectReadingFont(const RomanizationStyle& style) {
    settextstyle(style.text.font, HORIZ_DIR, style.text.size);
}

// x of the tone mark above a reading drawn with its block at x. reading is the text without
// its mark, a leading "*" included; the reading's font is selected.
int toneMarkX(const RomanizationStyle& style, int x, const char* reading, int shift) {
    if (style.text.bold) return x + 20 + textwidth(reading) / 2 + shift;
    return x + 14 + 4 * static_cast<int>(std::strlen(reading)) + shift;
}

int toneMarkY(const RomanizationStyle& style, int lineY, char mark) {
    if (style.text.bold) return mark == '-' ? lineY : lineY - 1;
    return mark == '-' ? lineY - 6 : lineY - 7;
}

void showReadings(const RomanizationStyle& style, int x, int y, const char* text) {
    // Work copy with every blank turned into the end of a reading.
    char work[kFieldLength + 1] = {};
    for (int i = 0; i < kFieldLength && text[i] != '\0'; ++i) work[i] = text[i];
    char* readings[kMaxReadings] = {work};
    int n = 1;
    for (int i = 0; work[i] != '\0'; ++i) {
        if (work[i] != ' ') continue;
        work[i] = '\0';
        if (n == kMaxReadings) break;
        readings[n++] = work + i + 1;
    }

    for (int i = 0; i < n; ++i) {
        const int lineY = y + i * style.lineHeight;
        char* reading = readings[i];
        const std::size_t length = std::strlen(reading);
        char mark[2] = {' ', '\0'};
        if (length > 0 && isToneMark(reading[length - 1])) {
            mark[0] = reading[length - 1];
            reading[length - 1] = '\0';
        }
        selectReadingFont(style);
        const bool simplifiedOnly = reading[0] == '*';
        int shift = 0;
        if (simplifiedOnly) {
            if (simplifiedMode != 1) continue;  // its line stays empty
            shift = -(textwidth("*") / 2);
        }
        drawText(x + style.readingOffset, lineY, simplifiedOnly ? reading + 1 : reading,
                 style.text);

        const int markX = toneMarkX(style, x, reading, shift);
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(1, 1, 1, 2);
        outtextxy(markX, toneMarkY(style, lineY, mark[0]), mark);
        selectReadingFont(style);

        if (n > 1) {
            const char number[2] = {static_cast<char>('1' + i), '\0'};
            drawText(x, lineY, number, style.text);
        }
    }
    selectReadingFont(style);
    setusercharsize(1, 1, 1, 2);
}

}  // namespace

bool isToneMark(char c) {
    return c == 'v' || c == '-' || c == '/' || c == '\\';
}

StrokePanel::StrokePanel() : ScreenRegion(0, 0, kPanelSpan, kPanelSpan) {}

void StrokePanel::show() {
    mouseHide();
    saveBackground();
    setcolor(LIGHTGRAY);
    line(x1, y1 + kFirstGuide, x1 + kPanelSpan, y1 + kFirstGuide);
    line(x1, y1 + kSecondGuide, x1 + kPanelSpan, y1 + kSecondGuide);
    line(x1 + kFirstGuide, y1, x1 + kFirstGuide, y1 + kPanelSpan);
    line(x1 + kSecondGuide, y1, x1 + kSecondGuide, y1 + kPanelSpan);
    setcolor(BLACK);
    rectangle(x1, y1, x1 + kPanelSpan, y1 + kPanelSpan);
    visible = 1;
    mouseShow();
}

void StrokePanel::showFrameOnly() {
    mouseHide();
    saveBackground();
    setcolor(BLACK);
    rectangle(x1, y1, x1 + kPanelSpan, y1 + kPanelSpan);
    visible = 1;
    mouseShow();
}

void StrokePanel::drawStroke(int k) {
    drawStrokeBitmap(k, x1 + inset, y1 + inset, BLACK);
}

void StrokePanel::frameCell() {
    mouseHide();
    setcolor(BLACK);
    rectangle(x1, y1, x1 + kPanelSpan, y1 + kPanelSpan);
    mouseShow();
}

void StrokePanel::guideCell() {
    auto greyUnlessBlack = [](int x, int y) {
        if (getpixel(x, y) != BLACK) putpixel(x, y, LIGHTGRAY);
    };
    mouseHide();
    for (int u = x1 + 1; u <= x1 + kPanelSpan - 1; ++u) {
        greyUnlessBlack(u, y1 + kFirstGuide);
        greyUnlessBlack(u, y1 + kSecondGuide);
    }
    for (int v = y1 + 1; v <= y1 + kPanelSpan - 1; ++v) {
        greyUnlessBlack(x1 + kFirstGuide, v);
        greyUnlessBlack(x1 + kSecondGuide, v);
    }
    mouseShow();
}

void showRomanization(int x, int y, const char* text) {
    showReadings(kPlain, x, y, text);
}

void showRomanizationLarge(int x, int y, const char* text) {
    showReadings(kLarge, x, y, text);
}
