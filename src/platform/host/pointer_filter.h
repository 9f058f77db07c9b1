// Pointer conditioning: what stands between the device's reports and the position the program
// reads. A hand trembles at 6 to 10 Hz and a pen's sensor adds noise; a mouse reporting at
// 1000 Hz passes all of it on. Left as it is, a wobble of a pixel back and forth crosses a
// two-pixel cell of the writing square and back, and the trace gets a turn and extra cells
// that the stroke never had.
//
// The filter tells a trembling hand from a steady one by the way its reports turn back. A steady
// hand's axes go one way for long stretches: a mouse at 500 or 1000 reports a second counts a
// sloping line as a staircase of one-pixel steps, and no axis ever steps back. A tremor turns
// an axis back and forth within a few reports. So while the hand is steady each report is
// handed on as it came, staircase and all, and the program judges the trace a steady hand
// drew. When an axis turns back a third time within 12 reports of its turn before, which came
// within 12 reports of the one before it, or a second time within 4 reports, the hand
// trembles, and for the next 96 reports the travel applies: at rest, the position read stays
// where it is until a raw position lies at least the radius (2.5 logical pixels) away from it,
// and then becomes that raw position; that jump sets the way of travel. While the hand
// travels, every raw position that lies ahead on that way (within about 30 degrees of it) is
// passed on at once; the one-pixel step aside of a staircase waits until the hand has gone on
// far enough to take it within that angle; a step back ends the travel, and anything else
// waits for the radius: a swing back and forth smaller than the radius never reaches the
// program. A single turn back, before anything shows whether it is a tremor's first swing or
// the hand's own turn, is held until the hand has gone 2.2 pixels from it (for a mouse: two
// pixels straight back are not enough, two and one aside are), and a press is held the same
// way until the hand has gone the radius, so that a tremor's first swing never reaches the
// trace either. An axis that turns after standing still for more than 8 reports while the
// other axis went on is not held: that is a curve of a steady hand coming round, slowly,
// through the turning point of one axis (a tremor's swing moves its axis within a few
// reports). Each position read is one the hand really had. When a button goes down or up
// the position read becomes the raw position exactly, and the press latch (press_latch.h)
// makes the program read the raw position at the release before the release itself, so a
// stroke starts and ends where the hand put it.
//
// Measured on a model hand (bench/pointer_hand.cpp; all 900 records, 11 499 strokes, each
// drawn by the same hand steady and trembling, at 125, 500 and 1000 reports a second):
// 99.54 ... 99.58 % of a steady hand's verdicts are those of its raw positions, a trembling
// hand's right strokes pass 99.3 ... 99.5 % (raw: 89 ... 95 %), and every kind of wrong stroke
// passes as often trembling as steady within a point. Two turns within 12 reports as the sign
// of a tremor (and every single turn held) left 99.46 ... 99.54 % of steady verdicts as they
// were: a steady curve or fold tip whose axis dithers once between two pixels looked like a
// tremor. Without the hold of a single turn, 99.6 ... 99.7 % of steady verdicts stayed, but a
// tremor's first swings reached the trace (right strokes 98.5 % at 1000 Hz), and without the
// hold of the press a tremor at the start did (98.3 %). The travel alone (every report, steady
// or not) changed 1 ... 1.2 % of a steady hand's verdicts, most of them extra folds that it
// accepted: cutting a staircase shortens the trace. The plain hysteresis (no travel) changed
// 1.5 %; a leash (the position read pulled along behind the raw one at the radius) came out
// worse still: its positions fall between pixels, and a small sideways movement tips them
// across a pixel border and back.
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
    Adaptive,    // as they come while the hand is steady, the travel while it trembles (see
                 // above)
};

// tan of the widest angle between the way of travel and a step passed on at once (31 degrees).
constexpr double kTravelCone = 0.6;

struct Settings {
    Mode mode = Mode::Adaptive;
    double radius = 2.5;  // logical pixels
    // Adaptive: an axis turning back a third time with window reports or fewer between each
    // turn and the next, or a second time within quick reports, shows a tremor, and the
    // travel applies for span reports after it; a single turn back is held until the hand
    // has gone turnHold logical pixels from it (a press until it has gone radius), unless the
    // axis had stood still for more than still reports before it turned.
    int window = 12;
    int span = 96;
    double turnHold = 2.2;
    int quick = 4;
    int still = 8;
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
    // Adaptive: for each axis the sign of its last raw step, the report of that step, and the
    // reports at which it last turned back and turned back before; the reports since the
    // pointer was placed, the last report of the travel, and the hold.
    struct Axis {
        int way = 0;
        long moved = 0, turn = 0, turnBefore = 0;
    };
    Axis x_, y_;
    long reports_ = 0, tremorUntil_ = 0;
    bool holding_ = false;
    double holdRadius_ = 0;

    void travel(Point raw);
    void adaptive(Point raw, Point before);
};

}  // namespace pointer_filter
