// Pointer conditioning: what stands between the device's reports and the position the program
// reads. A hand trembles at 6 to 10 Hz and a pen's sensor adds noise; a mouse reporting at
// 1000 Hz passes all of it on. Left as it is, a wobble of a pixel back and forth crosses a
// two-pixel cell of the writing square and back, and the trace gets a turn and extra cells
// that the stroke never had.
//
// The filter is a leash: the position read stays where it is while the raw position moves
// within a small radius around it, and is pulled along behind the raw position, at that
// distance, once it moves further. A back-and-forth smaller than twice the radius never
// reaches the program; a deliberate movement arrives with its shape, its corners (rounded by
// at most the radius) and its speed, trailing by the radius. When a button goes down or up the
// position read becomes the raw position exactly, so a stroke starts and ends where the hand
// put it.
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
};

struct Settings {
    Mode mode = Mode::Leash;
    double radius = 1.0;  // logical pixels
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
