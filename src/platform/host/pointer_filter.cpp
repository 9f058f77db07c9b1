/*
 * Turns each device report into the position the program reads. move() stores the report and
 * applies the rule of the set mode; the adaptive rule looks for turns on each axis and hands the
 * report to travel() only while a tremor lasts. place() resets all this state, so earlier movement
 * never counts against a new stroke.
 */
#include "platform/host/pointer_filter.h"

#include <cmath>

namespace pointer_filter {

void PointerFilter::place(Point p) {
    raw_ = p;
    shown_ = p;
    heading_ = {};
    // No turn yet: far enough back that no window reaches it.
    const long never = -4L * (settings_.window + settings_.quick + 1);
    // With the defaults never is -68: after a first turn at report 2 the gap before it is 70, so a
    // second turn at report 10 is no tremor yet.
    x_ = y_ = Axis{0, 0, never, 2 * never};
    reports_ = 0;
    tremorUntil_ = 0;
    holding_ = true;  // a press is held like a turn back, until the hand has gone the radius
    holdRadius_ = settings_.radius;
}

namespace {
int sign(double v) {
    return (v > 0) - (v < 0);
}
}  // namespace

void PointerFilter::travel(Point raw) {
    const double dx = raw.x - shown_.x, dy = raw.y - shown_.y;
    const double distance = std::hypot(dx, dy);
    if (distance == 0) return;
    // At rest heading_ is zero, so both are 0 and only the radius test can pass. Heading (1, 0): a
    // step (1, 1) waits, (2, 1) passes as 1 <= 1.2.
    const double along = dx * heading_.x + dy * heading_.y;
    const double aside = std::fabs(dx * heading_.y - dy * heading_.x);
    if (distance >= settings_.radius) {
        shown_ = raw;
        heading_ = {dx / distance, dy / distance};
    } else if (along > 0 && aside <= along * kTravelCone) {
        shown_ = raw;
    } else if (along < 0) {
        heading_ = {};  // a step back: the hand is not travelling
    }
}

void PointerFilter::adaptive(Point raw, Point before) {
    const long n = ++reports_;
    bool hold = false, tremor = false;
    auto look = [&](double step, Axis& a) {
        const int s = sign(step);
        if (s == 0) return;
        if (s == -a.way) {
            const long since = n - a.turn;
            tremor = tremor || since <= settings_.quick ||
                     (since <= settings_.window && a.turn - a.turnBefore <= settings_.window);
            // Reads moved before this report overwrites it below.
            hold = hold || n - a.moved <= settings_.still;
            a.turnBefore = a.turn;
            a.turn = n;
        }
        a.way = s;
        a.moved = n;
    };
    look(raw.x - before.x, x_);
    look(raw.y - before.y, y_);
    if (tremor) {
        // A tremor renewed during the travel keeps its heading.
        if (n > tremorUntil_) heading_ = {};  // the travel starts at rest
        tremorUntil_ = n + settings_.span;
    } else if (hold && n >= tremorUntil_ && !holding_) {
        holding_ = true;
        holdRadius_ = settings_.turnHold;
    }
    if (n < tremorUntil_) {
        travel(raw);
        // Once the travel runs out, reports pass at once again.
        holding_ = false;
    } else if (!holding_) {
        shown_ = raw;
    } else if (std::hypot(raw.x - shown_.x, raw.y - shown_.y) >= holdRadius_) {
        holding_ = false;
        shown_ = raw;
    }
}

void PointerFilter::move(Point raw) {
    const Point before = raw_;
    raw_ = raw;
    const double dx = raw.x - shown_.x, dy = raw.y - shown_.y;
    const double distance = std::hypot(dx, dy);
    switch (settings_.mode) {
        case Mode::Raw:
            shown_ = raw;
            break;
        case Mode::Hysteresis:
            if (distance >= settings_.radius) shown_ = raw;
            break;
        case Mode::Leash:
            if (distance > settings_.radius) {
                // At distance 5 and radius 2.5, pull is 0.5, which leaves exactly 2.5.
                const double pull = (distance - settings_.radius) / distance;
                shown_.x += dx * pull;
                shown_.y += dy * pull;
            }
            break;
        case Mode::Travel:
            travel(raw);
            break;
        case Mode::Adaptive:
            adaptive(raw, before);
            break;
    }
}

}  // namespace pointer_filter
