// Mouse services: the pointer's show counter, button and position queries, click waits and the
// pointer speed, all polling the mouse driver of the host.
#pragma once

#include <cstdint>

// Resets the driver; writes the driver messages and returns false when no driver is present
// or the mouse has fewer than two buttons (the caller then ends with exit code 1).
bool checkMouseDriver();

void mouseShow();
void mouseHide();
int16_t mouseShowCounter();
// Back to the start state (show counter 0), for a new run or a new test.
void resetMouseServices();

bool mouseLeftDown();
bool mouseRightDown();
bool mouseAnyDown();
void mouseGetPosition(int16_t& x, int16_t& y);
void mouseSetPosition(int16_t x, int16_t y);
bool mouseInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

bool mouseLeftClicked();
bool mouseRightClicked();
bool mouseClicked();

// Waits for a click (returns 1) or a key (returns the low 8 bits of the last byte read).
int waitClickOrKey();

void setMickeyRatio(int horizontal, int vertical);
void setMouseSensitivity(int sensitivity);
