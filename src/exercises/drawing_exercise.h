// Tracing without the stroke-order strip and writing from memory.
#pragma once

#include <cstdint>

// The two writing exercises of the lesson menu, by their menu codes.
enum class DrawingMode : int16_t {
    TracingWithoutStrip = 2,  // the complete model stands beside the canvas
    FromMemory = 3,           // only the readings and the meanings are shown
};

void runDrawingExercise(DrawingMode mode);
