#include "platform/host/pointer_filter.h"

#include <cmath>

namespace pointer_filter {

void PointerFilter::place(Point p) {
    raw_ = p;
    shown_ = p;
    heading_ = {};
}

void PointerFilter::move(Point raw) {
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
                const double pull = (distance - settings_.radius) / distance;
                shown_.x += dx * pull;
                shown_.y += dy * pull;
            }
            break;
        case Mode::Travel: {
            if (distance == 0) break;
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
            break;
        }
    }
}

}  // namespace pointer_filter
