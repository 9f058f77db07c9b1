// The reason a rejected stroke is given on screen: one short notice for the first criterion it
// failed, in the place and the style of the corner notice.
#pragma once

#include <cstdint>

#include "evaluation/compare.h"

// The first failed criterion, in the order in which a learner best mends a stroke: where it
// stands (a stroke drawn elsewhere is most often another stroke), which way it runs, how long
// it is, how closely it follows the model's shape, and last its corners.
enum class RejectionReason {
    None,           // nothing failed
    Place,          // position
    Direction,      // direction: reversed or turned
    TooShort,       // length, shorter than the model
    TooLong,        // length, longer
    Shape,          // closeness of shape
    CornerUnclear,  // corners: a corner of the model drawn as none, or the corners astray
    ExtraCorner,    // corners: a sharp corner where the model has none
};

RejectionReason rejectionReason(const StrokeMetrics& metrics, uint16_t failMask);

// The notice's text, upper case as the corner notice's.
const char* rejectionText(RejectionReason reason);

// Shows the reason of a rejected stroke for 1 500 ms in a yellow box at (x, y), 141 x 23
// pixels, and puts back what lay under it. A stroke that failed only its corners, one of them
// drawn as none, gets the corner notice itself. Nothing is shown when failMask is 0.
void showRejection(int x, int y, const StrokeMetrics& metrics, uint16_t failMask);
