#include "widgets/text.h"

#include "input/keys.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"

void drawText(int x, int y, const char* text, const TextStyle& style) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    if (style.bold) {
        outTextBold(x, y, text);
    } else {
        outtextxy(x, y, text);
    }
}

void outTextBold(int x, int y, const char* text) {
    outtextxy(x, y, text);
    outtextxy(x + 1, y, text);
    outtextxy(x, y + 1, text);
    outtextxy(x + 1, y + 1, text);
}

void outTextWide(int x, int y, const char* text) {
    outtextxy(x, y + 1, text);
    outtextxy(x + 1, y + 1, text);
}

void outTextBoldHere(const char* text) {
    const int x = getx();
    const int y = gety();
    outtextxy(x, y, text);
    outtextxy(x + 1, y, text);
    outtextxy(x + 1, y + 1, text);
    outtextxy(x, y + 1, text);
    moveto(x + textwidth(text), y);
}

namespace {
constexpr int kMaxLineLength = 39;

// The navigation keys of the numeric keypad give the digit printed on them; 0 for any other
// extended key.
int keypadDigit(int scanCode) {
    switch (scanCode) {
        case 71:
            return '7';
        case 72:
            return '8';
        case 73:
            return '9';
        case 75:
            return '4';
        case 76:
            return '5';
        case 77:
            return '6';
        case 79:
            return '1';
        case 80:
            return '2';
        case 81:
            return '3';
        case 82:
            return '0';
        default:
            return 0;
    }
}
}  // namespace

// Every typed character takes one cell of the width and height of "4", whatever its own
// width; the characters are drawn bold at the current position.
int inputLine(char* buffer) {
    const int x0 = getx();
    const int y0 = gety();
    const int w = textwidth("4");
    const int h = textheight("4");
    int i = 0;
    buffer[0] = '\0';
    // A line is being typed: a host without a keyboard offers the keys for it.
    const InputWait wait = keyWaitNow();
    const bool line = wait == InputWait::Number || wait == InputWait::Text;
    KeyWait typing(line ? wait : InputWait::Text, keyWaitPrompt());
    mouseHide();
    for (;;) {
        int c = readKeyByte();
        if (c == 0) {
            // Function keys, cursor keys off the keypad, Del and the like type nothing.
            c = keypadDigit(readKeyByte());
            if (c == 0) continue;
        } else if (c == 8) {
            if (i > 0) --i;
            moveto(x0 + i * w, y0);
            const char erased[2] = {buffer[i], '\0'};
            buffer[i] = '\0';
            setcolor(WHITE);
            outTextBoldHere(erased);
            setcolor(BLACK);
            moveto(x0 + i * w, y0);
            continue;
        } else if (c == 13 || c == 27) {
            buffer[i] = '\0';
            moveto(w, y0 + h);
            mouseShow();
            return c == 13 ? 0 : 1;
        }
        if (i < kMaxLineLength) {
            buffer[i] = static_cast<char>(c);
            const char typed[2] = {buffer[i], '\0'};
            moveto(x0 + i * w, y0);
            outTextBoldHere(typed);
            ++i;
            buffer[i] = '\0';
        }
    }
}
