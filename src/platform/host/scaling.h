// How the 640 x 480 picture lies in a window of any size: the letterbox, the window pixels'
// taps into the picture, and window positions as screen positions and back.
#pragma once

#include <vector>

namespace frame_paint {

// How the 640 x 480 picture is scaled to the window. Whole: by the largest whole factor that
// fits, so every picture pixel becomes the same square of window pixels (a window smaller than
// the picture gets the largest picture that fits, its pixels unevenly sized). Fill: as large as
// fits, sharp: a window pixel shows the one picture pixel it lies in, and where two picture
// pixels meet inside it, both, mixed by how much of it each covers. So every line keeps its
// width to a fraction of a window pixel, with no blur beyond that one pixel.
enum class Scaling { Whole, Fill };

// Where the picture lies in a window of the given size: its shape kept, centred, black bars
// around it.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;
};
Letterbox letterbox(int windowWidth, int windowHeight, Scaling scaling = Scaling::Whole);

// Which picture pixels a window pixel shows along one axis: first, or first mixed with second
// by weight / 256.
struct Tap {
    int first = 0, second = 0;
    int weight = 0;
};
// The taps of the size window pixels across which sourceSize picture pixels are scaled.
std::vector<Tap> scaleTaps(int sourceSize, int size, Scaling scaling);

// A window coordinate as a screen coordinate (clamped to 0 ... screenSize - 1), and the
// window coordinate of the middle of a screen pixel; boxPos and boxSize from the Letterbox.
int windowToScreen(int windowPos, int boxPos, int boxSize, int screenSize);
// The same with the fraction kept: a window position (x + 0.5 for the middle of window pixel
// x) in screen pixels, within 0 ... screenSize (exclusive), for a pointer that a scaled window
// or a touch screen places between pixels.
double windowToLogical(double windowPos, int boxPos, int boxSize, int screenSize);
int screenToWindow(int screenPos, int boxPos, int boxSize, int screenSize);

}  // namespace frame_paint
