// Gallery screens of the graphics kit: the font sheets.
//   font-sheet          every letter of the 8 x 8 font, the small font at sizes 4 to 7
//   font-sheet-large    the small font at size 9 and at the user size of the tone marks
//   font-sheet-triplex  the triplex font
//   font-sheet-lines    the title screen's texts at their places, the longest page lines and
//                       the longest button label
#include <cstdio>
#include <initializer_list>

#include "gallery.h"
#include "hanvelo_version.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"

namespace {

const char* const kAlphabetUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ÄÖÜ"_cp;
const char* const kAlphabetLower = "abcdefghijklmnopqrstuvwxyz äöüß"_cp;
const char* const kDigitsAndSigns = "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"_cp;
const char* const kAccented = "éèêëáàâåíìîïóòôúùûÿñç ÉÅÑÇ"_cp;
const char* const kGermanWords = "Grüße: Ärger, Öl, Übung, Fähre, Köln, Straße, daß"_cp;
// The same sets in shorter rows, for the large sizes.
const std::initializer_list<const char*> kShortRows = {"ABCDEFGHIJKLMN"_cp,
                                                       "OPQRSTUVWXYZ ÄÖÜ"_cp,
                                                       "abcdefghijklmnopq"_cp,
                                                       "rstuvwxyz äöüß"_cp,
                                                       "0123456789 !\"#$%&'()*+,-./"_cp,
                                                       ":;<=>?@[\\]^_`{|}~"_cp,
                                                       "éèêëáàâåíìîïóò"_cp,
                                                       "ôúùûÿñç ÉÅÑÇ"_cp};

void clearWhite() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    setcolor(BLACK);
}

// A caption in light red in the 8 x 8 font; the text style is left at the 8 x 8 font.
void caption(int x, int y, const char* text) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(LIGHTRED);
    outtextxy(x, y, text);
    setcolor(BLACK);
}

// The rows of text in the current style from y on; returns the y below them.
int rows(int x, int y, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        outtextxy(x, y, t);
        y += textheight(t) * 3 / 2 + 4;
    }
    return y;
}

void renderGlyphSheet() {
    clearWhite();
    caption(4, 2, "8 x 8, size 1: code page 437, 32 ... 255");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    char row[33] = {};
    for (int line = 0; line < 7; ++line) {
        for (int i = 0; i < 32; ++i) row[i] = static_cast<char>(32 + line * 32 + i);
        outtextxy(4, 14 + line * 10, row);
    }
    caption(300, 14, "8 x 8 German:");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    rows(300, 26, {kAlphabetUpper, kAlphabetLower});
    outtextxy(4, 88, kGermanWords);
    int y = 104;
    for (int size : {4, 5, 6, 7}) {
        char label[32];
        std::snprintf(label, sizeof label, "small %d", size);
        caption(4, y, label);
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        y = rows(80, y, {kAlphabetUpper, kAlphabetLower, kDigitsAndSigns, kAccented});
    }
    galleryShot("font-sheet");
}

void renderLargeSheet() {
    clearWhite();
    caption(4, 2, "small 9");
    settextstyle(SMALL_FONT, HORIZ_DIR, 9);
    int y = rows(4, 14, kShortRows);
    caption(4, y, "small, user size 1/1 x 1/2 (tone marks)");
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(1, 1, 1, 2);
    y = rows(4, y + 12, {kAlphabetUpper, kAlphabetLower, "- / v \\"_cp});
    caption(4, y, "German words, small 4, 6, 9");
    y += 12;
    for (int size : {4, 6}) {
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        y = rows(4, y, {kGermanWords});
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 9);
    rows(4, y, {"Grüße: Ärger, Öl, Übung, Straße"_cp});
    galleryShot("font-sheet-large");
}

void renderTriplexSheet() {
    clearWhite();
    caption(4, 2, "triplex 4");
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    const int y = rows(4, 14, kShortRows);
    rows(4, y, {"Ärger, Öl, Übung, Straße"_cp});
    galleryShot("font-sheet-triplex");
}

// Bold as the screens draw headings: the text four times at one-pixel offsets.
void bold(int x, int y, const char* text) {
    outtextxy(x, y, text);
    outtextxy(x + 1, y, text);
    outtextxy(x + 1, y + 1, text);
    outtextxy(x, y + 1, text);
}

void centredBold(int y, const char* text) {
    bold(320 - textwidth(text) / 2, y, text);
}

void renderLineSheet() {
    clearWhite();
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(0, 0, 639, 5);
    bar(0, 0, 5, 479);
    bar(634, 0, 639, 479);
    bar(0, 474, 639, 479);
    setcolor(BLACK);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    centredBold(174, "HANVELO");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    const char* subtitle = "Herkömmliche und vereinfachte Ideogramme"_cp;
    outtextxy(320 - textwidth(subtitle) / 2, 215, subtitle);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    centredBold(222, "Version " HANVELO_VERSION);
    bold(40, 285, "Durch Drücken der folgenden Zahlentasten erhalten Sie:"_cp);
    bold(40, 306, "    1 Anleitungen zum Gebrauch"_cp);
    bold(40, 327, "    2 Wichtige technische Hinweise"_cp);
    bold(40, 390, "Esc: Programm beenden"_cp);
    bold(40, 411, "Drücken der Eingabetaste führt zum Beginn der Lektionen"_cp);
    // The longest lines of the information pages, at their left margin, above the title.
    bold(10, 12, "Jahrhunderte alte Regeln, die in 90% aller Fälle die Strichfolge"_cp);
    bold(10, 28, "die nächste freie Nummer. Mißlingt das Speichern, ertönt der Warnton."_cp);
    bold(10, 44, "Geschichte als Kunst angesehen wurde, nicht als bloßes Können."_cp);
    bold(10, 60, "in dem Ordner, den die Umgebungsvariable HANVELO_PRINT_DIR nennt,"_cp);
    bold(10, 76, "Programmparameter N gestartet werden: Geben Sie dazu im Terminal"_cp);
    // The right limit of the page lines.
    setcolor(LIGHTBLUE);
    line(633, 8, 633, 92);
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(10, 110, "Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(480, 440, 620, 462);
    outtextxy(484, 445, " WINKEL IST UNDEUTLICH");
    galleryShot("font-sheet-lines");
}

void renderFontSheets(ScriptedHost& /*host*/) {
    renderGlyphSheet();
    renderLargeSheet();
    renderTriplexSheet();
    renderLineSheet();
}

}  // namespace

HANVELO_GALLERY_SCREEN("font-sheet", renderFontSheets);
