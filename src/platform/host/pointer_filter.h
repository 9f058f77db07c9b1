// Pointer conditioning: what stands between the device's reports and the position the program
// reads. A hand trembles at 6 to 10 Hz and a pen's sensor adds noise; a mouse reporting at
// 1000 Hz passes all of it on. Left as it is, a wobble of a pixel back and forth crosses a
// two-pixel cell of the writing square and back, and the trace gets a turn and extra cells
// that the stroke never had.
//
// The filter is a hysteresis that lets a travelling hand through: at rest, the position read
// stays where it is until a raw position lies at least the radius (2.5 logical pixels) away
// from it, and then becomes that raw position; that jump sets the way of travel. While the
// hand travels, every raw position that lies ahead on that way (within about 30 degrees of
// it) is passed on at once, so a steady hand's movement reaches the program report by report
// as it came; the one-pixel step aside of a sloping line's staircase waits until the hand has
// gone on far enough to take it within that angle (two reports at most). A step back ends
// the travel, and anything else waits for the radius: a swing back and forth smaller than the
// radius never reaches the program, at rest or while moving, and the trace gets none of the
// tremor's turns and extra cells. Each position read is one the hand really had. When a
// button goes down or up the position read becomes the raw position exactly, and the press
// latch (press_latch.h) makes the program read the raw position at the release before the
// release itself, so a stroke starts and ends where the hand put it.
//
// Measured on a model hand over every stroke of the data set (bench/pointer_hand.cpp), each
// stroke drawn by the same hand steady and trembling, at 125, 500 and 1000 reports a second:
// with the travel, a trembling hand's right strokes pass 99.6 ... 99.8 % (raw: 89 ... 95 %),
// and 98.8 ... 99.1 % of a steady hand's verdicts are those of its raw positions. The plain
// hysteresis (no travel) judged the trembling hand as well but changed 1.5 % of a steady
// hand's verdicts, because it also held back the steady hand's one-pixel steps. Following
// every step that goes on the way each axis went, or the way of travel within a wider angle,
// or a staircase's step aside at once, kept more of a steady hand's verdicts (up to 99.5 %)
// but let the tremor through at 500 and 1000 reports a second (right strokes 96.5 ... 98.8 %).
// A leash (the position read pulled along behind the raw one at the radius) came out worse
// still: its positions fall between pixels, and a small sideways movement tips them across a
// pixel border and back.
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
    Travel,      // the hysteresis, but once a jump has set the way of travel, a step ahead on
                 // that way passes at once; a step back ends the travel
};

// tan of the widest angle between the way of travel and a step passed on at once (31 degrees).
constexpr double kTravelCone = 0.6;

struct Settings {
    Mode mode = Mode::Travel;
    double radius = 2.5;  // logical pixels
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
    Point heading_;  // the way of travel (a unit vector), or 0, 0 at rest
};

}  // namespace pointer_filter
