// Pointer motion in relative mode: mouse motion in mickeys as screen pixels at the mouse
// driver's ratio, with the fractions carried over.
#pragma once

namespace sdl_detail {

// One axis of the pointer in relative mode: a motion of delta mickeys moves it by
// delta * 8 / ratio pixels (ratio = mickeys per 8 pixels). The remainder carries over to the
// next motion, so slow hand movements add up; the position stays within 0 ... maxPosition
// (motion past the edge is dropped with its fraction).
struct MickeyAxis {
    int position = 0;
    int carry = 0;  // remainder of delta * 8, in units of 1 / ratio pixel
    void move(int delta, int ratio, int maxPosition);
    // The position with its fraction, in pixels.
    double exact(int ratio) const;
};

}  // namespace sdl_detail
