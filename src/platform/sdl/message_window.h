// A plain-text window for a message the program ends with, for when the desktop's own message
// box cannot be shown (SDL's X11 box needs the X server's core fonts, which a minimal system may
// lack). The text is drawn with the program's own 8 x 8 console font, so the window needs
// nothing from the desktop but a display.
#pragma once

#include <string_view>

// Shows text (code page 437, lines separated by '\n') in a window titled "HANVELO" and waits
// until the learner presses a key, clicks or closes the window. Returns false when no window
// can be opened (no display).
bool showMessageWindow(std::string_view cp437Text);
