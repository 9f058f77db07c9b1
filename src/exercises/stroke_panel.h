// The 76 x 76 panel that shows stroke bitmaps at their natural size, and the display of a
// romanization field with each tone mark above the vowel that carries it.
#pragma once

#include <cstdint>

#include "exercises/syllables.h"
#include "widgets/region.h"
#include "widgets/text.h"

class StrokePanel : public ScreenRegion {
  public:
    StrokePanel();
    void show() override;  // guide lines at 26 and 51, black frame
    void showFrameOnly();
    void drawStroke(int k);  // StrokeBuffer slot k, black, at inset
    void frameCell();
    void guideCell();

    int16_t inset = 8;
};

// The four tone marks that may end a reading: v / \\ -.
bool isToneMark(char c);

// The readings of a romanization field, one a line, numbered when there are several, each tone
// mark over the letter that carries it by the rule of the romanization (Pinyin for `mandarin`,
// Yale for `cantonese`).
void showRomanization(int x, int y, const char* text,
                      Romanization romanization);  // default font, lines 14 apart
void showRomanizationLarge(int x, int y, const char* text,
                           Romanization romanization);  // small font size 7 bold, 24 apart

// A meaning in the style at (x, y) in a list of lines lineHeight apart, a word of Pinyin in it
// shown with its tone marks over the letters that carry them (meaningText), clear of the line
// above.
void showMeaning(int x, int y, const char* meaning, const TextStyle& style, int lineHeight);
