// The press latch: what stands between the buttons and positions a device reports and what the
// program reads at each mouse query. The program never waits for the mouse; it polls, and a
// widget reads the pointer several times a pass (the position, then each button), one widget
// after the other. Two things got lost between the device and those polls:
//
// - A tap: a finger or a pen goes down and up again between two polls (or while the program
//   plays a tune), and no poll ever saw the button held. Here every state the device went
//   through that no query saw is shown to the program in turn, each for kHoldQueries queries,
//   enough for every widget of a pass to see it: a tap is a press seen at the next polls, and
//   its release at the polls after. A change after a state the program has read is shown at
//   the next query.
// - The end of a stroke: the capture adds the pointer's cells to the trace only while the
//   button is held, and the pointer conditioning may hold the position read a little behind
//   the hand. When the button goes up, the program first reads the hand's last raw position
//   with the button still held (the release sample, again for kHoldQueries queries), so that
//   the trace ends in the cell where the hand let go, and only then the release.
//
// Latching begins with the program's first query. The state being shown is the device's live
// state once the program has seen everything before it: then the position read is the
// conditioned position as it moves. States still waiting to be shown keep the position they had.
// Plain bookkeeping, shared by the window, browser and scripted hosts.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/host/pointer_filter.h"

class PressLatch {
  public:
    using Point = pointer_filter::Point;

    // Queries each state is shown for before the next one: a pass of the program's widest
    // polling loop (the lesson menu reads the pointer about twenty times a pass) and room to
    // spare. In the program's polling these queries take microseconds.
    static constexpr int kHoldQueries = 64;
    // States kept waiting at most; older ones give way (a program that did not poll for
    // a long while sees the latest clicks).
    static constexpr std::size_t kMaxWaiting = 32;

    explicit PressLatch(Point at = {}) : steps_{{0, at}}, live_(at) {}

    // The device: buttons went down or up (bits of mouse-driver function 3) with the raw
    // position at raw.
    void press(int bits, Point raw);
    void release(int bits, Point raw);
    // The conditioned position moved (the device moved, or the filter caught up).
    void move(Point conditioned) { live_ = conditioned; }
    // The pointer is put at p (the program moved it): the live state is there; a state still
    // waiting stays where the hand left it (a release sample is where the hand let go).
    void place(Point p);
    // Nothing held and nothing waiting (the window closed, the page lost focus).
    void clear();

    // One query of the program: moves on to the next state once the current one has been shown
    // long enough, and returns its buttons; position() is then the position that goes with
    // them.
    int query();
    int buttons() const { return steps_.front().buttons; }
    Point position() const { return steps_.size() == 1 ? live_ : steps_.front().at; }

    // The buttons the device holds now.
    int held() const { return steps_.back().buttons; }
    // True while a state waits to be shown.
    bool waiting() const { return steps_.size() > 1; }

  private:
    struct Step {
        int buttons;
        Point at;  // where the device left this state (the live state: not yet left)
    };
    // The live state is left at at, and a new live state with buttons follows. sample: the
    // state left is shown once more at at, even if the program has seen it long enough.
    void change(int buttons, Point at, bool sample);

    std::deque<Step> steps_;  // the state shown now first, the live one last
    Point live_;
    int shown_ = kHoldQueries;  // queries that showed steps_.front()
    bool polled_ = false;       // the program has queried at least once
};
