// The texts that answer the learner in the exercises of answers (pronunciation, meanings): the
// praise for a right answer and the notice shown for a while after a wrong one.
#pragma once

#include "exercises/exercise_common.h"

// "SEHR GUT" bold in the small font size 6 at (x, y), then "!" drawn wide right after it.
void drawPraise(int x, int y);

// Shows text at (x, y) in style and colour for ms milliseconds, then puts back exactly what lay
// under it, so a notice wider than the space it was meant for leaves nothing behind. The colour
// is set back to black.
void flashNotice(int x, int y, const char* text, const TextStyle& style, int colour, int ms);
