// Tracing without the stroke-order strip (mode 2) and writing from memory (mode 3).
#pragma once

#include <cstdint>

void runDrawingExercise(int16_t mode);
