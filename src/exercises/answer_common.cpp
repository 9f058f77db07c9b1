// The praise and the passing notice of the exercises of answers.
#include "exercises/answer_common.h"

#include <algorithm>

#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics/graphics.h"
#include "widgets/region.h"
#include "widgets/text.h"

void drawPraise(int x, int y) {
    setcolor(BLACK);
    drawText(x, y, "SEHR GUT", {SMALL_FONT, 6, true});
    outTextWide(x + textwidth("SEHR GUT"), y, "!");
}

void flashNotice(int x, int y, const char* text, const TextStyle& style, int colour, int ms) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    // The text's cell with room for descenders, one pixel more each way for the bold copies.
    const int right = std::min(x + textwidth(text) + 1, kScreenWidth - 1);
    const int bottom = std::min(y + textheight(text) * 3 / 2 + 1, kScreenHeight - 1);
    ScreenRegion under(static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(right), static_cast<int16_t>(bottom));
    under.show();
    mouseHide();
    setcolor(colour);
    drawText(x, y, text, style);
    setcolor(BLACK);
    mouseShow();
    delayMs(ms);
    under.hide();
}
