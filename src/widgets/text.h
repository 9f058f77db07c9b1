// Bold and wide text drawn by repeated one-pixel offsets, and the line input typed straight
// onto the graphics screen at the current position. Texts are code page 437.
#pragma once

void outTextBold(int x, int y, const char* text);
void outTextWide(int x, int y, const char* text);
void outTextBoldHere(const char* text);
// Reads a line into buffer (at least 40 bytes, at most 39 characters). Returns 0 after Enter,
// 1 after Esc.
int inputLine(char* buffer);
