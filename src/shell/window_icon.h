// The window's icon, 中 drawn from the stroke data at build time (tools/icon): a
// kWindowIconSize x kWindowIconSize RGBA picture, row after row.
#pragma once

#include <cstdint>

extern const int kWindowIconSize;
extern const uint8_t kWindowIconPixels[];
