// The notice that names why a stroke was rejected.
#include "exercises/rejection.h"

#include <vector>

#include "evaluation/accept.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics/graphics.h"

namespace {

// The bits of the failure mask.
constexpr uint16_t kPosition = 1;
constexpr uint16_t kLength = 2;
constexpr uint16_t kDirection = 4;
constexpr uint16_t kShape = 8;
constexpr uint16_t kCorners = 16;

// The corner notice's box and text style.
constexpr int kBoxWidth = 141;
constexpr int kBoxHeight = 23;
constexpr int kTextDown = 5;
constexpr int kNoticeMs = 1500;

}  // namespace

// The order of the tests decides, not the order of the bits: a mask of 6 (length and direction)
// yields Direction, although the length bit is the lower one.
RejectionReason rejectionReason(const StrokeMetrics& metrics, uint16_t failMask) {
    if (failMask & kPosition) return RejectionReason::Place;
    if (failMask & kDirection) return RejectionReason::Direction;
    if (failMask & kLength) {
        // Only the sign of dlength counts here; a zero with the length bit set is reported as
        // TooLong.
        return metrics.dlength < 0 ? RejectionReason::TooShort : RejectionReason::TooLong;
    }
    if (failMask & kShape) return RejectionReason::Shape;
    if (failMask & kCorners) {
        const bool modelCornerMissed = metrics.cornerFlags & 1;
        const bool traceCornerAstray = metrics.cornerFlags & 2;
        // Flags of 2 give ExtraCorner; 1, 3 and 0 all give CornerUnclear.
        return !modelCornerMissed && traceCornerAstray ? RejectionReason::ExtraCorner
                                                       : RejectionReason::CornerUnclear;
    }
    return RejectionReason::None;
}

const char* rejectionText(RejectionReason reason) {
    switch (reason) {
        case RejectionReason::Place:
            return "FALSCHE STELLE";
        case RejectionReason::Direction:
            return "RICHTUNG FALSCH";
        case RejectionReason::TooShort:
            return "ZU KURZ";
        case RejectionReason::TooLong:
            return "ZU LANG";
        case RejectionReason::Shape:
            return "FORM UNDEUTLICH";
        case RejectionReason::CornerUnclear:
            return "WINKEL IST UNDEUTLICH";
        case RejectionReason::ExtraCorner:
            return "ECKE ZU VIEL";
        case RejectionReason::None:
            break;
    }
    return "";
}

void showRejection(int x, int y, const StrokeMetrics& metrics, uint16_t failMask) {
    // Compares the whole mask: 16 with the first corner flag set goes to showAngleWarning, while
    // 24 (shape and corners) continues below and shows the shape text.
    if (failMask == kCorners && (metrics.cornerFlags & 1)) {
        showAngleWarning(x, y, metrics.cornerFlags, failMask);
        return;
    }
    const RejectionReason reason = rejectionReason(metrics, failMask);
    if (reason == RejectionReason::None) return;
    const char* text = rejectionText(reason);
    // The graphics calls take inclusive corners, hence the - 1: x = 210 gives right = 350, 141
    // pixels wide.
    const int right = x + kBoxWidth - 1, bottom = y + kBoxHeight - 1;
    // Hidden before getimage, or the pointer would be saved with the background and stamped back
    // by putimage.
    mouseHide();
    std::vector<uint8_t> saved(imagesize(x, y, right, bottom));
    getimage(x, y, right, bottom, saved.data());
    setcolor(BLACK);
    // Must precede textwidth, which measures in the current font. Colour, font and fill stay
    // changed on return.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(x, y, right, bottom);
    // Centres the text: one 101 pixels wide starts at x + 20.
    outtextxy(x + (kBoxWidth - textwidth(text)) / 2, y + kTextDown, text);
    delayMs(kNoticeMs);
    putimage(x, y, saved.data(), COPY_PUT);
    mouseShow();
}
