#include "evaluation/accept.h"

#include <cmath>
#include <limits>
#include <vector>

#include "drawing/canvas.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"

StrokeTolerances strokeTolerances(float lengthmodel, float chordmodel, bool firstStroke) {
    const double L = lengthmodel;
    const double c = chordmodel;
    StrokeTolerances t;
    t.xdxy = static_cast<float>(0.04 * L + (firstStroke ? 11 : 8));
    t.xdlength = static_cast<float>(0.3 * L + 7);
    // Wider for short strokes and for curved ones, whose path is much longer than the chord.
    t.xddirection = c > 0 ? static_cast<float>((250 / c) * std::sqrt(L / c) + 25)
                          : std::numeric_limits<float>::quiet_NaN();
    t.xrms = static_cast<float>(0.035 * L + 2);
    t.xrmsv = static_cast<float>(0.16 * L + 3);
    return t;
}

namespace {
// Passes only when the value lies strictly below the tolerance; a value or a tolerance that is
// not a number never passes.
bool fails(float value, float tolerance) {
    return !(value < tolerance);
}

// |v truncated toward zero|, kept as a real so that no value is out of an integer's range.
float truncatedMagnitude(float v) {
    return std::fabs(std::trunc(v));
}
}  // namespace

bool judgeStroke(const StrokeMetrics& metrics, bool firstStroke, uint16_t& failMask) {
    const StrokeTolerances t =
        strokeTolerances(metrics.lengthmodel, metrics.chordmodel, firstStroke);
    failMask = 0;
    if (fails(metrics.dxy, t.xdxy)) failMask |= 1;
    if (fails(truncatedMagnitude(metrics.dlength), t.xdlength)) failMask |= 2;
    if (fails(truncatedMagnitude(metrics.ddirection), t.xddirection)) failMask |= 4;
    if (fails(metrics.rms, t.xrms)) failMask |= 8;
    if (fails(metrics.rmsv, t.xrmsv)) failMask |= 16;
    return failMask == 0;
}

bool acceptStroke(const CharacterCanvas& canvas, const StrokeMetrics& metrics, uint16_t& failMask) {
    return judgeStroke(metrics, canvas.strokesDone() == 0, failMask);
}

void showAngleWarning(int x, int y, uint16_t cornerFlags, uint16_t failMask) {
    if (failMask != 16 || (cornerFlags & 1) == 0) return;
    mouseHide();
    const unsigned needed = imagesize(x, y, x + 140, y + 22);
    std::vector<uint8_t> saved(needed > 4000 ? needed : 4000);
    getimage(x, y, x + 140, y + 22, saved.data());
    setcolor(BLACK);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(x, y, x + 140, y + 22);
    outtextxy(x + 4, y + 5, " WINKEL IST UNDEUTLICH"_cp);
    delayMs(1500);
    putimage(x, y, saved.data(), COPY_PUT);
    mouseShow();
}
