// Pointer conditioning: what stands between the device's reports and the position the program
// reads. A hand trembles at 6 to 10 Hz and a pen's sensor adds noise; a mouse reporting at
// 1000 Hz passes all of it on. Left as it is, a wobble of a pixel back and forth crosses a
// two-pixel cell of the writing square and back, and the trace gets a turn and extra cells
// that the stroke never had.
//
// The filter is a distance hysteresis: the position read stays where it is until a raw
// position lies at least the radius (1.5 logical pixels) away from it, and then becomes that
// raw position. A swing back and forth smaller than the radius never reaches the program; a
// deliberate movement arrives report by report, each position read one the hand really had,
// so a line stays a line, a corner a corner, and the speed is the hand's. While moving, the
// position read trails the raw one by less than the radius. When a button goes down or up the
// position read becomes the raw position exactly, so a stroke starts and ends where the hand
// put it.
//
// Measured on a model hand over every stroke of the data set (bench/pointer_hand.cpp), the
// hysteresis removed the tremor's rejections with the least lag. A leash (the position read
// pulled along behind the raw one at the radius) came out worse: its positions fall between
// pixels, and a small sideways movement tips them across a pixel border and back.
//
// Plain arithmetic on positions in logical pixels (the 640 x 480 screen, as floating point, so
// that a scaled window's finer positions count); shared by the window host and the browser host.
#pragma once

#include <cstdint>

namespace pointer_filter {

struct Point {
    double x = 0, y = 0;
};

// How raw positions become the position read.
enum class Mode {
    Raw,         // handed on as they come
    Hysteresis,  // the position read jumps to the raw one once it lies radius or more away
    Leash,       // the position read is pulled along behind the raw one at distance radius
                 // (measured against the hysteresis, see above)
};

struct Settings {
    Mode mode = Mode::Hysteresis;
    double radius = 1.5;  // logical pixels
};

class PointerFilter {
  public:
    explicit PointerFilter(Settings settings = {}) : settings_(settings) {}

    const Settings& settings() const { return settings_; }

    // The pointer is put at p without filtering: the program moved it, or a pen or finger
    // touched the screen somewhere else.
    void place(Point p);
    // A raw position reported by the device.
    void move(Point raw);
    // A button went down or up with the raw position at raw: the position read becomes raw
    // exactly, so that a stroke begins and ends where the hand was.
    void press(Point raw) { place(raw); }
    void release(Point raw) { place(raw); }

    // The position the program reads.
    Point position() const { return shown_; }
    // The latest raw position.
    Point raw() const { return raw_; }

  private:
    Settings settings_;
    Point raw_;
    Point shown_;
};

}  // namespace pointer_filter
