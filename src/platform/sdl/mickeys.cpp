#include "platform/sdl/mickeys.h"

#include <algorithm>
#include <cstdint>

namespace sdl_detail {

void MickeyAxis::move(int delta, int ratio, int maxPosition) {
    ratio = std::max(ratio, 1);
    const int64_t total = static_cast<int64_t>(delta) * 8 + carry;
    const int64_t pixels = total / ratio;  // truncates towards zero, both directions alike
    carry = static_cast<int>(total - pixels * ratio);
    const int64_t target = position + pixels;
    position = static_cast<int>(std::clamp<int64_t>(target, 0, maxPosition));
    if (target != position) carry = 0;  // motion past the edge is lost, its fraction too
}

double MickeyAxis::exact(int ratio) const {
    return std::max(0.0, position + static_cast<double>(carry) / std::max(ratio, 1));
}

}  // namespace sdl_detail
