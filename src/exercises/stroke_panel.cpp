// The 76 x 76 stroke panel and the romanization display.
#include "exercises/stroke_panel.h"

#include <cstring>
#include <string>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "exercises/syllables.h"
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

// Selects the font of the tone marks: the small font at half its height. Over text of the
// small font below size 7 the marks shrink with it (widthOf7 sevenths of their width and height).
void selectMarkFont(int widthOf7 = 7) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(widthOf7, 7, widthOf7, 14);
}

// The sevenths of the marks' size over text of a style.
int markSizeFor(const TextStyle& style) {
    return style.font == SMALL_FONT && style.size < 7 ? style.size : 7;
}

// Twice the x of the middle of the ink of letter `index` of text drawn at x, in the style.
// A bold text is drawn once more one pixel to the right.
int twiceInkMiddle(const RomanizationStyle& style, int x, const char* text, int index) {
    selectReadingFont(style);
    const std::string prefix(text, static_cast<std::size_t>(index));
    const char letter[2] = {text[index], '\0'};
    int left = 0, top = 0, right = 0, bottom = 0;
    const int pen = x + textwidth(prefix.c_str());
    if (!textinkbox(letter, left, top, right, bottom)) return 2 * pen + textwidth(letter);
    return 2 * pen + left + right + (style.text.bold ? 1 : 0);
}

// x at which a tone mark is drawn for the middle of its ink to stand at x = middle2 / 2.
int markXOver(int middle2, const char* mark, int widthOf7 = 7) {
    selectMarkFont(widthOf7);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!textinkbox(mark, left, top, right, bottom)) return middle2 / 2;
    // Halves round down, the same way for every mark.
    const int twice = middle2 - left - right;
    return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

// x at which the tone mark is drawn over a reading drawn at readingX: the middle of the mark's
// ink over the middle of the letter that carries it. reading is the text as drawn (without a
// leading "*"). A reading without such a letter has its mark over its middle.
int toneMarkX(const RomanizationStyle& style, int readingX, const char* reading, const char* mark,
              Romanization romanization) {
    const int letter = toneLetterIndex(reading, romanization);
    int middle2 = 0;  // twice the x the mark's middle goes to
    if (letter >= 0) {
        middle2 = twiceInkMiddle(style, readingX, reading, letter);
    } else {
        selectReadingFont(style);
        middle2 = 2 * readingX + textwidth(reading);
    }
    return markXOver(middle2, mark);
}

int toneMarkY(const RomanizationStyle& style, int lineY, char mark) {
    if (style.text.bold) return mark == '-' ? lineY : lineY - 1;
    return mark == '-' ? lineY - 6 : lineY - 7;
}

void showReadings(const RomanizationStyle& style, int x, int y, const char* text,
                  Romanization romanization) {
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
        if (reading[0] == '*') {
            if (simplifiedMode != 1) continue;  // its line stays empty
            ++reading;
        }
        const int readingX = x + style.readingOffset;
        drawText(readingX, lineY, reading, style.text);

        if (mark[0] != ' ') {
            const int markX = toneMarkX(style, readingX, reading, mark, romanization);
            selectMarkFont();
            outtextxy(markX, toneMarkY(style, lineY, mark[0]), mark);
            selectReadingFont(style);
        }

        if (n > 1) {
            const char number[2] = {static_cast<char>('1' + i), '\0'};
            drawText(x, lineY, number, style.text);
        }
    }
    selectReadingFont(style);
    setusercharsize(1, 1, 1, 2);
}

// The top row of the ink of text in the current style, from the line's y (0 without ink).
int inkTop(const char* text) {
    int left = 0, top = 0, right = 0, bottom = 0;
    return textinkbox(text, left, top, right, bottom) ? top : 0;
}

// The bottom and top rows of a tone mark's ink, from the y it is drawn at.
int markInkBottom(const char* mark, int widthOf7) {
    selectMarkFont(widthOf7);
    int left = 0, top = 0, right = 0, bottom = 0;
    return textinkbox(mark, left, top, right, bottom) ? bottom : 0;
}
int markInkTop(const char* mark, int widthOf7) {
    selectMarkFont(widthOf7);
    return inkTop(mark);
}

// Where the line above leaves no room over the dot of an i, the mark takes the dot's place, as
// in print: the rows of the i's ink above the small letters' height are cleared (the lists
// stand on white).
void clearDotOfI(const TextStyle& style, int x, int lineY, const std::string& text,
                 std::size_t index, int smallLetterTop) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!textinkbox("i", left, top, right, bottom)) return;
    const int pen = x + textwidth(text.substr(0, index).c_str());
    for (int v = lineY + top; v < lineY + smallLetterTop; ++v) {
        for (int u = pen + left; u <= pen + right + (style.bold ? 1 : 0); ++u) {
            putpixel(u, v, WHITE);
        }
    }
}

}  // namespace

void showMeaning(int x, int y, const char* meaning, const TextStyle& style, int lineHeight) {
    const MeaningText shown = meaningText(meaning);
    drawText(x, y, shown.text.c_str(), style);
    const RomanizationStyle measure{style, 0, 0};
    settextstyle(style.font, HORIZ_DIR, style.size);
    int left = 0, top = 0, right = 0, descent = 0;
    textinkbox("gjpqy()", left, top, right, descent);
    const int lineAboveEnds = y - lineHeight + descent;  // the lowest row of the line above
    const int markSize = markSizeFor(style);
    for (const MeaningMark& m : shown.marks) {
        const char letter[2] = {shown.text[m.letter], '\0'};
        const char mark[2] = {m.mark, '\0'};
        settextstyle(style.font, HORIZ_DIR, style.size);
        const int letterTop = inkTop(letter);
        // The lowest row of the mark two rows above the top of its letter, one row clear of
        // the line above at least.
        const int markBottom = markInkBottom(mark, markSize);
        int markY = y + letterTop - 2 - markBottom;
        if (letter[0] == 'i' && markY + markInkTop(mark, markSize) < lineAboveEnds + 2) {
            settextstyle(style.font, HORIZ_DIR, style.size);
            const int smallLetterTop = inkTop("x");
            clearDotOfI(style, x, y, shown.text, m.letter, smallLetterTop);
            markY = y + smallLetterTop - 2 - markBottom;
        }
        const int middle2 =
            twiceInkMiddle(measure, x, shown.text.c_str(), static_cast<int>(m.letter));
        const int markX = markXOver(middle2, mark, markSize);
        selectMarkFont(markSize);
        outtextxy(markX, markY, mark);
    }
    settextstyle(style.font, HORIZ_DIR, style.size);
}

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

void showRomanization(int x, int y, const char* text, Romanization romanization) {
    showReadings(kPlain, x, y, text, romanization);
}

void showRomanizationLarge(int x, int y, const char* text, Romanization romanization) {
    showReadings(kLarge, x, y, text, romanization);
}
