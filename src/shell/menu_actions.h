// The exercises that the lesson menu starts besides the guided tracing. An entry stays empty
// until its exercise exists; the menu's button then does nothing.
#pragma once

#include <cstdint>

struct MenuActions {
    void (*drawingExercise)(int16_t mode) = nullptr;           // buttons 2 and 3: mode 2 or 3
    void (*pronunciationExercise)(int16_t dialect) = nullptr;  // buttons 4 and 5: dialect 4 or 5
    void (*meaningExercise)() = nullptr;                       // button 6
    void (*exerciseReplay)() = nullptr;                        // button 10
};

// The table the menu calls through (tests may put their own entries in for a while).
extern MenuActions menuActions;
