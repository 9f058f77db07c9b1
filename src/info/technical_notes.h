// The four pages of technical notes: keeping the mouse clean, a mouse for small children,
// running the program in its window, and printing the screen.
#pragma once

void showTechnicalNotes();

// The pages one by one, each on a cleared screen. (ox, oy) is the origin of the drawing of the
// mouse ball and its rollers.
void showMouseCarePage(int ox, int oy);
void drawDirtyRollers(int ox, int oy);
void showChildrenPage();
void showWindowsPage();  // running the program in its window
void showScreenPrintPage();
