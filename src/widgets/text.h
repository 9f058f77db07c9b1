// Texts in a style, bold and wide text drawn by repeated one-pixel offsets, and the line input
// typed straight onto the graphics screen at the current position. Texts are code page 437.
#pragma once

#include "platform/graphics/graphics.h"

// The font, size and stroke of a text: plain outtextxy or outTextBold.
struct TextStyle {
    int font;
    int size;
    bool bold;
};
constexpr TextStyle kDefaultText{DEFAULT_FONT, 1, false};

// Selects the style's font and draws the text at (x, y).
void drawText(int x, int y, const char* text, const TextStyle& style);

void outTextBold(int x, int y, const char* text);
void outTextWide(int x, int y, const char* text);
void outTextBoldHere(const char* text);
// Reads a line into buffer (at least 40 bytes, at most 39 characters). Returns 0 after Enter,
// 1 after Esc.
int inputLine(char* buffer);
